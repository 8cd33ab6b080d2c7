/*
 * Carries the header values of a reading to the posting through named variables, and guards FST
 * against recording a file twice. The publishing and reading functions must agree on each name.
 */
#include "deliveries/import/import_values.h"

#include "platform/core/context.h"
#include "platform/store/keep_place.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/trade_env.h"

namespace qel::deliveries {

// The rate keeps six decimals because it multiplies amounts: 10,000 at 4.2567 is 42,567, but at
// 4.26 it would be 42,600.
void publish_import_values(Context& cx, const ImportValues& v, bool usun_po_rej) {
  vars::VarStore& s = *cx.vars;
  s.set("pole_frm", Value(v.pole_frm));
  s.set("pole_plk", Value(v.pole_plk));
  s.set("pole_size", Value(v.pole_size, 0));
  s.set("df_s", Value(v.df_s));
  s.set("tr_s", Value(v.tr_s));
  s.set("ft_s", Value(v.ft_s));
  s.set("fr_s", Value(v.fr_s, 0));
  s.set("kod_s", Value(v.kod_s, 0));
  s.set("wl_s", Value(v.wl_s));
  s.set("pole_kurs", Value(v.pole_kurs, 6));
  s.set("pole_tab", Value(v.pole_tab));
  s.set("pole_tab_data", Value(v.pole_tab_data));
  s.set("br_s", Value(v.br_s, 2));
  s.set("usun_po_rej", Value(usun_po_rej));
}

// Only the published fields come back; the others, such as nazwa, nip and ok_rej, hold the
// defaults of ImportValues.
ImportValues published_import_values(const Context& cx, bool& usun_po_rej) {
  ImportValues v;
  v.pole_frm = trade::var_text(cx, "pole_frm");
  v.pole_plk = trade::var_text(cx, "pole_plk");
  v.pole_size = trade::var_num(cx, "pole_size");
  v.df_s = cx.vars->get("df_s").date();
  v.tr_s = cx.vars->get("tr_s").date();
  v.ft_s = trade::var_text(cx, "ft_s");
  v.fr_s = trade::var_num(cx, "fr_s");
  v.kod_s = trade::var_num(cx, "kod_s");
  v.wl_s = trade::var_text(cx, "wl_s", "PLN");
  v.pole_kurs = trade::var_num(cx, "pole_kurs", 1);
  v.pole_tab = trade::var_text(cx, "pole_tab");
  v.pole_tab_data = cx.vars->get("pole_tab_data").date();
  v.br_s = trade::var_num(cx, "br_s");
  usun_po_rej = trade::var_flag(cx, "usun_po_rej");
  return v;
}

bool claim_import_file(Context& cx, const ImportValues& v, bool record) {
  store::Session& s = *cx.session;
  // With FST closed a mere check passes, but a request to record fails.
  if (!trade::is_open(s, "FST")) return !record;
  const std::string name = "P" + v.pole_plk + "." + v.pole_frm;
  // Locked before the search and held through the append, so no other station can record the same
  // name in between.
  trade::FileLock lock(s, "FST");
  if (!lock.held()) return false;
  std::string key = name;
  // Padded like the list's key: "P000123.IAP" has 11 characters and gets 29 spaces.
  key.resize(40, ' ');
  {
    store::KeepPlace keep(s, "FST");
    if (trade::seek_in(s, "FST", 1, Value(key))) {
      cx.dialogs->tell("Ten plik został już zarejestrowany...", "Nic z tego...", 4);
      return false;
    }
  }
  // A check writes nothing, and its answer holds only until the lock is released on return.
  if (!record) return true;
  // One reading of the clock serves all three fields, so date and time agree even around midnight.
  const DateTime now = cx.clock().now();
  return trade::post_append(cx, "FST",
                            {{"nazwa", Value(name)},
                             {"data", Value(now.date())},
                             {"godzina", Value(trade::time_of_day(now))},
                             {"time_rej", Value(now)},
                             {"rozmiar", Value(v.pole_size, 0)}});
}

}  // namespace qel::deliveries
