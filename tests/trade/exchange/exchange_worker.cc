// One workstation of the exchange test. Export: writes COUNT customer cards
// (codes STATION * 1000 + 1 ...) from a cursor of its own, all within one
// second of its clock. Import: opens the data folder's tables and reads the
// waiting files. Both say they are ready and wait for the start signal.
//   trade_exchange_worker FOLDER STATION export|import COUNT
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "data/catalogue/catalogue.h"
#include "data/errors/err_handle.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "shell/settings/program_vars.h"
#include "testkit/stations.h"
#include "trade/exchange/contractor_exchange.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s FOLDER STATION export|import COUNT\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const int station = std::atoi(argv[2]);
  const std::string mode = argv[3];
  const int count = std::atoi(argv[4]);
  Context cx(std::make_shared<TestClock>(*DateTime::from_parts(2024, 3, 5, 8, 0, 0)));
  cx.set_data_dir(folder);
  vars::attach_vars(cx).set("has_user", Value("ST" + std::to_string(station)));
  store::attach_session(cx);
  cx.dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
  data::install_error_handler(cx);
  data::runtime(cx).quit = [] {};
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  shell::settings::read_group(cx, shell::settings::groups::kFrst);  // as the start-up loads it
  store::Session& s = *cx.session;
  const bool opened = mode == "export" ? s.create_cursor("ODB", data::structure_of("ODBIORCY"))
                                       : data::open_all(cx);
  if (!opened) {
    std::fprintf(stderr, "station %d: tables did not open\n", station);
    return 1;
  }
  testkit::ready_and_wait(folder, std::to_string(station));
  if (mode == "export") {
    for (int i = 1; i <= count; ++i) {
      s.append_blank("ODB");
      s.replace("ODB", {{"kod", Value(station * 1000 + i)}, {"nazwa", Value("Karta")}});
      trade::fexp_ktr(cx, "O");
    }
  } else {
    trade::fimp_ktr(cx);
  }
  s.close_all();
  return 0;
}
