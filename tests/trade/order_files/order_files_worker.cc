// One workstation of the order-files test: opens the data folder's tables
// and warehouse 1, says it is ready, waits for the start signal, then reads
// the waiting partner order files and central order files, answering Yes.
//   trade_order_files_worker FOLDER STATION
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
#include "trade/central_orders.h"
#include "trade/partner_orders.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER STATION\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const int station = std::atoi(argv[2]);
  Context cx(std::make_shared<TestClock>(*DateTime::from_parts(2024, 3, 5, 8, 0, 0)));
  cx.set_data_dir(folder);
  vars::VarStore& v = vars::attach_vars(cx);
  store::attach_session(cx);
  auto dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
  cx.dialogs = dialogs;
  data::install_error_handler(cx);
  data::runtime(cx).quit = [] {};
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  v.set("has_user", Value("ST" + std::to_string(station)));
  v.set("impz_pauza", Value(0));
  v.set("glob_vat_a", Value(23));
  v.set("std_param", Value(std::string(30, '0')));
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) {
    std::fprintf(stderr, "station %d: tables did not open\n", station);
    return 1;
  }
  dialogs->answer(ui::Answer::Yes).answer(ui::Answer::Yes);
  testkit::ready_and_wait(folder, std::to_string(station));
  trade::check_KEB(cx, "O");
  trade::check_zam_XOT(cx);
  cx.session->close_all();
  return 0;
}
