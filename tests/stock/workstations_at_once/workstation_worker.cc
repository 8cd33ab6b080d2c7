// One workstation of the workstations-at-once test: opens the data folder
// and the stock-operations window's model on a clock standing at the same
// second as the others', says it is ready, waits for the start signal,
// clicks its workstation's button and writes five lines into it. Given a
// WORKSTATION, it clicks that one instead, its clock STATION seconds on.
//   stock_workstation_worker FOLDER STATION [WORKSTATION]
// Exit status 0 when the workstation was held and its lines written, 4 when
// it was not held.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "data/errors/err_handle.h"
#include "data/open/open_tables.h"
#include "data/register.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/windowless.h"
#include "platform/vars/var_store.h"
#include "shell/settings/program_vars.h"
#include "stock/window/desk.h"
#include "testkit/stations.h"
#include "trade/header_sets.h"
#include "trade/register.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER STATION [WORKSTATION]\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const int station = std::atoi(argv[2]);
  const int taken = argc == 4 ? std::atoi(argv[3]) : station;
  const int second = argc == 4 ? station : 0;
  Context cx(std::make_shared<TestClock>(*DateTime::from_parts(2024, 3, 5, 8, 0, second)));
  cx.set_data_dir(folder);
  vars::attach_vars(cx).set("has_user", Value("ST" + std::to_string(station)));
  store::attach_session(cx);
  cx.dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
  data::install_error_handler(cx);
  data::runtime(cx).quit = [] {};
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) {
    std::fprintf(stderr, "station %d: tables did not open\n", station);
    return 1;
  }
  trade::register_trade(cx.registry());
  trade::init_mag(cx);
  trade::init_spr(cx);
  ui::set_windowless(true);
  cx.vars->set("has_status", Value("AZM"));
  stock::Desk desk(cx);
  if (!desk.init()) return 1;
  testkit::ready_and_wait(folder, std::to_string(station));

  desk.click_station(taken);
  if (desk.station() != taken || !cx.session->area(stock::kDokArea)) {
    std::fprintf(stderr, "station %d: not held\n", station);
    return 4;
  }
  store::Session& s = *cx.session;
  for (int i = 1; i <= 5; ++i)
    if (!s.append_blank("DOK") || !s.replace("DOK", {{"indeks", Value(station * 100 + i, 0)}}))
      return 5;
  s.flush();
  s.close_all();
  return 0;
}
