// One workstation of the stations-at-once test: opens the data folder as
// the program does on a clock standing at the same second as the others',
// says it is ready, waits for the start signal, takes its sales station
// from the station's button and writes five lines into it.
//   sales_station_worker FOLDER STATION
// Exit status 0 when the station was held and its lines written.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/open/open_tables.h"
#include "platform/vars/var_store.h"
#include "sales/register_sales.h"
#include "sales/station/fields.h"
#include "sales/station/stations.h"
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
  const int station = std::atoi(argv[2]);
  trade::testing::StationContext context(folder, *DateTime::from_parts(2024, 3, 5, 8, 0, 0));
  Context& cx = context.cx;
  cx.vars->set("has_user", Value("ST" + std::to_string(station)));
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) {
    std::fprintf(stderr, "station %d: tables did not open\n", station);
    return 1;
  }
  trade::register_trade(cx.registry());
  sales::register_sales(cx.registry());
  sales::declare_fields(cx);
  sales::fset(cx, "pole_akt", Value(1));
  trade::init_spr(cx);
  if (!sales::open_templates(cx)) return 1;
  testkit::ready_and_wait(folder, std::to_string(station));

  sales::pole_stn(cx, station);
  if (trade::var_num(cx, "akt_stan_f") != station || !trade::is_open(*cx.session, "FAK")) {
    std::fprintf(stderr, "station %d: not held\n", station);
    return 4;
  }
  store::Session& s = *cx.session;
  for (int i = 1; i <= 5; ++i)
    if (!s.append_blank("FAK") || !s.replace("FAK", {{"indeks", Value(station * 100 + i, 0)}}))
      return 5;
  s.flush();
  s.close_all();
  return 0;
}
