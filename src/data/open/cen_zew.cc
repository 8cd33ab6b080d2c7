#include "data/open/cen_zew.h"

#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/open/slots.h"
#include "data/run_state.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"

namespace qel::data {

std::string price_list_table(std::string_view format) {
  static constexpr std::pair<char, const char*> kTables[] = {
      {'N', "CENY_MN"}, {'C', "CENY_PG"}, {'M', "CENY_MB"}, {'D', "CENY_DB"}, {'S', "CENY_SB"},
      {'Z', "CENY_MZ"}, {'V', "CENY_VL"}, {'U', "CENY_SU"}, {'P', "CENY_PG"}, {'F', "CENY_FI"},
      {'E', "CENY_QV"}, {'I', "CENY_DU"}, {'T', "CENY_DU"}};
  std::string f = text::upper(text::alltrim(format));
  for (auto [letter, table] : kTables)
    if (f.size() == 1 && f[0] == letter) return table;
  return {};
}

void open_cen_zew(Context& cx) {
  const Value* main = cx.vars ? cx.vars->find("cen_main") : nullptr;
  int n = !main               ? 0
          : main->is_number() ? static_cast<int>(main->number())
                              : static_cast<int>(text::val(main->text()));
  if (n < 1 || n > 4) return;
  std::string table = price_list_table(text_var(cx, "cen_frm" + std::to_string(n)));
  std::string file = fun_pth(text_var(cx, "cen_trg" + std::to_string(n))) + table;
  if (table.empty() || !data_file_exists(cx, file + ".DBF")) return;
  store::Session& s = *cx.session;
  s.select(103);
  if (!open_dbf(cx, file, "S", "CEN_ZEW", {file})) return;
  if (open_slot(cx, "QEL", "", {109, "SG", "S_GRAD", "", 0, OpenWhen::Always}) ==
      SlotResult::Opened)
    set_flag(cx, "test_grad", true);
}

}  // namespace qel::data
