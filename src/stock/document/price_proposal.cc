// Sale prices proposed for a received line: the percentages of the item, of
// its discount group or of the warehouse (CALC.MEM), a markup or a margin
// on the purchase price, the panel that shows them, and "cennik" handing
// every line to the price-list calculation.
#include <filesystem>
#include <optional>

#include "data/files.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "stock/window/desk.h"
#include "trade/documents/rates.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

// Positions count from 1. A settings text shorter than `pos` answers with a blank, so a test for
// '1' fails and the option counts as off.
char param(Context& cx, int pos) {
  const std::string p = trade::var_text(cx, "std_param");
  return static_cast<int>(p.size()) >= pos ? p[pos - 1] : ' ';
}

bool margin_mode(Desk& d) {
  return d.flag("ch_m");
}

// The sale price of `base` at percentage `p`: a markup, or a margin of the
// price. A margin of 100 or more has no price.
std::optional<double> sale_price(double base, double p, bool margin) {
  // With a base of 100 and 30 percent the markup gives 130.00. The margin below gives 100 * 100 /
  // 70 = 142.86, because its 30 percent is taken from the sale price and not from the base.
  if (!margin) return trade::r2(base * (100 + p) / 100);
  if (p >= 100) return std::nullopt;
  return trade::r2(100 * base / (100 - p));
}

// A negative rate counts as 0, so the net price comes back as the gross one; 100 at 23 gives
// 123.00.
double gross(double net, double vat) {
  return trade::r2(net * (100 + (vat < 0 ? 0 : vat)) / 100);
}

std::string two_places(double v) {
  std::string t = text::str(v, 20, 2);
  return t.substr(t.find_first_not_of(' '));
}

// A "PZ." document is never quiet, whatever the setting. For the other kinds a '1' at position 15
// stops both the proposal in cenar_left and the panel in cal_show.
bool quiet_kind(Context& cx, const std::string& kind) {
  return kind != "PZ." && param(cx, 15) == '1';
}

}  // namespace

// read_calc and prc_left both take the path from here, so what one desk saves for a warehouse is
// what the next one reads for it.
std::filesystem::path calc_file(Context& cx, int warehouse) {
  return data::data_file(cx, "MAG_" + two(warehouse) + "\\CALC.MEM");
}

// A missing file is no error: the variables then keep the values they have, or fall back to 30
// percent and markup. Only the retail percentage is set here, the wholesale field is left alone.
void Desk::read_calc() {
  const std::filesystem::path f = calc_file(cx_, pole_akt_);
  std::error_code ec;
  if (std::filesystem::exists(f, ec)) cx_.vars->restore(f, vars::Restore::Additive);
  set("pole_prc", Value(trade::var_num(cx_, "cal_proc", 30)));
  // Just "N" means markup; any other cal_typ selects the margin.
  const bool markup = trade::var_text(cx_, "cal_typ", "N") == "N";
  set("ch_n", Value(markup));
  set("ch_m", Value(!markup));
  colour_percentages();
}

// Three sources are tried in order: the item's own percentage, that of its discount group, then
// the cal_ variables. A zero retail percentage means "not set" and passes on to the next source.
// CN must already stand on the item, as nothing here seeks it.
void Desk::default_percentages() {
  store::Session& s = *cx_.session;
  const double marza = trade::num(s, "CN", "marza");
  const std::string uzup = trade::txt(s, "CN", "uzup");
  // The wholesale percentage is taken from the same source as the retail one, even when it is 0.
  // The two boxes are written as opposites, which lets margin_mode read just one of them.
  auto put = [&](double p, double ph, bool markup, const std::string& source) {
    set("pole_prc", Value(p));
    set("pole_prc_h", Value(ph));
    set("ch_n", Value(markup));
    set("ch_m", Value(!markup));
    c("lab_typm").caption = source;
    colour_percentages();
  };
  if (marza != 0) return put(marza, trade::num(s, "CN", "marza_2"), true, "towar");
  // The group number sits in the third and fourth characters, so "AB07" gives 7. A text of two
  // characters or fewer gives group 0.
  const int g = uzup.size() > 2 ? static_cast<int>(text::val(uzup.substr(2, 2))) : 0;
  if (trade::is_open(s, "RAB_GR")) {
    store::AreaGuard guard(s);
    // The key is six zeros followed by the group number in 8 columns, and has to match the index
    // of RAB_GR blank for blank.
    if (trade::seek_in(s, "RAB_GR", 1, Value("000000" + text::str(g, 8))) &&
        trade::num(s, "RAB_GR", "marza_1") != 0)
      return put(trade::num(s, "RAB_GR", "marza_1"), trade::num(s, "RAB_GR", "marza_1a"), true,
                 "grupa (" + two(g) + ")");
  }
  put(trade::var_num(cx_, "cal_proc", 30), trade::var_num(cx_, "cal_proc_h", 15),
      trade::var_text(cx_, "cal_typ", "N") == "N", "");
}

