// open_ktr: the contractor tables, own and central.
#include <string>

#include "data/files.h"
#include "data/library/text_functions.h"
#include "data/open/open_tables.h"
#include "data/open/slots.h"
#include "data/open/tax_fill.h"
#include "data/run_state.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

bool own(Context& cx, const Slot& s) {
  return open_slot(cx, "QEL", "", s) != SlotResult::Failed;
}

// A contractor file with its tax-number fill, on every call.
bool own_with_fill(Context& cx, const Slot& s, const char* notice) {
  if (!own(cx, s)) return false;
  show_line(cx, notice);
  if (fill_nip_0(cx, s.alias)) set_alias_order(cx, s.alias, 1);
  return true;
}

// Tables of a central database replacing the own ones in their areas; one
// that does not open leaves its area empty and the others go on.
void central(Context& cx, const std::string& folder, const std::string& base,
             std::initializer_list<Slot> slots) {
  if (!use_database(cx, folder + base)) return;
  for (const Slot& s : slots) open_slot(cx, folder + base, folder, s);
}

bool is_xot(Context& cx, const char* name) {
  return text::upper(vars::var_trimmed(cx, name)) == "XOT";
}

}  // namespace

bool open_ktr(Context& cx) {
  if (!own_with_fill(cx, {5, "ODB", "ODBIORCY", "ODBIORCY", 0},
                     "C Z E K A J . . . trwa weryfikacja kartoteki klientów..."))
    return false;
  if (!own(cx, {105, "ODC", "ODB_CENT", "ODB_CENT", 0})) return false;
  if (!own_with_fill(cx, {6, "DST", "DOSTAWCY", "DOSTAWCY", 0},
                     "C Z E K A J . . . trwa weryfikacja kartoteki dostawców..."))
    return false;
  show_line(cx, "C Z E K A J . . . ");
  for (const Slot& s :
       {Slot{598, "KNTK", "KONTAKTY", "KONTAKTY", 0}, Slot{599, "KTRG", "KATEGOR", "KATEGOR", 0},
        Slot{597, "KLUCZE", "KLUCZE", "KLUCZE", 0}})
    if (!own(cx, s)) return false;

  std::string pth = fun_pth(vars::var_trimmed(cx, "cent_pth"));
  if (is_xot(cx, "cent_typ") && data_file_exists(cx, pth + "ODBIORCY.DBF"))
    central(cx, pth, "XOT",
            {{5, "ODB", "ODBIORCY", "", 0, OpenWhen::Always},
             {599, "KTRG", "KATEGOR", "", 0, OpenWhen::Always},
             {598, "KNTK", "KONTAKTY", "", 0, OpenWhen::Always},
             {597, "KLUCZE", "KLUCZE", "", 0, OpenWhen::Always}});
  std::string dpth = fun_pth(vars::var_trimmed(cx, "cent_dpth"));
  if (is_xot(cx, "cent_dtyp") && data_file_exists(cx, dpth + "DOSTAWCY.DBF"))
    central(cx, dpth, "XOT", {{6, "DST", "DOSTAWCY", "", 0, OpenWhen::Always}});
  std::string ptyp = text::upper(vars::var_trimmed(cx, "cent_ptyp"));
  std::string ppth = fun_pth(vars::var_trimmed(cx, "cent_ppth"));
  if (!ptyp.empty() && std::string("YOP|XOT").find(ptyp) != std::string::npos &&
      data_file_exists(cx, ppth + ptyp + ".DBC"))
    central(cx, ppth, ptyp, {{630, "PRAC", "PRAC", "", 0, OpenWhen::Always}});

  use_database(cx, "QEL");
  return true;
}

}  // namespace qel::data
