// One workstation of the production concurrency tests: opens the data
// folder and the production container "jux" as the program does, says it is
// ready, waits for the start signal, then TIMES over, by MODE:
//   reserve   a material line of 1 of goods 10 for operation STATION of order 7
//   reserve1  the same for operation 1, whichever the station
//   receive   a receipt of 1 product of operation 1 of order 8
//   register  a confirmation PT of 1 of the first line of work order 1
//   production_reserve_worker FOLDER STATION TIMES [MODE]
// Exit status 0 when every reservation or registration was written; a
// receipt the materials no longer allow counts as done.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "catalogue/picker/picker_work_cursor.h"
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
#include "production/receipt/finished_goods.h"
#include "production/register/work_register.h"
#include "shell/settings/program_vars.h"
#include "testkit/stations.h"
#include "trade/register_trade.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: %s FOLDER STATION TIMES [MODE]\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const int station = std::atoi(argv[2]);
  const int times = std::atoi(argv[3]);
  const std::string mode = argc == 5 ? argv[4] : "reserve";
  Context cx;
  auto dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
  cx.set_data_dir(folder);
  vars::attach_vars(cx);
  store::attach_session(cx);
  cx.dialogs = dialogs;
  data::install_error_handler(cx);
  data::runtime(cx).quit = [] {};
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false) || !data::open_jux(cx, "jux")) return 3;
  trade::register_trade(cx.registry());
  cx.vars->set("has_user", Value("ST" + std::string(argv[2])));
  if (mode == "register" && !catalogue::make_cursor(cx, production::kOperationCursor,
                                                    cx.session->area("ZLP")->table->fields()))
    return 4;
  testkit::ready_and_wait(folder, argv[2]);
  int failed = 0;
  for (int i = 0; i < times && mode == "receive"; ++i) {
    production::ReceiptForm f;
    f.zlecenie = 8;
    f.pozycja = 1;
    f.ilosc = 1;
    f.kategoria = 1;
    dialogs->answer(ui::Answer::Yes);
    const auto r = production::register_receipt(cx, f);
    if (r != production::ReceiptResult::Registered && r != production::ReceiptResult::TooMuch)
      ++failed;
  }
  for (int i = 0; i < times && mode == "register"; ++i) {
    store::Session& s = *cx.session;
    s.zap(production::kOperationCursor);
    s.select(production::kOperationCursor);
    s.append_blank(production::kOperationCursor);
    s.replace(production::kOperationCursor,
              {{"indeks", Value(10)}, {"rekord", Value(1)}, {"ilosc", Value(1.0, 3)}});
    production::RegisterCall c;
    c.tp = "PT";
    c.dat = *Date::from_ymd(2024, 3, 5);
    c.nrw = 1;
    c.dtw = c.dat;
    // Another station may hold the lock a moment: try again as the clerk would.
    bool done = false;
    for (int k = 0; k < 50 && !done; ++k) done = production::rej_qorv(cx, c);
    if (!done) ++failed;
  }
  for (int i = 0; i < times && (mode == "reserve" || mode == "reserve1"); ++i) {
    production::ReservationForm f;
    f.pozycja = mode == "reserve1" ? 1 : station;
    f.zlecenie = 7;
    f.magazyn = 1;
    f.indeks = 10;
    f.ilosc = 1;
    f.rezerwacja = 1;
    if (!production::zapisz_rez(cx, f).written) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
