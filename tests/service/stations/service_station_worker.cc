// One workstation of the service tests at once: opens the data folder and
// the car-service tables ("vud"), says it is ready, waits for the start and
// then either reserves 3 of goods 7 on a new line of order 1234 ("rez") or
// issues every line of that order by RW ("rw").
//   service_station_worker FOLDER STATION rez|rw
// Exit status 0 when its work ran (a reservation of 0, or an RW that found
// every line taken by the other station, is still work done).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "data/open/open_tables.h"
#include "data/open/siblings.h"
#include "platform/ui/windowless.h"
#include "platform/vars/var_store.h"
#include "service/issue/issue_lines.h"
#include "service/issue/registration.h"
#include "service/reservation/reservations.h"
#include "testkit/stations.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"
#include "trade/station_context.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER STATION rez|rw\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const std::string station = argv[2], mode = argv[3];
  trade::testing::StationContext context(folder, *DateTime::from_parts(2026, 12, 28, 8, 0, 0));
  Context& cx = context.cx;
  cx.vars->set("has_user", Value("ST" + station));
  cx.vars->set("has_status", Value("SZ"));
  cx.vars->set("ser_pth", Value("vud"));
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false) || !data::open_vud(cx, "vud")) {
    std::fprintf(stderr, "station %s: tables did not open\n", station.c_str());
    return 1;
  }
  trade::register_trade(cx.registry());
  trade::init_mag(cx);
  trade::init_spr(cx);
  ui::set_windowless(true);
  store::Session& s = *cx.session;
  if (mode == "rez") {
    testkit::ready_and_wait(folder, station);
    service::LineForm f;
    f.indeks = 7;
    f.ilosc = 3;
    f.rezerwacja = 3;
    f.available = 3;
    return service::save_line(cx, {1234, 42, "P", ""}, f) == service::SaveResult::Saved ? 0 : 3;
  }
  s.go_top("ZLC");
  service::ServiceIssue issue(cx);
  issue.open("RW", "S", 1234, cx.clock().today(), "płatne", 42);
  issue.header.mechanic = 5;
  issue.header.pin_required = false;
  issue.mark_all();
  context.dialogs->answer(ui::Answer::Yes);
  testkit::ready_and_wait(folder, station);
  const service::IssueResult r = service::register_issue(cx, issue, {});
  std::printf("station %s posted %d\n", station.c_str(), r.posted);
  return r.ran ? 0 : 3;
}
