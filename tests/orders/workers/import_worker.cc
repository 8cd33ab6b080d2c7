// One workstation accepting an order file at the same moment as another:
// opens the data folder as the program does, lists the import folder, makes
// FILE current, says it is ready, waits for the start signal, then reads and
// accepts it.
//   orders_import_worker FOLDER STATION IMPORT_FOLDER FILE
// Exit status 0 when the file was read and accepted, 1 when it was refused.
#include <cstdio>
#include <filesystem>
#include <memory>

#include "data/errors/err_handle.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "data/runtime.h"
#include "orders/order_headers.h"
#include "orders/order_import.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "shell/settings/program_vars.h"
#include "testkit/stations.h"
#include "trade/register_trade.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s FOLDER STATION IMPORT_FOLDER FILE\n", argv[0]);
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
  cx.vars->set("has_status", Value("ADSZ"));
  cx.vars->set("impz_pth", Value(std::string(argv[3])));
  orders::create_import_cursors(cx, true, true);
  orders::OrderImport m(cx, "O", 10, 0);
  m.open();
  store::Session& s = *cx.session;
  uint32_t rec = 0;
  s.scan(*s.area(s.area_of("IMPN")), [&] {
    if (text::rtrim(trade::txt(s, "IMPN", "nazwa")) == argv[4]) rec = s.recno("IMPN");
    return rec == 0;
  });
  m.choose(rec);
  if (m.current().empty()) return 4;
  testkit::ready_and_wait(folder, argv[2]);
  if (!m.read()) return 1;
  return m.accept(false) ? 0 : 5;
}
