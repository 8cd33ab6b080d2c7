// One workstation of the imports-at-once test: opens the data folder, reads
// the one IAP file of the import folder in the import window's station,
// says it is ready, waits for the start and registers it.
//   deliveries_import_worker FOLDER STATION
// Exit status 0 registered, 3 refused as registered elsewhere meanwhile,
// other values a failure.
#include <cstdio>
#include <filesystem>

#include "data/open/open_tables.h"
#include "deliveries/import/import_station.h"
#include "deliveries/register_deliveries.h"
#include "platform/vars/var_store.h"
#include "testkit/stations.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"
#include "trade/station_context.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER STATION\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const std::string station = argv[2];
  trade::testing::StationContext context(folder, *DateTime::from_parts(2024, 3, 10, 12, 0, 0));
  Context& cx = context.cx;
  cx.vars->set("has_user", Value("ST" + station));
  cx.vars->set("has_status", Value("S"));
  cx.vars->set("jux_pth", Value("jux"));
  cx.vars->set("glob_vat_lista", Value("23,08,05,00,-1,-2"));
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return 1;
  trade::register_trade(cx.registry());
  deliveries::register_deliveries(cx.registry());
  trade::init_mag(cx);
  deliveries::ImportStation st(cx, "I");
  if (!st.register_enabled()) return 4;
  testkit::ready_and_wait(folder, station);
  const bool done = st.zarejestruj();
  const bool refused =
      !context.dialogs->shown().empty() &&
      context.dialogs->shown().back().text == "Ten plik został już zarejestrowany...";
  cx.session->close_all();
  if (done) return 0;
  return refused ? 3 : 6;
}
