// One workstation of the workstations-at-once test: opens the data folder
// and the stock-operations window's model on a clock standing at the same
// second as the others', says it is ready, waits for the start signal,
// clicks its workstation's button and writes five lines into it. Given a
// WORKSTATION, it clicks that one instead, its clock STATION seconds on, and
// keeps what it holds until all WINDOWS have tried (their files tried.<k>).
//   stock_workstation_worker FOLDER STATION [WORKSTATION WINDOWS]
// Exit status 0 when the workstation was held and its lines written, 4 when
// it was not held.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "data/open/open_tables.h"
#include "platform/ui/windowless.h"
#include "platform/vars/var_store.h"
#include "stock/window/desk.h"
#include "testkit/stations.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"
#include "trade/station_context.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: %s FOLDER STATION [WORKSTATION WINDOWS]\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const int station = std::atoi(argv[2]);
  const bool shared = argc == 5;
  const int taken = shared ? std::atoi(argv[3]) : station;
  const int windows = shared ? std::atoi(argv[4]) : 0;
  const int second = shared ? station : 0;
  trade::testing::StationContext context(folder, *DateTime::from_parts(2024, 3, 5, 8, 0, second));
  Context& cx = context.cx;
  cx.vars->set("has_user", Value("ST" + std::to_string(station)));
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) {
    std::fprintf(stderr, "station %d: tables did not open\n", station);
    return 1;
  }
  trade::register_trade(cx.registry());
  trade::init_mag(cx);
  trade::init_spr(cx);
  ui::set_windowless(true);
  cx.vars->set("has_status", Value("AZM"));
  stock::Desk desk(cx);
  if (!desk.init()) return 1;
  testkit::ready_and_wait(folder, std::to_string(station));

  desk.click_station(taken);
  const bool held = desk.station() == taken && cx.session->area(stock::kDokArea);
  store::Session& s = *cx.session;
  int status = held ? 0 : 4;
  for (int i = 1; held && status == 0 && i <= 5; ++i)
    if (!s.append_blank("DOK") || !s.replace("DOK", {{"indeks", Value(station * 100 + i, 0)}}))
      status = 5;
  s.flush();
  std::ofstream(folder / ("tried." + std::to_string(station))) << status;
  // Held until the others have tried, as a window left open holds it.
  for (int k = 1, waited = 0; k <= windows && waited < 30000; waited += 5)
    if (fs::exists(folder / ("tried." + std::to_string(k))))
      ++k;
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (!held) std::fprintf(stderr, "station %d: not held\n", station);
  s.close_all();
  return status;
}
