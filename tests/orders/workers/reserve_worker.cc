// One workstation of the orders' concurrency test: opens the data folder as
// the program does, says it is ready, waits for the start signal, then saves
// ORDERS customer orders of customer 10, each with one line of 1 of goods 100
// reserving what it can, and as many supplier orders of supplier 20.
//   orders_reserve_worker FOLDER STATION ORDERS
// Exit status 0 when every order was saved and its line added.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "data/errors/err_handle.h"
#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "data/runtime.h"
#include "orders/customer_orders.h"
#include "orders/supplier_orders.h"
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
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FOLDER STATION ORDERS\n", argv[0]);
    return 2;
  }
  const fs::path folder = argv[1];
  const int orders = std::atoi(argv[3]);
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
  orders::CustomerOrders zo(cx);
  orders::SupplierOrders zd(cx);
  if (!zo.open() || !zd.open()) return 4;
  testkit::ready_and_wait(folder, argv[2]);
  int failed = 0;
  for (int i = 0; i < orders; ++i) {
    zo.new_order();
    zo.set_customer(10, false);
    zo.head.priorytet = "S";
    if (!zo.save()) ++failed;
    zo.set_index(100, 0);
    zo.line.rezerwuj = true;
    zo.set_quantity(1);
    if (!zo.add_line()) ++failed;
    zd.new_order();
    zd.set_supplier(20);
    zd.head.priorytet = "P";
    if (!zd.save()) ++failed;
  }
  return failed == 0 ? 0 : 1;
}
