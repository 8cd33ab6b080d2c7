// One workstation of the new-goods test: opens the data folder as the
// program does, says it is ready, waits for the start signal and makes
// COUNT new goods cards, each under the first free index.
//   trade_goods_worker FOLDER STATION COUNT
// Exit status 0 when every card was made and no store error was raised.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/open/open_tables.h"
#include "platform/vars/var_store.h"
#include "testkit/stations.h"
#include "trade/posting/new_record.h"
#include "trade/register_trade.h"
#include "trade/station_context.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER STATION COUNT\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const std::string station = argv[2];
  const int count = std::atoi(argv[3]);
  trade::testing::StationContext context(folder, *DateTime::from_parts(2024, 3, 5, 8, 0, 0));
  Context& cx = context.cx;
  cx.vars->set("has_user", Value("ST" + station));
  if (!data::open_all(cx)) {
    std::fprintf(stderr, "station %s: tables did not open\n", station.c_str());
    return 1;
  }
  trade::register_trade(cx.registry());
  testkit::ready_and_wait(folder, station);
  for (int i = 1; i <= count; ++i) {
    const std::string name = "ST" + station + " " + std::to_string(i);
    if (trade::new_goods_card(cx, {{"nazwa", Value(name)}, {"kod_prod", Value(name)}}) <= 0) {
      std::fprintf(stderr, "station %s: card %d not made, last error %d %s\n", station.c_str(), i,
                   cx.errors().last().number, cx.errors().last().statement.c_str());
      return 1;
    }
  }
  if (cx.errors().count() > 0) {
    std::fprintf(stderr, "station %s: %d store errors, last %d %s\n", station.c_str(),
                 cx.errors().count(), cx.errors().last().number,
                 cx.errors().last().statement.c_str());
    return 3;
  }
  cx.session->close_all();
  return 0;
}