// Red is only a warning: the price is still proposed where one exists. A markup of 1000 is
// accepted, while a margin of exactly 100 is already red because sale_price has no answer for it.
void Desk::colour_percentages() {
  const bool margin = margin_mode(*this);
  for (const char* n : {"pole_prc", "pole_prc_h"}) {
    const double p = num(n);
    c(n).red = margin ? (p < 0 || p >= 100) : (p < 0 || p > 1000);
  }
}

// Works out the unit cost of the stock, shows it, and proposes both sale prices from the purchase
// price entered. Other kinds of document, and those switched off by settings, leave the desk
// untouched.
void Desk::cenar_left() {
  const std::string kind = text("pole_typ");
  if (kind != "PZ." && kind != "MM+" && kind != "PW.") return;
  if (param(cx_, 42) == '1' || quiet_kind(cx_, kind)) return;
  store::Session& s = *cx_.session;
  const double k = num("pole_indeks");
  double cost = 0;
  if (trade::seek_index(s, "MG", k)) {
    const double stan = trade::num(s, "MG", "stan");
    // With stock on hand the cost is an average: stan_wz 50 over stan 4 gives 12.50. Without stock
    // the division is impossible or meaningless, so the recorded purchase price stands in.
    cost = stan > 0 ? trade::num(s, "MG", "stan_wz") / stan : trade::num(s, "MG", "cenaz");
  }
  c("cal_zak2").caption = two_places(cost) + "zł";
  double base = num("pole_cenar");
  // With this setting a cheap delivery does not pull the sale price below the cost of the stock:
  // 10.00 entered against a cost of 12.50 is calculated from 12.50.
  if (param(cx_, 35) == '1' && cost > base) base = cost;
  // The old prices must be saved before propose overwrites the entries, since display_option puts
  // pole_old back. Prices the user marked as his own are not touched.
  if (cal_licz == 1 && !flag("ch_wlasne")) {
    set("pole_old", Value(num("pole_cenas"), 2));
    set("pole_old_h", Value(num("pole_cenah"), 2));
    propose(base, false);
    propose(base, true);
  }
  if (cal_pok == 1) cal_show(1);
  changed();
}

// Fills the entry field and the panel's net and gross fields for one of the two prices. At a
// margin of 100 the panel shows 0.
void Desk::propose(double base, bool wholesale) {
  const double p = num(wholesale ? "pole_prc_h" : "pole_prc");
  const std::optional<double> price = sale_price(base, p, margin_mode(*this));
  const double shown = price.value_or(0);
  // Without a price the entry keeps the one it had.
  if (price) set(wholesale ? "pole_cenah" : "pole_cenas", Value(*price, 4));
  set(wholesale ? "pole_new_h" : "pole_new_d", Value(shown, 2));
  set(wholesale ? "pole_new_hb" : "pole_new_db", Value(gross(shown, num("pole_vat")), 2));
}

void Desk::prc_typed(bool wholesale) {
  colour_percentages();
  propose(num("pole_cenar"), wholesale);
  changed();
}

