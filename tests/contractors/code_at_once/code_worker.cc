// One workstation of the change-of-code test: opens the data folder as the
// program does, says it is ready, waits for the start signal and gives its
// customers STATION * 10000 + i (i = 1 ... COUNT) the codes 90000 + i, one
// after the other, as the picker's change of code does.
//   contractors_code_worker FOLDER STATION COUNT
// Exit status 0 when no store error was raised (a code found taken is none).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "contractors/pickers/upkeep.h"
#include "data/open/open_tables.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "testkit/stations.h"
#include "trade/station_context.h"
#include "trade/trade_env.h"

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
  testkit::ready_and_wait(folder, station);
  const double own = std::atoi(station.c_str()) * 10000.0;
  for (int i = 1; i <= count; ++i) {
    if (!trade::seek_in(*cx.session, "ODB", 1, Value(text::str(own + i, 6)))) {
      std::fprintf(stderr, "station %s: customer %d missing\n", station.c_str(), i);
      return 1;
    }
    (void)contractors::change_code(cx, contractors::Kind::Customers, 90000 + i);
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
