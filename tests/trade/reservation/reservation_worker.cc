// One workstation of the reservation test: opens the data folder's tables,
// says it is ready, waits for the start signal, then takes one unit of goods
// 100 TRIES times under the bound of RULE (sale, order, card) and leaves the
// units it got in got.<station>.
//   trade_reservation_worker FOLDER STATION RULE TRIES
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/open/open_tables.h"
#include "platform/core/context.h"
#include "testkit/stations.h"
#include "trade/posting/reservation.h"
#include "trade/station_context.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s FOLDER STATION RULE TRIES\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const std::string station = argv[2], rule = argv[3];
  const int tries = std::atoi(argv[4]);
  const trade::ReservationRule& r = rule == "sale"    ? trade::kSaleLine
                                    : rule == "order" ? trade::kOrderLine
                                                      : trade::kCardPage;
  trade::testing::StationContext station_cx(folder, *DateTime::from_parts(2024, 6, 1, 8, 0, 0));
  Context& cx = station_cx.cx;
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) {
    std::fprintf(stderr, "station %s: tables did not open\n", station.c_str());
    return 1;
  }
  testkit::ready_and_wait(folder, station);
  double got = 0;
  int refused = 0;
  for (int i = 0; i < tries; ++i) {
    const trade::StockMove m = trade::take_available(cx, 100, 1, r);
    if (!m.held) ++refused;
    got += m.moved;
  }
  std::ofstream(folder / ("got." + station)) << got;
  cx.session->close_all();
  return refused == 0 ? 0 : 3;
}
