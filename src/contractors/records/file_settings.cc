/*
 * Carries the file choices between the cent_* variables and FileSettings. Both directions must use
 * the same words, as reading recognises option 2 by "XOT" alone and takes other text as option 1.
 */
#include "contractors/records/file_settings.h"

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {
bool xot(Context& cx, const char* name) {
  return text::upper(text::alltrim(trade::var_text(cx, name))) == "XOT";
}
}  // namespace

FileSettings read_file_settings(Context& cx) {
  // Must come first: the variables read below are filled from the group.
  shell::settings::read_group(cx, shell::settings::groups::kKartCen);
  FileSettings f;
  if (xot(cx, "cent_typ")) {
    f.customers = 2;
    f.customers_folder = trade::var_text(cx, "cent_pth");
  }
  if (xot(cx, "cent_dtyp")) {
    f.suppliers = 2;
    f.suppliers_folder = trade::var_text(cx, "cent_dpth");
  }
  const std::string staff = text::upper(text::alltrim(trade::var_text(cx, "cent_ptyp")));
  f.staff = staff == "XOT" ? 2 : 1;
  // Employees have a folder under both options; when cent_ptyp holds neither word, the folder of
  // ser_pth_yop is proposed.
  f.staff_folder = staff == "XOT" || staff == "YOP" ? trade::var_text(cx, "cent_ppth")
                                                    : trade::var_text(cx, "ser_pth_yop");
  return f;
}

bool save_file_settings(Context& cx, const FileSettings& f) {
  const bool cust = f.customers == 2, supp = f.suppliers == 2;
  trade::set_var(cx, "cent_typ", Value(cust ? "XOT" : "QEL"));
  // Under option 1 the folder is saved blank, so a folder typed earlier is forgotten, while
  // cent_ppth below is kept for both options.
  trade::set_var(cx, "cent_pth", Value(cust ? f.customers_folder : std::string()));
  trade::set_var(cx, "cent_dtyp", Value(supp ? "XOT" : "QEL"));
  trade::set_var(cx, "cent_dpth", Value(supp ? f.suppliers_folder : std::string()));
  trade::set_var(cx, "cent_ptyp", Value(f.staff == 2 ? "XOT" : "YOP"));
  trade::set_var(cx, "cent_ppth", Value(f.staff_folder));
  return shell::settings::write_group(cx, shell::settings::groups::kKartCen);
}

}  // namespace qel::contractors
