#include "stock/import/imp_settings.h"

#include "data/files.h"
#include "platform/vars/var_store.h"
#include "stock/window/desk.h"
#include "trade/trade_env.h"

namespace qel::stock {

std::filesystem::path imp_local_file(Context& cx, int warehouse) {
  return data::data_file(cx, "MAG_" + two(warehouse) + "\\IMP.MEM");
}

bool load_imp(Context& cx, int warehouse) {
  std::error_code ec;
  const std::filesystem::path main = data::data_file(cx, "IMP.MEM");
  if (std::filesystem::exists(main, ec)) cx.vars->restore(main, vars::Restore::Additive);
  const std::filesystem::path local = imp_local_file(cx, warehouse);
  if (!std::filesystem::exists(local, ec)) return false;
  cx.vars->restore(local, vars::Restore::Additive);
  return true;
}

bool save_imp(Context& cx, int warehouse, bool local) {
  std::error_code ec;
  const std::filesystem::path copy = imp_local_file(cx, warehouse);
  if (local) {
    std::filesystem::create_directories(copy.parent_path(), ec);
    return cx.vars->save(copy, vars::Selection::like("imp_*"));
  }
  std::filesystem::remove(copy, ec);
  return cx.vars->save(data::data_file(cx, "IMP.MEM"), vars::Selection::like("imp_*"));
}

bool settings_edit_pressed(Context& cx, bool& editing, std::string& caption, bool& ch_lok_visible) {
  const std::string rights = trade::var_text(cx, "has_status");
  if (rights.find('A') == std::string::npos && rights.find('D') == std::string::npos) return false;
  editing = !editing;
  caption = editing ? "zapisz" : "zmień";
  ch_lok_visible = editing;
  return !editing;
}

}  // namespace qel::stock
