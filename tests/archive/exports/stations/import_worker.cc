// One workstation of the import-at-once test: opens the data folder and
// warehouse 1, tests the other installation's folder, says it is ready,
// waits for the start and reads the documents it listed.
//   archive_import_worker FOLDER STATION SOURCE
// Exit status 0 when it listed documents and read them, other values a failure.
#include <cstdio>
#include <filesystem>

#include "archive/exports/imp_vyk.h"
#include "data/open/open_tables.h"
#include "platform/vars/var_store.h"
#include "testkit/stations.h"
#include "trade/register_trade.h"
#include "trade/station_context.h"

using namespace qel;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER STATION SOURCE\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::string station = argv[2];
  trade::testing::StationContext context(folder, *DateTime::from_parts(2024, 3, 10, 12, 0, 0));
  Context& cx = context.cx;
  cx.vars->set("has_user", Value("ST" + station));
  cx.vars->set("has_status", Value("A"));
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return 1;
  trade::register_trade(cx.registry());
  const archive::exports::TestResult listed = archive::exports::test_source(cx, argv[3]);
  if (!listed.ok || listed.docs.empty()) return 4;
  testkit::ready_and_wait(folder, station);
  archive::exports::read_documents(cx, listed.docs);
  cx.session->close_all();
  return 0;
}
