/*
 * Keeps the controls of the stock document window as plain data, a value, a caption and state
 * flags under each name, apart from any widget. The constructor fills the table through
 * declare_controls, and the routines then read and change controls by name. find_control makes a
 * control for a name it has not met and remembers where it found it, while the typed readers give
 * an empty result when the value has another type. Beside the table stand the document kinds, the
 * variables shared with the rest of the program, and the ways to the timer, the dialogs and named
 * routines.
 */
#include "stock/window/desk.h"

#include <cstdio>
#include <utility>

#include "platform/core/registry.h"
#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/bound_vars.h"
#include "shell/lib/not_built.h"
#include "stock/document/line_totals.h"
#include "trade/documents/header_sets.h"
#include "trade/trade_env.h"

namespace qel::stock {

namespace {

// The list a name stands in fixes the type of its starting value, and the readers depend on that
// type: a field listed here gives its text through text(), but 0 through num().
const char* const kTexts[] = {"pole_typ",     "pole_odb1",    "pole_odb2",     "pole_odb3",
                              "pole_odb4",    "pole_nip",     "pole_dok",      "pole_uwagi",
                              "pole_system",  "pole_vin",     "pole_kom",      "pole_nrj",
                              "pole_op",      "pole_waluta",  "pole_tab",      "pole_tab2",
                              "pole_nazwa_1", "pole_nazwa_2", "pole_kod_prod", "pole_jedn_miary",
                              "pole_pkwiu",   "pole_taryfa",  "pole_lok",      "pole_lok_r",
                              "pole_ser",     "pole_knot",    "pole_usluga",   "pole_kod"};
const char* const kNumbers[] = {
    "pole_ktr",   "pole_mag",   "pole_brutto", "pole_pozycja", "pole_rktr",   "pole_nr",
    "pole_rr",    "pole_kurs",  "pole_kurs2",  "pole_koszt2",  "pole_koszt1", "pole_indeks",
    "pole_vat",   "pole_ilosc", "pole_cenar",  "pole_cenar2",  "pole_cenas",  "pole_cenah",
    "pole_cenat", "pole_rab",   "pole_stan",   "pole_stan_dp", "pole_waga",   "pole_knot_nr",
    "pole_lp",    "pole_n",     "pole_v",      "brutto_dew",   "pole_prc",    "pole_prc_h",
    "pole_old",   "pole_old_h", "pole_new_d",  "pole_new_h",   "pole_new_db", "pole_new_hb"};
// These start as an empty Date, which is also what date() returns for a value of another type.
const char* const kDates[] = {"pole_data",  "pole_datas", "pole_termin", "pole_tabd",
                              "pole_tabd2", "pole_gwar",  "pole_knot_dt"};
const char* const kBoxes[] = {"ch_dnf", "ch_prod", "ch_wlasne", "ch_salon", "ch_koszt",
                              "ch_n",   "ch_m",    "ch1",       "ch2",      "ch3"};
const char* const kLabels[] = {
    "lab_typ", "lab_nr_fak",   "lab_ktr",       "lab_dst",    "lab_forma", "lab_mies", "lab_uw",
    "lab_vin", "lab_mm",       "lab1",          "lab2",       "lab3",      "lab5",     "lab_stn",
    "lab_lok", "lab_razem_il", "lab_razem_war", "lab_brutto", "lab_vat",   "lab_dew",  "lab_info",
    "lab_bd",  "lab_kd",       "lab_kp",        "lab_koszt",  "lab_typm",  "cal_zak2"};
const char* const kButtons[] = {
    "bt_pz",    "bt_pzk",     "bt_pw",      "bt_pwk",    "bt_rw",     "bt_rwk",    "bt_dw",
    "bt_dwk",   "bt_mmp",     "bt_mmm",     "bt_mmk",    "bt_zl",     "bt_p",      "bt_g",
    "bt_k",     "bt7",        "bt14",       "bt21",      "bt30",      "bt45",      "bt60",
    "bts_o",    "bt_new_dok", "bt_rej_dok", "bt_rej2",   "bt_dr_dok", "bt_logout", "bt_end",
    "bt_read",  "bt_buf_dok", "bt_esc",     "bt_zb",     "bt_zg",     "Command1",  "Command5",
    "bt_zam",   "bt_ind",     "bt_dopisz",  "bt_popraw", "bt_usun",   "bt_nowa",   "bm1",
    "bm2",      "bm3",        "bm4",        "bm5",       "bm6",       "bt_tr",     "bt_cen",
    "Command6", "Command3",   "bt_w1",      "bt_w2",     "Command2"};

// Captions a German-speaking user sees when the window opens; the kind
// refresh writes some of them back in Polish later.
const std::pair<const char*, const char*> kGerman[] = {
    {"Label3", "Datum"},        {"lab1", "Code/Stadt"},
    {"lab2", "Strasse"},        {"lab4", "Basis"},
    {"lab5", "Zahl.termin"},    {"l_pole_ilosc", "Menge"},
    {"l_pole_cenas", "Preis"},  {"l_pole_cenar", "Preis"},
    {"l_pole_vat", "MwSt"},     {"l_pole_stan_dp", "Best.disp."},
    {"l_pole_stan", "Bestand"}, {"Label6", "Bezeichnung"},
    {"Label5", "Indeks"},       {"bt_new_dok", "Erstellen"},
    {"bt_rej_dok", "Erfassen"}, {"bt_dr_dok", "Ausdruck"},
    {"bt_read", "aus Datei"},   {"bt_buf_dok", "aus Puffer"}};

}  // namespace

// Pads to two digits: 7 gives "07", while 123 stays "123". The buffer has room for any 32-bit int
// with its sign.
std::string two(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%02d", n);
  return b;
}

// Each code has exactly three characters, a dot filling up the short ones, which is the length
// reserving_kind insists on. The list is built at the first call and shared by reference
// afterwards.
const std::vector<std::string>& kinds() {
  static const std::vector<std::string> k = {"PZ.", "PZK", "PW.", "PWK", "RW.", "RWK",
                                             "DW.", "DWK", "MM+", "MM-", "MM.", "ZL."};
  return k;
}

// The list holds three-character codes with one separator between them, so the search moves in
// steps of 4 and cannot match across a separator. With the default text "MM-" is found at position
// 4 and "PZ." nowhere. A list set in lista_kor_dp must keep this layout, or the later codes are
// read out of step.
bool reserving_kind(Context& cx, const std::string& kind) {
  std::string list = trade::var_text(cx, "lista_kor_dp", "RW.|MM-|MM.|DW.|GW.|PZK|PWK");
  if (kind.size() != 3) return false;
  // The last code needs no separator after it: the default text is 27 characters long, and its
  // seventh code starts at 24 and ends exactly there.
  for (size_t at = 0; at + 3 <= list.size(); at += 4)
    if (list.compare(at, 3, kind) == 0) return true;
  return false;
}

Desk::Desk(Context& cx) : cx_(cx), line_totals_(std::make_unique<LineTotals>()) {
  declare_controls();
}

// The header is flushed first, while the controls still exist. A timer left running could fire
// after the desk is gone; an info_timer_ of 0 means there is none to stop.
Desk::~Desk() {
  flush_header();
  if (info_timer_) cx_.clock().stop_timer(info_timer_);
}

// Translates this one caption and only for "DE"; any other text comes back unchanged, so callers
// can pass whatever caption they are about to set.
std::string read_caption(Context& cx, const std::string& polish) {
  const bool de = trade::var_text(cx, "glob_lang") == "DE";
  return de && polish == "Czytaj z pliku" ? std::string("aus Datei") : polish;
}

// Order matters here: first a typed starting value for the listed names, then the defaults that
// differ and the Polish captions, and last the German captions over them.
void Desk::declare_controls() {
  for (const char* n : kTexts) controls_[n].value = Value(std::string());
  for (const char* n : kNumbers) controls_[n].value = Value(0.0);
  for (const char* n : kDates) controls_[n].value = Value(Date());
  for (const char* n : kBoxes) controls_[n].value = Value(false);
  for (const char* n : kLabels) controls_[n].value = Value(std::string());
  for (const char* n : kButtons) controls_[n].value = Value(std::string());
  // Each rate suffix gets a net field and a label: a suffix "8" would make pole_n8 and lab_8 with
  // the caption "8%". "zw" and "np" are not percentages and stand without the sign.
  for (const auto& k : trade::kRateSuffixes) {
    const std::string key(k);
    controls_["pole_n" + key].value = Value(0.0);
    controls_["lab_" + key].caption = key == "zw" || key == "np" ? key : key + "%";
  }
  // The tax fields exist for the taxed rates only, so there are fewer pole_v fields than the
  // suffix list would suggest.
  for (int r : trade::kTaxedRates) controls_["pole_v" + std::to_string(r)].value = Value(0.0);
  // PLN goes with a rate of 1. The 0 given to the other numbers would wipe out any amount
  // multiplied by the rate.
  c("pole_waluta").value = Value(std::string("PLN"));
  c("pole_kurs").value = Value(1.0);
  c("pole_kurs2").value = Value(1.0);
  c("pole_system").value = Value(std::string("QEL"));
  c("pole_usluga").value = Value(std::string("N"));
  c("lab_mm").caption = "Przesunięcie do magazynu: ";
  c("lab_uw").caption = "Uwagi:";
  c("bt_end").caption = "Rezygnacja";
  c("bt_logout").caption = "Wyloguj stanowisko";
  c("Command1").caption = "opcje";
  c("Command5").caption = "<>";
  c("bt_zb").caption = "Zlecenia bieżące";
  c("bt_zg").caption = "Zlecenia główne";
  c("bt_rej_dok").caption = "Rejestracja";
  c("bt_rej2").caption = "jest ok, rejestruj";
  c("bt_dr_dok").caption = "Wydruk";
  c("bt_new_dok").caption = "Przygotowanie";
  c("bt_esc").caption = "rezygnacja";
  c("bt_buf_dok").caption = "Czytaj z bufora";
  c("bt_dopisz").caption = "dopisz";
  c("bt_popraw").caption = "zapisz poprawki";
  c("bt_usun").caption = "usuń pozycję";
  c("bt_nowa").caption = "nowa";
  c("bt_ind").caption = "?";
  c("bts_o").caption = "?";
  c("bt_tr").caption = "?";
  c("bt_cen").caption = "?";
  enable({"bt_tr", "bt_cen", "bt_w1", "bt_w2"}, false);
  // A line is added only after its quantity or price was reached.
  c("bt_dopisz").enabled = false;
  c("Command6").caption = "Grupy narzutów";
  c("Command3").caption = "Tabela kursów";
  // Read once, when the desk is made; a later change of std_wal_1 or std_wal_2 does not reach
  // these captions by itself.
  c("bt_w1").caption = trade::var_text(cx_, "std_wal_1", "EUR");
  c("bt_w2").caption = trade::var_text(cx_, "std_wal_2", "USD");
  c("lab_kp").caption = "PLN";
  c("lab_koszt").caption = "Koszty dodat.netto:";
  c("lab_info").caption =
      "przy niezdefiniowanej dacie faktury źródłowej pobierany kurs nie musi być poprawny";
  c("lab_info").visible = false;
  c("ch_koszt").caption = "dodaj do cen jednostk.";
  c("ch_koszt").read_only = true;
  c("ch_koszt").visible = false;
  // The sale-price panel, hidden until a proposal shows it.
  c("pole_prc").value = Value(30.0);
  c("pole_prc_h").value = Value(30.0);
  // Of the panel's boxes ch_n and ch1 start ticked; ch_m, ch2 and ch3 keep the false set from
  // kBoxes.
  c("ch_n").value = Value(true);
  c("ch_n").caption = "dodanie narzutu w wysokości:";
  c("ch_m").caption = "uwzględnienie marży w wysokości";
  c("lab_typm").caption = "typ marży";
  c("cal_zak2").caption = "0.00zł";
  c("ch1").value = Value(true);
  c("ch1").caption = "pokazuj ten ekran przy każdej wprowadzanej pozycji";
  c("ch2").caption = "nie pokazuj więcej (w tym dokumencie) i nic nie licz";
  c("ch3").caption = "nie pokazuj więcej tego ekranu ale licz jak poniżej";
  set_read_only(
      {"pole_old", "pole_old_h", "pole_new_d", "pole_new_h", "pole_new_db", "pole_new_hb"}, true);
  c("Command2").caption = "cennik";
  // The two arrays are matched by position, so a kind added to one needs its partner at the same
  // place in the other, and the loop's 12 has to follow. The captions are not kind codes: the
  // button shows "PZ" where kinds() has "PZ.".
  const char* kind_captions[] = {"PZ", "PZK", "PW",  "PWK", "RW",  "RWK",
                                 "DW", "DWK", "MM+", "MM-", "MM.", "ZL"};
  const char* kind_buttons[] = {"bt_pz", "bt_pzk", "bt_pw",  "bt_pwk", "bt_rw",  "bt_rwk",
                                "bt_dw", "bt_dwk", "bt_mmp", "bt_mmm", "bt_mmk", "bt_zl"};
  for (int i = 0; i < 12; ++i) c(kind_buttons[i]).caption = kind_captions[i];
  for (int d : {7, 14, 21, 30, 45, 60}) c("bt" + std::to_string(d)).caption = std::to_string(d);
  c("bt_p").caption = "P";
  c("bt_g").caption = "G";
  c("bt_k").caption = "K";
  for (int i = 1; i <= 6; ++i) c("bm" + std::to_string(i)).caption = "00";
  // Hidden fields: values the routines keep, never shown.
  for (const char* n : {"pole_typ",   "pole_pozycja", "pole_system",  "pole_vin",    "pole_kom",
                        "pole_nrj",   "pole_rktr",    "pole_nr",      "pole_rr",     "pole_op",
                        "pole_kurs2", "pole_cenar2",  "pole_cenah",   "pole_usluga", "pole_waga",
                        "pole_kod",   "pole_knot_nr", "pole_knot_dt", "pole_lp",     "pole_tab",
                        "pole_tab2",  "pole_tabd",    "pole_tabd2",   "pole_lok_r",  "pole_gwar"})
    c(n).visible = false;
  c("pole_knot").visible = false;
  // bt_knot and Command8 stand in none of the name lists; naming them here is what creates them.
  c("bt_knot").caption = "?";
  c("Command8").caption = "?";
  show({"l_pole_knot", "bt_knot"}, false);
  c("bt_rej2").enabled = false;
  // Page buttons are numbered from 1 while the arrays start at 0, so the first one shows "01".
  for (int i = 0; i < kPageButtons; ++i) {
    button_caption[i] = two(i + 1);
    button_colour[i] = kGrey;
  }
  if (trade::var_text(cx_, "glob_lang") == "DE")
    for (const auto& [name, caption] : kGerman) c(name).caption = caption;
}

// Looks a name up in control_at_ and, when it is not there, creates the control in controls_
// first. It therefore never fails: a misspelt name quietly gives a new, empty control.
Control& Desk::find_control(std::string_view name) {
  auto it = control_at_.find(name);
  if (it == control_at_.end()) {
    const auto made = controls_.try_emplace(std::string(name)).first;
    // The entry takes its name from the key stored in controls_, not from the caller's view, which
    // may point into a temporary such as "pole_v" + a number. The pointer to the control relies on
    // entries of controls_ staying in place.
    it = control_at_.emplace(made->first, &made->second).first;
  }
  // The newest name takes the first way, the one there moves to the next.
  NameMemo* ways = &name_memo_[memo_set(name.data()) * kMemoWays];
  // Runs from the last way down so that no entry is overwritten before it is copied: a, b, c, d
  // would become a, a, b, c, and the new entry then replaces the first. The oldest one drops out.
  for (size_t w = kMemoWays - 1; w > 0; --w) ways[w] = ways[w - 1];
  ways[0] = {name.data(), &it->first, it->second};
  return *it->second;
}

// A value of another type reads as 0 instead of raising an error, so a 0 here does not prove that
// the field holds a number.
double Desk::num(std::string_view name) {
  const Value& v = c(name).value;
  return v.is_number() ? v.number() : 0;
}

std::string Desk::text(std::string_view name) {
  const Value& v = c(name).value;
  return v.is_text() ? v.text() : std::string();
}

Date Desk::date(std::string_view name) {
  const Value& v = c(name).value;
  return v.is_date() ? v.date() : Date();
}

// Takes a logical value only; a text "T" is false here, unlike in registered().
bool Desk::flag(std::string_view name) {
  const Value& v = c(name).value;
  return v.is_logical() && v.logical();
}

// Like show and set_read_only, this changes one flag and leaves value and caption alone. A name
// not met before gets a control of its own.
void Desk::enable(std::initializer_list<const char*> names, bool on) {
  for (const char* n : names) c(n).enabled = on;
}

void Desk::show(std::initializer_list<const char*> names, bool on) {
  for (const char* n : names) c(n).visible = on;
}

void Desk::set_read_only(std::initializer_list<const char*> names, bool on) {
  for (const char* n : names) c(n).read_only = on;
}

// The code is turned into text of width 6 because index 1 is searched by text, not by number.
bool seek_code(store::Session& s, std::string_view alias, double code) {
  return trade::seek_in(s, alias, 1, Value(text::str(code, 6)));
}

// Made at the first use and kept, even though the method is const. Callers ask by position,
// through constants such as kStation and kRejestr, so the order of these names must agree with
// those constants.
vars::BoundVars& Desk::state_vars() const {
  if (!state_vars_)
    state_vars_ = std::make_unique<vars::BoundVars>(
        std::vector<std::string>{"mm_rejestr", "akt_stan_m", "glob_vat_A", "mm_nyf", "mm_fix"});
  return *state_vars_;
}

int Desk::station() const {
  return static_cast<int>(state_vars().num(cx_, kStation));
}

// As var_flag reads it: true, or the text "T" or "1".
bool Desk::registered() const {
  // An unset variable counts as not registered, and so does a number, even 1.
  const Value* v = state_vars().get(cx_, kRejestr);
  if (!v) return false;
  if (v->is_logical()) return v->logical();
  return v->is_text() && (v->text() == "T" || v->text() == "1");
}

// The interval is kept even when nobody listens on on_timer yet.
void Desk::set_timer(int ms) {
  timer_ms_ = ms;
  if (on_timer) on_timer(ms);
}

void Desk::tell(const std::string& text, const std::string& title, int seconds) {
  if (cx_.dialogs) cx_.dialogs->tell(text, title, seconds);
}

// Without dialogs the answer is no, so a step that needs the user's consent is not taken; tell
// simply drops its message in that case.
bool Desk::ask(const std::string& text, const std::string& title) {
  return cx_.dialogs && cx_.dialogs->ask_yes_no(text, title);
}

Value Desk::run_named(const std::string& name, std::vector<Value> args) {
  return shell::lib::run_or_tell(cx_, name, std::move(args));
}

}  // namespace qel::stock
