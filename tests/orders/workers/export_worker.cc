// One workstation exporting a supplier order in format F at the same moment
// as another: opens the data folder as the program does, stands on the order
// of ZMA_D record REC with one line, says it is ready, waits for the start
// signal, then exports into OUT.
//   orders_export_worker FOLDER STATION REC OUT
// Exit status 0 when the file was written, 1 when the export was refused.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "data/errors/err_handle.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "data/runtime.h"
#include "orders/order_tables.h"
#include "orders/supplier_order_export.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "shell/settings/program_vars.h"
#include "testkit/stations.h"
#include "trade/register_trade.h"
#include "trade/trade_env.h"

namespace fs = std::filesystem;
using namespace qel;

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s FOLDER STATION REC OUT\n", argv[0]);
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
  cx.vars->set("mag_akt", Value(1));
  shell::settings::load_group(cx, shell::settings::groups::kPlz);
  orders::restore_plz(cx);
  cx.vars->set("plz_typ", Value("F"));
  cx.vars->set("plz_pth", Value(std::string(argv[4])));
  store::Session& s = *cx.session;
  if (!s.go(static_cast<uint32_t>(std::stoul(argv[3])), "ZMA_D")) return 4;
  if (!orders::create_lines_copy(cx, "RZMP_D", false) || !s.append_blank("RZMP_D")) return 4;
  s.replace("RZMP_D", {{"indeks", Value(101)}, {"ilosc", Value(1.0, 3)}, {"licz_porz", Value(1)}});
  testkit::ready_and_wait(folder, argv[2]);
  return orders::export_supplier_order(cx, orders::ExportChoice{}).ok ? 0 : 1;
}
