// One workstation of the production reservations' concurrency test: opens
// the data folder and the production container "jux" as the program does,
// says it is ready, waits for the start signal, then saves TIMES material
// lines of 1 of goods 10 for operation STATION of order 7.
//   production_reserve_worker FOLDER STATION TIMES
// Exit status 0 when every line was written.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "data/errors/err_handle.h"
#include "data/open/open_tables.h"
#include "data/open/siblings.h"
#include "data/register_data.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "production/orders/material_reservation.h"
#include "shell/settings/program_vars.h"
#include "testkit/stations.h"
#include "trade/register_trade.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER STATION TIMES\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const int station = std::atoi(argv[2]);
  const int times = std::atoi(argv[3]);
  Context cx;
  cx.set_data_dir(folder);
  vars::attach_vars(cx);
  store::attach_session(cx);
  cx.dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
  data::install_error_handler(cx);
  data::runtime(cx).quit = [] {};
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false) || !data::open_jux(cx, "jux")) return 3;
  trade::register_trade(cx.registry());
  testkit::ready_and_wait(folder, argv[2]);
  int failed = 0;
  for (int i = 0; i < times; ++i) {
    production::ReservationForm f;
    f.pozycja = station;
    f.zlecenie = 7;
    f.magazyn = 1;
    f.indeks = 10;
    f.ilosc = 1;
    f.rezerwacja = 1;
    if (!production::zapisz_rez(cx, f).written) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
