// One workstation of the closing-at-once test: opens the data folder and
// warehouse 1 (which restores its active month), says it is ready, waits for
// the start and closes the month with the new month 3.
//   archive_closing_worker FOLDER STATION
// Exit status 0 closed, 3 refused as closed elsewhere, other values a failure.
#include <cstdio>
#include <filesystem>

#include "archive/exports/month_closing.h"
#include "data/open/open_tables.h"
#include "platform/vars/var_store.h"
#include "testkit/stations.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"
#include "trade/station_context.h"

using namespace qel;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER STATION\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const std::string station = argv[2];
  trade::testing::StationContext context(folder, *DateTime::from_parts(2024, 3, 2, 12, 0, 0));
  Context& cx = context.cx;
  cx.vars->set("has_user", Value("ST" + station));
  cx.vars->set("has_status", Value("A"));
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return 1;
  trade::register_trade(cx.registry());
  trade::init_mag(cx);
  if (cx.vars->get("mmm_miesiac").number() != 2) return 4;
  testkit::ready_and_wait(folder, station);
  const archive::exports::ClosingResult r = archive::exports::close_month(cx, 3);
  cx.session->close_all();
  if (r.done) return 0;
  return r.zc_number == 0 && !context.dialogs->shown().empty() ? 3 : 6;
}