void Desk::prc_left() {
  // The variables are set first because the save below writes variables, not the fields of the
  // desk.
  trade::set_var(cx_, "cal_proc", Value(num("pole_prc")));
  trade::set_var(cx_, "cal_proc_h", Value(num("pole_prc_h")));
  trade::set_var(cx_, "cal_typ", Value(flag("ch_n") ? "N" : "M"));
  const std::filesystem::path f = calc_file(cx_, pole_akt_);
  std::error_code ec;
  // The warehouse folder may not exist yet, and the save needs it. An error goes into `ec` instead
  // of being thrown.
  std::filesystem::create_directories(f.parent_path(), ec);
  cx_.vars->save(f, vars::Selection::like("cal_*"));
  focus = "pole_ilosc";
  changed();
}

void Desk::mode_box(bool margin_box) {
  // The box clicked has its new value; the other follows, and the retail
  // percentage is turned into its equivalent under the new mode.
  const bool margin = margin_box ? flag("ch_m") : !flag("ch_n");
  set("ch_m", Value(margin));
  set("ch_n", Value(!margin));
  // The conversion keeps the sale price: a markup of 25 becomes a margin of 100 * 25 / 125 = 20,
  // and that margin turns back into 100 * 20 / 80 = 25. A margin of 100 matches no markup, so the
  // number is left as it is.
  const double p = num("pole_prc");
  // Kept unrounded, so switching back gives the percentage it came from.
  if (margin)
    set("pole_prc", Value(100 * p / (100 + p), 1));
  else if (p != 100)
    set("pole_prc", Value(100 * p / (100 - p), 1));
  colour_percentages();
  changed();
}

// The three boxes behave as one choice. Clearing box 1 ticks box 3, clearing box 2 or 3 ticks box
// 1, so one of them stays ticked.
void Desk::display_option(int n) {
  const std::string name = "ch" + std::to_string(n);
  const bool ticked = flag(name);
  int on = n;  // the option left ticked
  if (!ticked) on = n == 1 ? 3 : 1;
  for (int i = 1; i <= 3; ++i) set("ch" + std::to_string(i), Value(i == on));
  // Option 1 calculates and shows the panel, 2 does neither, 3 calculates without the panel.
  // cenar_left reads both numbers.
  cal_licz = on == 2 ? 0 : 1;
  cal_pok = on == 1 ? 1 : 0;
  // Switching the calculation off brings back the retail price cenar_left saved before its
  // proposal.
  if (on == 2 && ticked) set("pole_cenas", Value(num("pole_old"), 4));
  changed();
}

void Desk::cal_show(int v) {
  if (flag("ch_wlasne") || quiet_kind(cx_, text("pole_typ"))) return;
  cal_panel = v == 1;
  changed();
}

void Desk::close_cal_panel() {
  if (!cal_panel) return;
  cal_panel = false;
  focus = "pole_cenas";
  changed();
}

// The first Escape closes an open panel and returns to the price; only with the panel closed does
// the key move on to bt_ind.
void Desk::key_escape() {
  if (cal_panel) return close_cal_panel();
  focus = "bt_ind";
}

