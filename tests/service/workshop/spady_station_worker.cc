// One workstation moving the waiting rejected part of vehicle 42 onto order
// 1234: opens the tables, builds its list, says it is ready, waits for the
// start and answers Yes to the move.
//   spady_station_worker FOLDER STATION
// Exit status 0 when it moved the row, 4 when the row was refused as moved
// by the other station, 3 for any other end.
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/open/open_tables.h"
#include "data/open/siblings.h"
#include "platform/ui/windowless.h"
#include "service/workshop/rejected_register.h"
#include "testkit/stations.h"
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
  trade::testing::StationContext context(folder, *DateTime::from_parts(2026, 12, 28, 8, 0, 0));
  Context& cx = context.cx;
  cx.vars->set("has_user", Value("ST" + station));
  cx.vars->set("ser_pth", Value("vud"));
  ui::set_windowless(true);
  if (!data::open_all(cx) || !data::open_vud(cx, "vud")) {
    std::fprintf(stderr, "station %s: tables did not open\n", station.c_str());
    return 1;
  }
  service::RejectedRegister reg(cx, 42, 1234, "P");
  if (!reg.open() || reg.rows() != 1) return 3;
  context.dialogs->answer(ui::Answer::Yes);
  testkit::ready_and_wait(folder, station);
  switch (reg.move_current()) {
    case service::RejectedRegister::Move::Moved:
      return 0;
    case service::RejectedRegister::Move::Refused:
      return 4;
    default:
      return 3;
  }
}
