// open_dok and open_kasa: the line-buffer templates and the cash-desk set.
#include <string>

#include "data/library/text_functions.h"
#include "data/open/open_tables.h"
#include "data/open/slots.h"
#include "data/run_state.h"
#include "data/tables/open_table.h"
#include "platform/core/context.h"
#include "platform/store/session.h"

namespace qel::data {

bool open_dok(Context& cx, int /*mg*/, std::string_view tprg) {
  if (!cx.session) store::attach_session(cx);
  struct Template {
    const char* kind;
    int area;
    const char* file;
    const char* alias;
  };
  for (Template t : {Template{"S", 202, "FAKTURA", "FAK"}, Template{"M", 302, "DOKUMENT", "DOK"}}) {
    if (tprg != t.kind) continue;
    cx.session->select(t.area);
    set_text_var(cx, "glob_file", t.file);
    return open_dbf(cx, t.file, "S", t.alias);
  }
  return true;
}

bool open_kasa(Context& cx) {
  if (!cx.session) store::attach_session(cx);
  using W = OpenWhen;
  // "" leaves glob_file as it was when the table fails.
  constexpr Slot kSlots[] = {
      {28, "WPL", "WPLATY", "", 1},
      {44, "KODY", "KODY", "KODY", 0},
      {25, "STK", "STAN_KAS", "", 0},
      {26, "OPK", "OPER_KAS", "", 0, W::Always},
      {10, "FAKT", "FAKTURY", "FAKTURY", 1},
      {13, "FAKTZ", "FAKT_ZAL", "FAKT_ZAL", 1},
      {11, "DOST", "DOSTAWY", "DOSTAWY", 1},
      {5, "ODB", "ODBIORCY", "ODBIORCY", 1, W::Always},
      {6, "DST", "DOSTAWCY", "DOSTAWCY", 1, W::Always},
  };
  // The main database named with the data folder's path.
  std::string base = fun_pth(cx.data_dir().string()) + "QEL";
  for (const Slot& s : kSlots)
    if (open_slot(cx, base, "", s) == SlotResult::Failed) return false;
  return true;
}

}  // namespace qel::data
