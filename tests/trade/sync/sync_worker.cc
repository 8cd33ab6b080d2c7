// One workstation of the synchronisation test: opens the data folder's
// tables, says it is ready, waits for the start signal and imports the
// customer table waiting in the folder "wymiana".
//   trade_sync_worker FOLDER STATION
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
#include "trade/exchange/contractor_sync.h"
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
  trade::testing::StationContext station_cx(folder, *DateTime::from_parts(2024, 3, 5, 8, 0, 0));
  Context& cx = station_cx.cx;
  auto& dialogs = station_cx.dialogs;
  cx.vars->set("stp_si_odb", Value("wymiana"));
  if (!data::open_all(cx)) {
    std::fprintf(stderr, "station %s: tables did not open\n", station.c_str());
    return 1;
  }
  testkit::ready_and_wait(folder, station);
  const size_t before = dialogs->shown().size();
  trade::syn_imp(cx);
  cx.session->close_all();
  // Anything shown (a refused file, a lock that timed out) fails the station.
  for (size_t i = before; i < dialogs->shown().size(); ++i)
    std::fprintf(stderr, "station %s: %s\n", station.c_str(), dialogs->shown()[i].text.c_str());
  return dialogs->shown().size() == before ? 0 : 3;
}
