// One workstation of the settlements-at-once test: opens the data folder,
// opens the settlement of the PZ at record 1 of the register, types the
// new price, says it is ready, waits for the start and registers the ZW.
//   deliveries_settlement_worker FOLDER STATION PRICE
// Exit status 0 registered, 3 refused as settled elsewhere meanwhile,
// other values a failure.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "data/open/open_tables.h"
#include "deliveries/settlement.h"
#include "deliveries/zw_registration.h"
#include "platform/vars/var_store.h"
#include "testkit/stations.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"
#include "trade/station_context.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER STATION PRICE\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const std::string station = argv[2];
  trade::testing::StationContext context(folder, *DateTime::from_parts(2024, 3, 10, 12, 0, 0));
  Context& cx = context.cx;
  cx.vars->set("has_user", Value("ST" + station));
  cx.vars->set("has_status", Value("Z"));
  cx.vars->set("glob_vat_a", Value(23));
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return 1;
  trade::register_trade(cx.registry());
  trade::init_mag(cx);
  store::Session& s = *cx.session;
  if (!s.go(1, "REJ")) return 4;
  deliveries::Settlement st(cx, 1, trade::num(s, "REJ", "num_ewid"),
                            trade::val(s, "REJ", "data").date(),
                            trade::val(s, "REJ", "time_rej").datetime());
  st.set_new_price(0, std::atof(argv[3]));
  st.invoice().pole_dok = "FV " + station;
  context.dialogs->answer(ui::Answer::Yes);
  testkit::ready_and_wait(folder, station);
  const deliveries::ZwResult r = deliveries::register_zw(cx, st);
  s.close_all();
  if (r == deliveries::ZwResult::settled_before) return 3;
  return r == deliveries::ZwResult::registered ? 0 : 6;
}
