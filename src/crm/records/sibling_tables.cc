/*
 * Finds the work area of a table that belongs to another database, opening the table only when its
 * alias is not open yet.
 */
#include "crm/records/sibling_tables.h"

#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/runtime.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::crm {

store::WorkArea* vehicle_sales_area(Context& cx, const std::string& alias,
                                    const std::string& table) {
  store::Session& s = *cx.session;
  if (store::WorkArea* wa = shell::lib::open_area(s, alias)) return wa;
  const std::string folder = data::fun_pth(trade::var_text(cx, "ser_pth_yop"));
  // Returns before anything is selected or opened.
  if (folder.empty() || !data::data_file_exists(cx, folder + "YOP.DBC")) return nullptr;
  data::DbcRequest r;
  r.baza = folder + "YOP";
  r.a_plik = folder + table;
  r.ali = alias;
  store::AreaGuard keep(s);
  data::Runtime& rt = data::runtime(cx);
  // Remembered before open_dbc and set back whether or not the opening succeeds, so the caller's
  // own database stays current either way.
  store::Database* own = rt.current_database();
  s.select(0);
  const bool opened = data::open_dbc(cx, r);
  rt.set_current(own);  // the sibling's container must not become ours
  if (!opened) return nullptr;
  return shell::lib::open_area(s, alias);
}

}  // namespace qel::crm
