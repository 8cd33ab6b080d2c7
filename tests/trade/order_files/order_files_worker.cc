// One workstation of the order-files test: opens the data folder's tables
// and warehouse 1, says it is ready, waits for the start signal, then reads
// the waiting partner order files and central order files, answering Yes.
//   trade_order_files_worker FOLDER STATION
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "data/open/open_tables.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/vars/var_store.h"
#include "testkit/stations.h"
#include "trade/exchange/central_orders.h"
#include "trade/exchange/partner_orders.h"
#include "trade/station_context.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER STATION\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const int station = std::atoi(argv[2]);
  trade::testing::StationContext station_cx(folder, *DateTime::from_parts(2024, 3, 5, 8, 0, 0));
  Context& cx = station_cx.cx;
  auto& dialogs = station_cx.dialogs;
  vars::VarStore& v = *cx.vars;
  v.set("has_user", Value("ST" + std::to_string(station)));
  v.set("impz_pauza", Value(0));
  v.set("glob_vat_a", Value(23));
  v.set("std_param", Value(std::string(30, '0')));
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) {
    std::fprintf(stderr, "station %d: tables did not open\n", station);
    return 1;
  }
  dialogs->answer(ui::Answer::Yes).answer(ui::Answer::Yes);
  testkit::ready_and_wait(folder, std::to_string(station));
  trade::check_KEB(cx, "O");
  trade::check_zam_XOT(cx);
  cx.session->close_all();
  return 0;
}
