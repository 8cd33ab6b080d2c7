// One workstation of the export test: opens the data folder's tables, says
// it is ready, waits for the start signal, exports 31 May 2024 into the
// folders deks and dekz and leaves the message it was shown in said.<n>.
//   trade_accounting_worker FOLDER STATION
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
#include "trade/accounting/day_postings.h"
#include "trade/station_context.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER STATION\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const std::string station = argv[2];
  trade::testing::StationContext station_cx(folder, *DateTime::from_parts(2024, 6, 1, 8, 0, 0));
  Context& cx = station_cx.cx;
  auto& dialogs = station_cx.dialogs;
  cx.vars->set("hib_deks", Value((folder / "deks").string()));
  cx.vars->set("hib_dekz", Value((folder / "dekz").string()));
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) {
    std::fprintf(stderr, "station %s: tables did not open\n", station.c_str());
    return 1;
  }
  testkit::ready_and_wait(folder, station);
  const Date day = *Date::from_ymd(2024, 5, 31);
  trade::deks_hib(cx, day, day, 0, 999999, true, true, false);
  std::ofstream(folder / ("said." + station))
      << (dialogs->shown().empty() ? std::string() : dialogs->shown().back().text);
  cx.session->close_all();
  return 0;
}
