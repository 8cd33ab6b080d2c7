// One workstation of the co-operation tests at once: opens the data folder,
// says it is ready, waits for the start and then does its mode's work.
//   service_coop_worker FOLDER STATION codes
//     goods of the part codes SHARED1..10 and S<station>-1..10
//   service_coop_worker FOLDER STATION deposit
//     a new deposit of customer 55
//   service_coop_worker FOLDER STATION request
//     one service request of vehicle 123 into vud\zam_yop
// Exit status 0 when its work ran.
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/open/open_tables.h"
#include "platform/ui/windowless.h"
#include "service/deposits/deposit_record.h"
#include "service/parts/part_goods.h"
#include "service/requests/service_requests.h"
#include "testkit/stations.h"
#include "trade/register_trade.h"
#include "trade/station_context.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

namespace {

int load_codes(Context& cx, const std::string& station) {
  int failed = 0;
  for (int i = 1; i <= 10; ++i) {
    for (const std::string& code :
         {"SHARED" + std::to_string(i), "S" + station + "-" + std::to_string(i)}) {
      const service::PartGoods g =
          service::goods_of_part(cx, {service::catalogue_code(code), "X", "Część " + code},
                                 service::PartVariant::Catalogue);
      if (g.indeks == 0) ++failed;
    }
  }
  return failed == 0 ? 0 : 3;
}

int take_deposit(Context& cx) {
  service::DepositForm f = service::new_deposit(cx);
  f.kontrah = 55;
  f.nazwa = "Opony";
  return service::save_deposit(cx, f, true, "") == service::DepositSave::Saved ? 0 : 3;
}

int send(Context& cx, const std::string& station) {
  service::RequestForm f;
  f.vud = 45;
  f.yop = 123;
  f.tekst = "Zapotrzebowanie stanowiska " + station;
  return service::send_request(cx, f).result == service::SendResult::Sent ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER STATION codes|deposit|request\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const std::string station = argv[2], mode = argv[3];
  trade::testing::StationContext context(folder, *DateTime::from_parts(2026, 12, 28, 8, 0, 0));
  Context& cx = context.cx;
  cx.vars->set("has_user", Value("ST" + station));
  cx.vars->set("cen_waluta", Value("EUR"));
  cx.vars->set("imp_p_VUD", Value("vud"));
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) {
    std::fprintf(stderr, "station %s: tables did not open\n", station.c_str());
    return 1;
  }
  trade::register_trade(cx.registry());
  ui::set_windowless(true);
  testkit::ready_and_wait(folder, station);
  if (mode == "codes") return load_codes(cx, station);
  if (mode == "request") return send(cx, station);
  if (mode == "deposit") return take_deposit(cx);
  return 2;
}