// Copies every line of the document into the cursor DEFC, joined with what CN, MG and DEW know of
// the item, and then starts def_cen. The kind, the document and its line count are checked first,
// so a refusal leaves an existing DEFC alone.
void Desk::cennik() {
  const std::string kind = text("pole_typ");
  if (kind != "PZ." && kind != "PW." && kind != "MM+")
    return tell(
        "Możliwość kalkulacji cen sprzedaży jest dostępna tylko dla dokumentów "
        "przychodowych...",
        "Nic z tego...", 4);
  store::Session& s = *cx_.session;
  store::WorkArea* dok = s.area("DOK");
  if (!dok || station() == 0)
    return tell("Brak dokumentu do przeprowadzenia kalkulacji...", "Nic z tego...", 4);
  if (s.reccount("DOK") == 0)
    return tell("Ten dokument jest pusty, wprowadź najpierw jakieś pozycje...", "Nic z tego...", 4);
  {
    store::AreaGuard guard(s);
    // A DEFC left from an earlier run is closed first, to free the name for the new cursor.
    if (store::WorkArea* old = s.area("DEFC")) s.close(old->number);
    s.select(0);
    const store::Structure f = {
        {"INDEKS", 'N', 8, 0},     {"FLAGA", 'C', 1, 0},      {"KOD_PROD", 'C', 20, 0},
        {"NAZWA", 'C', 50, 0},     {"NAZWA_BRD", 'C', 50, 0}, {"JEDN_MIARY", 'C', 6, 0},
        {"CENAZ", 'N', 12, 2},     {"CENAS", 'N', 12, 2},     {"CENA_SP", 'N', 12, 2},
        {"MARZA", 'N', 10, 1},     {"CENA_PLN", 'N', 12, 2},  {"CENA_DEW", 'N', 12, 2},
        {"WALUTA_DEW", 'C', 3, 0}, {"TARYFA", 'C', 12, 0},    {"VAT", 'N', 2, 0},
        {"KURS", 'N', 12, 4},      {"DEW", 'C', 1, 0},        {"MARZA2", 'N', 10, 1}};
    if (!s.create_cursor("DEFC", f)) return;
    const bool price_list = trade::var_text(cx_, "wal_cennik") == "T";
    const bool home_first = trade::var_text(cx_, "std_ncend") == "T";
    std::optional<shell::lib::RecordGuard> back(std::in_place, s, "DOK");
    s.scan(*dok, [&] {
      const double ind = trade::num(s, "DOK", "indeks");
      const double cz = trade::num(s, "DOK", "cenaz");
      const double cs = trade::num(s, "DOK", "cenas");
      // The seeks come before any field of these tables is read. An item missing from one of them
      // still gets its row, with blanks and zeros for that table's fields.
      const bool cn = trade::seek_index(s, "CN", ind);
      const bool mg = trade::seek_index(s, "MG", ind);
      const bool dew = trade::is_open(s, "DEW") && trade::seek_index(s, "DEW", ind);
      const std::string uzup = cn ? trade::txt(s, "CN", "uzup") : std::string();
      const std::string wal_r = dew ? trade::txt(s, "DEW", "waluta_r") : std::string();
      const std::string wal = wal_r.find_first_not_of(' ') != std::string::npos ? wal_r
                              : dew ? trade::txt(s, "DEW", "waluta")
                                    : std::string();
      const double mg_cenas = mg ? trade::num(s, "MG", "cenas") : 0;
      // The DEW price applies only when the price list is in use. With home_first set it also
      // needs an MG price of 0: an item priced at 50 there gets "N".
      const bool in_force = dew && price_list && (!home_first || mg_cenas == 0);
      auto cn_txt = [&](const char* f) { return cn ? trade::txt(s, "CN", f) : std::string(); };
      s.append_blank("DEFC");
      // marza is a share of the sale price, whatever mode the desk is in: bought at 80 and sold at
      // 100 gives 20.0. A sale price of 0 gives 0 instead of a division by zero.
      s.replace("DEFC", {{"indeks", Value(ind, 0)},
                         {"flaga", Value(uzup.size() > 1 ? uzup.substr(1, 1) : std::string())},
                         {"kod_prod", Value(cn_txt("kod_prod"))},
                         {"nazwa", Value(cn_txt("nazwa"))},
                         {"nazwa_brd", Value(cn_txt("nazwa_brd"))},
                         {"jedn_miary", Value(cn_txt("jedn_miary"))},
                         {"cenaz", Value(cz, 2)},
                         {"cenas", Value(cs, 2)},
                         {"cena_sp", Value(0.0, 2)},
                         {"marza", Value(cs != 0 ? (cs - cz) / cs * 100 : 0.0, 1)},
                         {"cena_pln", Value(mg_cenas, 2)},
                         {"cena_dew", Value(dew ? trade::num(s, "DEW", "cenar") : 0.0, 2)},
                         {"waluta_dew", Value(wal)},
                         {"taryfa", Value(dew ? trade::txt(s, "DEW", "taryfa") : std::string())},
                         {"vat", Value(cn ? trade::num(s, "CN", "vat") : 0.0, 0)},
                         {"kurs", Value(trade::ask_krs(cx_, wal, cx_.clock().today()), 4)},
                         {"dew", Value(in_force ? "T" : "N")},
                         {"marza2", Value(0.0, 1)}});
      return true;
    });
    // The place in DOK is given back first, then the selected work area as the block ends.
    back.reset();
  }
  run_named("def_cen", {Value(trade::var_flag(cx_, "mm_rejestr") ? "N" : "T")});
  changed();
}

}  // namespace qel::stock
