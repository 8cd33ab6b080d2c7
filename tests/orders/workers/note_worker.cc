// One workstation correcting a goods-issue note at the same moment as others:
// opens the data folder as the program does, shows note RECORD of WYD and its
// first line, starts the quantity edit, says it is ready, waits for the
// start signal and saves QUANTITY.
//   orders_note_worker FOLDER STATION RECORD QUANTITY
// Exit status 0 when the correction was saved, 1 when it was refused.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "data/errors/err_handle.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "data/runtime.h"
#include "orders/issue_notes.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "shell/settings/program_vars.h"
#include "testkit/stations.h"
#include "trade/register_trade.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s FOLDER STATION RECORD QUANTITY\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  Context cx;
  cx.set_data_dir(folder);
  vars::attach_vars(cx);
  store::attach_session(cx);
  cx.dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
  data::install_error_handler(cx);
  data::runtime(cx).quit = [] {};
  data::register_data(cx.registry());
  shell::settings::declare_program_vars(cx);
  if (!data::open_all(cx) || !data::open_mag(cx, 1, false)) return 3;
  trade::register_trade(cx.registry());
  cx.vars->set("has_user", Value("ST" + std::string(argv[2])));
  cx.vars->set("has_status", Value("ADSZ"));
  cx.vars->set("mag_akt", Value(1));
  orders::IssueNotes notes(cx);
  if (!notes.open()) return 4;
  notes.choose(static_cast<uint32_t>(std::atoi(argv[3])));
  store::Session& s = *cx.session;
  s.go_top(orders::kNoteCopy);
  notes.choose_line(s.eof(orders::kNoteCopy) ? 0 : s.recno(orders::kNoteCopy));
  if (!notes.popraw()) return 5;
  testkit::ready_and_wait(folder, argv[2]);
  return notes.zapisz(std::atof(argv[4])) ? 0 : 1;
}
