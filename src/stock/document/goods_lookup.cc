// The goods lookup of line entry (pok_tow): the item's card, its stock
// figures and current prices into the line fields, and what may be typed.
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"
#include "stock/window/desk.h"
#include "trade/documents/stock_lookups.h"
#include "trade/documents/prices.h"
#include "trade/trade_env.h"

namespace qel::stock {

// Fills the entry line from an item's index and opens or locks its quantity and price fields.
// pok_tow clears the line, reads the card in CN, the stock and price helpers, the location in MG
// and the foreign price in DEW, then picks the field to type in next. bt_ind is the button in
// front of it: it lets the clerk choose an item through a picker that answers in glob_indeks, and
// runs pok_tow with the result.
void Desk::pok_tow(double k) {
  store::Session& s = *cx_.session;
  // Kept aside because clear_line_fields runs next and the index has to survive it.
  const Value index = c("pole_indeks").value;
  clear_line_fields();
  set("pole_indeks", index);
  c("lab_typm").caption.clear();
  set("pole_cenah", Value(0.0));
  set("pole_waga", Value(0.0));
  set("pole_kod", Value(std::string()));
  usluga_set("");
  // Locked first and opened only once the card is found, so an index of 0 or an unknown item
  // leaves an empty line that takes no quantity or price.
  set_read_only({"pole_ilosc", "pole_cenar", "pole_cenas"}, true);
  if (k <= 0 || !trade::seek_index(s, "CN", k)) return changed();
  set_read_only({"pole_ilosc", "pole_cenar", "pole_cenas"}, false);
  set("pole_nazwa_1", Value(trade::txt(s, "CN", "nazwa")));
  set("pole_nazwa_2", Value(trade::txt(s, "CN", "nazwa_brd")));
  set("pole_kod_prod", Value(trade::txt(s, "CN", "kod_prod")));
  set("pole_jedn_miary", Value(trade::txt(s, "CN", "jedn_miary")));
  set("pole_pkwiu", Value(trade::txt(s, "CN", "pkwiu")));
  set("pole_vat", Value(trade::num(s, "CN", "vat"), 0));
  set("pole_waga", Value(trade::num(s, "CN", "waga"), 3));
  // The first character marks a service with U and the second becomes pole_kod: "U5" is a service
  // with code 5, while a single character leaves the code empty.
  const std::string uzup = trade::txt(s, "CN", "uzup");
  set("pole_kod", Value(uzup.size() > 1 ? uzup.substr(1, 1) : std::string()));
  const double gwar = trade::num(s, "CN", "gwar");
  // A warranty month counts as 30 days, so a gwar of 12 ends 360 days after pole_datas. Without
  // that date or with 0, no end date is set here.
  if (!date("pole_datas").empty() && gwar != 0)
    set("pole_gwar", Value(date("pole_datas").plus_days(static_cast<int>(gwar) * 30)));
  const bool service = !uzup.empty() && uzup[0] == 'U';
  usluga_set(service ? "T" : "N");
  const std::string kind = text("pole_typ");
  const std::string std_param = trade::var_text(cx_, "std_param");
  // The default percentages are left out only when the fifteenth character of std_param is 1 and
  // the kind is not "PZ.".
  if (!(std_param.size() >= 15 && std_param[14] == '1') || kind == "PZ.") default_percentages();
  // Finds the card again, so the kit fields are read from this item wherever the call above left
  // CN.
  trade::seek_index(s, "CN", k);
  const bool kit = trade::txt(s, "CN", "zestaw") == "Z";
  const bool produced = trade::txt(s, "CN", "typ_zest") == "P";
  trade::set_var(cx_, "glob_indeks", Value(k, 0));
  trade::test_stan(cx_, k, "");
  trade::seek_index(s, "CN", k);
  trade::test_cena(cx_, k, "D");
  const bool card = trade::seek_index(s, "MG", k);
  // A service keeps the USLUGA location that usluga_set gave it; goods take theirs from the stock
  // card.
  if (card && !service) {
    set("pole_lok", Value(trade::txt(s, "MG", "lokal")));
    set("pole_lok_r", Value(trade::txt(s, "MG", "lokal_rez")));
  }
  c("lab_lok").caption = card ? trade::txt(s, "MG", "lokal") : std::string();
  const bool dew = trade::is_open(s, "DEW") && trade::seek_index(s, "DEW", k);
  double cenat = 0;
  if (dew) {
    cenat = trade::num(s, "DEW", "cenat");
    set("pole_taryfa", Value(trade::txt(s, "DEW", "taryfa")));
    if (!c("pole_cenat").read_only) {
      const std::string own = trade::txt(s, "DEW", "waluta");
      const std::string doc = text("pole_waluta");
      const bool no_currency = doc.find_first_not_of(' ') == std::string::npos;
      // With 12.50 EUR in DEW, a document in EUR takes the price and one in PLN does not. A
      // document without a currency takes both price and currency, and only then is the rate
      // looked up.
      if ((cenat != 0 && own == doc) || no_currency) set("pole_cenat", Value(cenat, 4));
      if (no_currency) {
        set("pole_waluta", Value(own));
        rate_lookup();
      }
    }
  }
  set("pole_stan", Value(service ? 0.0 : trade::var_num(cx_, "glob_stan"), 3));
  set("pole_stan_dp", Value(service ? 0.0 : trade::var_num(cx_, "glob_stan_dp"), 3));
  set("pole_cenas", Value(trade::var_num(cx_, "glob_cenas"), 4));
  set("pole_cenah", Value(trade::var_num(cx_, "glob_cenah"), 4));
  double purchase = trade::var_num(cx_, "glob_cenaz");
  // In the purchase mode a receipt is priced from the price list's currency.
  if (trade::var_flag(cx_, "test_qv") && (kind == "PZ." || kind == "PZK"))
    purchase = trade::r2(cenat * dew_krs);
  set("pole_cenar", Value(purchase, 4));
  // A kit that is not of the produced type is locked again, although its card has already filled
  // the line.
  if (kit && !produced) set_read_only({"pole_ilosc", "pole_cenar", "pole_cenas"}, true);
  c("bt_cen").enabled = true;
  focus = !c("pole_cenat").read_only   ? "pole_cenat"
          : !c("pole_cenar").read_only ? "pole_cenar"
                                       : "pole_ilosc";
  changed();
}

void Desk::bt_ind(bool right) {
  store::Session& s = *cx_.session;
  const std::string kind = text("pole_typ");
  // The item may be replaced only while the index field is writable and mm_rejestr is off.
  const bool open = !c("pole_indeks").read_only && !trade::var_flag(cx_, "mm_rejestr");
  if (right) {
    if (!open) return;
    notref = true;
    trade::set_var(cx_, "glob_indeks", Value(num("pole_indeks"), 0));
    c("bt_cen").enabled = false;
    if (kind == "PZ.") {
      // get_twz sums DKT for its "Na PZ jest" column, so the table must exist before the window
      // opens and is dropped once it returns.
      build_dkt();
      // The variables start with the line's own contract, as glob_indeks does with its item, so a
      // picker that writes nothing back changes neither.
      trade::set_var(cx_, "glob_knot", Value(text("pole_knot")));
      trade::set_var(cx_, "glob_knot_nr", Value(num("pole_knot_nr"), 0));
      trade::set_var(cx_, "glob_knot_dt", Value(date("pole_knot_dt")));
      const std::string names =
          text::alltrim(text("pole_odb1")) + " " + text::alltrim(text("pole_odb2"));
      run_named("get_twz", {Value(num("pole_ktr"), 0), Value(names)});
      drop_dkt();
    } else {
      run_named("pok_tab_s", {Value("ZAK_OBJ")});
    }
    const double g = trade::var_num(cx_, "glob_indeks");
    // On "PZ." a 0 leaves the line untouched; on other kinds it goes on to pok_tow, which clears
    // the line.
    if (kind == "PZ." && g == 0) return changed();
    set("pole_indeks", Value(g, 0));
    pok_tow(g);
    // The contract is written after pok_tow, because that call begins by clearing the line fields.
    if (kind == "PZ.") {
      set("pole_knot", Value(trade::var_text(cx_, "glob_knot")));
      set("pole_knot_nr", Value(trade::var_num(cx_, "glob_knot_nr"), 0));
      set("pole_knot_dt", cx_.vars->get("glob_knot_dt"));
    }
    return changed();
  }
  if (kind.empty()) return tell("Określ rodzaj dokumentu...", "Nic z tego...", 4);
  c("bt_ind").enabled = false;
  notref = true;
  // Stays 0 when the line is not open, so the steps below change no field.
  trade::set_var(cx_, "glob_indeks", Value(0));
  if (open) {
    trade::set_var(cx_, "glob_indeks", Value(num("pole_indeks"), 0));
    run_named("get_tow", {Value(1), Value("M"), Value("Z")});
  }
  // Off until an item is accepted: pok_tow turns the price button on again when it gets to its
  // end.
  c("bt_cen").enabled = false;
  const double g = trade::var_num(cx_, "glob_indeks");
  // A kit is received only by a production receipt.
  if (g != 0 && trade::seek_index(s, "CN", g) && trade::txt(s, "CN", "zestaw") == "Z" &&
      !flag("ch_prod")) {
    trade::set_var(cx_, "glob_indeks", Value(0));
    set("pole_indeks", Value(0.0));
  } else if (g != 0 && open) {
    set("pole_indeks", Value(g, 0));
    pok_tow(g);
  }
  c("bt_ind").enabled = true;
  changed();
}

}  // namespace qel::stock
