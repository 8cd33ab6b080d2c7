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

#include "data/errors/err_handle.h"
#include "data/open/open_tables.h"
#include "data/register.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "shell/settings/program_vars.h"
#include "testkit/stations.h"
#include "trade/contractor_sync.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER STATION\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const std::string station = argv[2];
  Context cx(std::make_shared<TestClock>(*DateTime::from_parts(2024, 3, 5, 8, 0, 0)));
  cx.set_data_dir(folder);
  vars::attach_vars(cx);
  store::attach_session(cx);
  auto dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
  cx.dialogs = dialogs;
  data::install_error_handler(cx);
  data::runtime(cx).quit = [] {};
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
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
