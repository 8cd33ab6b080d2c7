// One workstation of the import test: opens the data folder's tables and
// the price list of format I in LISTY, says it is ready, waits for the start
// signal and imports SRC\plik.txt.
//   prices_import_worker FOLDER STATION
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/open/open_tables.h"
#include "platform/core/context.h"
#include "platform/vars/var_store.h"
#include "prices/list_import.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/stations.h"
#include "trade/station_context.h"

namespace fs = std::filesystem;
using namespace qel;

// Prepares a station context with the same list settings as the parent test, opens the tables and
// the list, and only then signals readiness, so that the imports themselves overlap. The outcome
// goes back as the exit code: 0 for a silent import, 1 when something did not open, 2 for wrong
// arguments and 3 when the import showed a message.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER STATION\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const std::string station = argv[2];
  trade::testing::StationContext station_cx(folder, *DateTime::from_parts(2024, 3, 5, 8, 0, 0));
  Context& cx = station_cx.cx;
  shell::settings::declare_group(cx, shell::settings::groups::kCenZew);
  for (auto [name, value] : {std::pair{"cen_frm1", "I"},
                             {"cen_trg1", "LISTY"},
                             {"cen_src1", "SRC"},
                             {"cen_plk1", "plik.txt"},
                             {"has_user", "ST"}})
    cx.vars->set(name, Value(value));
  // Set apart from the loop above because this one is a number and the others are texts.
  cx.vars->set("glob_vat_a", Value(23, 0));
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) {
    std::fprintf(stderr, "station %s: tables did not open\n", station.c_str());
    return 1;
  }
  const prices::ListSettings l = prices::list_settings(cx, 1);
  if (prices::open_list(cx, l) != prices::ListOpen::Opened) {
    std::fprintf(stderr, "station %s: the list did not open\n", station.c_str());
    return 1;
  }
  testkit::ready_and_wait(folder, station);
  // Dialogs shown while opening are left out: with 2 shown before, the loop below starts at index
  // 2.
  const size_t before = station_cx.dialogs->shown().size();
  prices::import_list(cx, l);
  cx.session->close_all();
  int shown = 0;
  for (size_t i = before; i < station_cx.dialogs->shown().size(); ++i)
    if (station_cx.dialogs->shown()[i].kind == ui::Shown::Kind::Message) {
      std::fprintf(stderr, "station %s: %s\n", station.c_str(),
                   station_cx.dialogs->shown()[i].text.c_str());
      // Messages go to stderr under the station number, since four processes may write there at
      // once.
      ++shown;
    }
  return shown ? 3 : 0;
}
