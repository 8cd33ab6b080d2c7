/*
 * Brings the sales window from nothing to a usable state in stages, where each stage relies on the
 * one before it: field variables first, then tables, then the warehouse and its sales documents,
 * and last the screen. A table stage that fails ends the opening at once with a message. The
 * window remembers its own warehouse in pole_akt, while mag_akt holds the program's current one,
 * and activation compares the two.
 */
#include "sales/station/opening.h"

#include "data/files.h"
#include "data/open/open_tables.h"
#include "data/tables/environment.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "sales/station/fields.h"
#include "sales/station/header.h"
#include "sales/station/stations.h"
#include "shell/lib/dates.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/documents/header_sets.h"
#include "trade/trade_env.h"

namespace qel::sales {

using trade::set_var;
using trade::var_num;
using trade::var_text;

namespace {

// Returns false so that a failing stage can tell the user and leave in one statement.
bool failed(Context& cx) {
  cx.dialogs->tell("Uruchom program ponownie...",
                   "Błąd otwarcia danych... " + var_text(cx, "glob_file"));
  return false;
}

}  // namespace

std::string sales_caption(Context& cx) {
  // The number is padded to two digits to form the variable's name, so warehouse 3 reads nmg_03.
  const int mg = static_cast<int>(fnum(cx, "pole_akt"));
  const std::string nn = text::pad_left(std::to_string(mg), 2, '0');
  return "FAKTUROWANIE SPRZEDAŻY  -  MAGAZYN NR: " + text::str(mg, 2) + "  -  " +
         text::alltrim(var_text(cx, "nmg_" + nn)) + "  (" +
         shell::lib::mies(static_cast<int>(var_num(cx, "mmm_miesiac"))) + " " +
         trade::int_text(var_num(cx, "mmm_rok")) + ")";
}

bool open_sales(Context& cx) {
  declare_fields(cx);
  if (var_text(cx, "pkt_qel_on") == "T")
    fset(cx, "lab_off",
         Value("1 punkt = " + text::alltrim(text::number_text(var_num(cx, "pkt_qel1"))) + " zł"));
  data::all_sets(cx);
  trade::init_vat(cx);
  trade::init_spr(cx);
  if (!data::open_all(cx)) return failed(cx);
  // Defaults go in before read_group, so values stored in the settings group can replace 5 and 2.
  set_var(cx, "def_mrs", Value(5));
  set_var(cx, "def_mrd", Value(2));
  shell::settings::read_group(cx, shell::settings::groups::kDef);
  fset(cx, "mr_mins", Value(var_num(cx, "def_mrs", 5)));
  fset(cx, "mr_mind", Value(var_num(cx, "def_mrd", 2)));
  const int mg = static_cast<int>(var_num(cx, "mag_akt", 1));
  if (!data::open_mag(cx, mg, false)) return failed(cx);
  fset(cx, "pole_akt", Value(mg));
  if (!data::open_dok(cx, mg, "S")) return failed(cx);
  trade::init_spr(cx);
  fset(cx, "akt_stan_f", Value(0));
  fill_screen(cx, 0);
  pole_check(cx);
  return true;
}

bool activate_sales(Context& cx) {
  const int mine = static_cast<int>(fnum(cx, "pole_akt"));
  if (mine > 0 && var_num(cx, "mag_akt", 1) != mine) {
    cx.dialogs->notice("Inicjowanie magazynu numer: " + std::to_string(mine) + ", czekaj...", 500);
    if (!data::open_mag(cx, mine, true)) {
      cx.dialogs->tell(
          "Nie możesz zmieniać magazynu w trakcie sporządzania dokumentu - wejdź "
          "ponownie do dokumentu...",
          "Nic z tego...", 5);
      return false;
    }
  }
  pole_check(cx);
  // Points glob_odb back at this window's customer; pole_tow may have set it to pole_nbc.
  set_var(cx, "glob_odb", Value(fnum(cx, "pole_ktr"), 0));
  return true;
}

}  // namespace qel::sales
