// Line entry: the checks of "dopisz" by kind, the line written into DOK,
// what entering, correcting and deleting a line does to the stock card
// (sale prices of receipts, available stock of the reserving kinds), and
// the totals under the grid with the document's VAT summary.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/vars/bound_vars.h"
#include "platform/vars/value_changes.h"
#include "stock/document/line_totals.h"
#include "stock/window/desk.h"
#include "trade/documents/header_sets.h"
#include "trade/documents/vat.h"
#include "trade/trade_env.h"

namespace qel::stock {

using trade::num;
using trade::txt;

namespace {

// Takes a stock document's lines from the entry fields into DOK and keeps the stock card MG in
// step. bt_dopisz checks and appends a line; grid_click brings one back into the fields, from
// where bt_popraw rewrites it or bt_usun deletes it. Reserving kinds move stan_dp by the quantity,
// and receipts write sale prices that are remembered first, so that deleting the item's last line
// can put them back. These buttons end in totals, which recounts the lines, shows the sums and
// passes on to the header save. Controls are bound once as lists and addressed by position, so
// lists and enums must change together.
const char* const kKindButtons[] = {"bt_pz", "bt_pzk", "bt_pw",  "bt_pwk", "bt_rw",  "bt_rwk",
                                    "bt_dw", "bt_dwk", "bt_mmp", "bt_mmm", "bt_mmk", "bt_zl"};

const char* const kLineButtons[] = {"bt_dopisz", "bt_nowa", "bt_usun", "bt_popraw"};

// An empty currency counts as the home one, as do both codes PLN and ZLP.
bool foreign(const std::string& wal) {
  return !wal.empty() && wal != "PLN" && wal != "ZLP";
}

// The kinds that write sale prices to the card. The corrections PZK and PWK are left out, so they
// never change a price.
bool receipt_kind(std::string_view k) {
  return k == "PZ." || k == "PW." || k == "MM+";
}

// stan_dp of the current MG card moved by `delta`, read again under its lock.
void move_available(store::Session& s, double delta) {
  // The card is read again under the lock because another station may have changed stan_dp since
  // it was found; adding to the old copy would lose that change. Without the lock nothing is
  // written.
  trade::RecordLock lock(s, "MG");
  if (!lock.held()) return;
  s.refresh_record("MG");
  s.replace("MG", {{"stan_dp", Value(trade::r3(trade::num(s, "MG", "stan_dp") + delta), 3)}});
}

// A text set in place; an empty one, most of a line's, without a copy.
void put_text(Value& v, std::string_view t) {
  if (t.empty())
    v.text_room();
  else
    v.set_text(t);
}

}  // namespace

// Returns the slots for a new record's values, in the order of `names`, for the caller to fill
// before append_line. Field positions are looked up again only when the table was reopened or the
// list differs. The slots keep the values of the line before, so the caller has to set every one
// of them.
std::vector<std::pair<int, Value>>& Desk::line_values(const char* alias, AppendFields& known,
                                                      std::span<const char* const> names) {
  store::WorkArea* wa = cx_.session->area(alias);
  known.wa = wa;
  // The caller's names are kept where they are: the same list is the same
  // pointers.
  const bool same = wa && known.opening == wa->opening &&
                    std::equal(names.begin(), names.end(), known.names.begin(), known.names.end());
  if (!same) {
    known.opening = wa ? wa->opening : 0;
    known.names.assign(names.begin(), names.end());
    known.at.clear();
    // A missing name is kept as -1, not dropped, so that the slots still match the caller's order;
    // append_line then takes its slower way.
    for (const char* name : names) known.at.push_back(wa ? wa->table->field_index(name) : -1);
    known.assign.resize(names.size());
    for (size_t i = 0; i < names.size(); ++i) known.assign[i].first = known.at[i];
  }
  return known.assign;
}

bool Desk::append_line(const char* alias, AppendFields& known) {
  store::Session& s = *cx_.session;
  // The area pointer serves one append: it is taken out here, and line_values has to set it anew
  // before the next.
  store::WorkArea* wa = std::exchange(known.wa, nullptr);
  // A name the table lacks is reported as REPLACE reports it.
  if (!wa || wa->opening != known.opening ||
      std::find(known.at.begin(), known.at.end(), -1) != known.at.end()) {
    // The slow way by field names: a blank record, then a replace. The values are moved out of the
    // slots, which the next line fills again anyway.
    trade::Fields fields;
    for (size_t i = 0; i < known.names.size(); ++i)
      fields.push_back({known.names[i], std::move(known.assign[i].second)});
    return s.append_blank(alias) && s.replace(alias, fields);
  }
  // The record made whole goes out in one write, its tags keyed once.
  return store::append_values(s, *wa, known.assign);
}

// Empties the entry fields for the next line. keep_location leaves both location fields, so that
// after a deletion or "new" the next item can go to the same place.
void Desk::clear_line_fields(bool keep_location) {
  static const char* const kFields[] = {
      "pole_indeks", "pole_nazwa_1", "pole_nazwa_2", "pole_kod_prod", "pole_jedn_miary",
      "pole_pkwiu",  "pole_ser",     "pole_taryfa",  "pole_lok",      "pole_lok_r",
      "lab_lok",     "pole_gwar",    "pole_ilosc",   "pole_cenat",    "pole_cenar",
      "pole_cenar2", "pole_cenas",   "pole_stan",    "pole_stan_dp",  "pole_vat"};
  // Positions in kFields, counted in runs: seven texts from 1 to 7, the locations at 8 and 9,
  // seven numbers from 12 to 18 and the rate at 19. A name added to a run must lengthen it here
  // too.
  enum : size_t {
    cIndeks,
    cTexts,
    cLok = cTexts + 7,
    cLokR,
    cLabLok,
    cGwar,
    cNumbers,
    cVat = cNumbers + 7
  };
  const Bound& f = bind(cleared_controls_, kFields);
  f[cIndeks].value = Value(0.0);
  // Each text made empty in the room it has.
  for (size_t i = cTexts; i < cLok; ++i) f[i].value.text_room();
  if (!keep_location) {
    f[cLok].value.text_room();
    f[cLokR].value.text_room();
  }
  f[cLabLok].caption.clear();
  f[cGwar].value = Value(Date());
  for (size_t i = cNumbers; i < cVat; ++i) f[i].value.set_number(0.0);
  // The rate is not zeroed with the other numbers but taken from its variable, so a new line
  // starts with a usable one.
  f[cVat].value = Value(state_vars().num(cx_, kVatA, 23), 0);
}

// A new index makes the item shown so far invalid, so its data goes, the service mark falls back
// to N, and quantity and prices are locked. index_left then hands the finished index to pok_tow.
void Desk::index_typed() {
  clear_line_fields();
  set("pole_usluga", Value("N"));
  set_read_only({"pole_ilosc", "pole_cenar", "pole_cenas"}, true);
  c("bt_cen").enabled = false;
}

void Desk::index_left() {
  pok_tow(num("pole_indeks"));
}

// Adds the line in the fields to the document. The checks run from the kind's own rules to the
// general ones, and the first to fail tells why and ends the entry before DOK is touched. After
// them come the DOK record, the card's location and prices, the available stock, and last the
// totals and the cleared fields.
void Desk::bt_dopisz() {
  // The line's controls, found once.
  static const char* const kIn[] = {
      "pole_typ",        "pole_indeks",  "pole_ilosc",   "pole_cenar",   "pole_usluga",
      "pole_stan",       "pole_stan_dp", "ch_prod",      "ch_wlasne",    "pole_waluta",
      "pole_lok",        "pole_lok_r",   "pole_cenar2",  "pole_nazwa_1", "pole_kod_prod",
      "pole_jedn_miary", "pole_cenas",   "pole_cenat",   "pole_vat",     "pole_ser",
      "pole_gwar",       "pole_knot_nr", "pole_knot_dt", "pole_knot",    "pole_waga",
      "pole_kod",        "pole_taryfa",  "pole_cenah",   "bt_zam",       "bt_dr_dok"};
  // Positions in kIn, one for one and in the same order; a control added to one list must be added
  // at the same place in the other.
  enum : size_t {
    iTyp,
    iIndeks,
    iIlosc,
    iCenar,
    iUsluga,
    iStan,
    iStanDp,
    iProd,
    iWlasne,
    iWaluta,
    iLok,
    iLokR,
    iCenar2,
    iNazwa1,
    iKodProd,
    iJednMiary,
    iCenas,
    iCenat,
    iVat,
    iSer,
    iGwar,
    iKnotNr,
    iKnotDt,
    iKnot,
    iWaga,
    iKod,
    iTaryfa,
    iCenah,
    iZam,
    iDrDok
  };
  const Bound& in = bind(line_controls_, kIn);
  cal_show(0);
  close_price_history();
  for (Control* b : bind(line_buttons_, kLineButtons).at) b->enabled = false;
  store::Session& s = *cx_.session;
  const std::string kind = in.text(iTyp);
  const std::string_view k = kind;  // compared with the kinds without a call each
  const double ind = in.num(iIndeks);
  // Rounded to the three decimals the line stores, so the checks and the stock move use the same
  // quantity that is written.
  double il = trade::r3(in.num(iIlosc));
  const double cz = in.num(iCenar);
  const bool service = in.text(iUsluga) == "T";
  const bool goods = !service;
  // Counted only for the kinds that take one line, not walked per line.
  auto lines = [&] {
    double n = 0;
    if (store::WorkArea* dok = s.area(kDokArea)) s.scan(*dok, [&] { return ++n, true; });
    return n;
  };
  // Goods may lie in stock and yet be reserved, so the smaller figure binds: with stan 10 and
  // stan_dp 7, an issue of 8 is refused.
  const double least = std::min(in.num(iStan), in.num(iStanDp));
  // An empty `field` leaves the focus where it is. The result is void, which lets the checks below
  // write `return refuse(...)`.
  auto refuse = [&](const char* msg, const char* field, const char* title = "Przykro mi...") {
    tell(msg, title);
    if (*field) focus = field;
    changed();
  };
  const bool production = (k == "PW." || k == "PWK") && in.flag(iProd);
  if (production && lines() > 0)
    return refuse("'PW' typu 'produkcja' pozwalają na przyjęcie tylko jednego produktu...",
                  "pole_indeks");
  if (production) {
    // Both marks are needed: Z for a set and P for its type. An index missing from CN fails as
    // well.
    const bool kit = trade::seek_index(s, "CN", ind) && trade::txt(s, "CN", "zestaw") == "Z" &&
                     trade::txt(s, "CN", "typ_zest") == "P";
    if (!kit)
      return refuse("'PW' typu 'produkcja' pozwala przyjmować jedynie towary typu 'zestaw-P'...",
                    "pole_indeks");
  }
  const bool asset = k == "PZ." && in.flag(iWlasne);
  // Cleared on each entry and set to "T" further down for a fixed asset, so the mark of an earlier
  // line does not stay on.
  own_set(state_vars(), kNyf, Value(std::string()));
  if (asset) {
    if (lines() > 0)
      return refuse("'PZ' typu 'środek trwały' pozwala na przyjęcie tylko jednego towaru...",
                    "pole_indeks");
    // A new asset gets its card here already, so that the stock test below reads its own card and
    // the later search finds one. Index 0 gets no card and is refused further down.
    if (!trade::seek_index(s, "MG", ind) && ind != 0) {
      s.append_blank("MG");
      s.replace("MG", {{"indeks", Value(ind, 0)}});
    }
    if (ind != 0 && trade::num(s, "MG", "stan") > 0)
      return refuse("Nie można kupić dwukrotnie tego samego środka trwałego...", "pole_indeks");
    // An asset is bought as one piece, whatever was typed; the field is set too, so that the
    // window agrees with the line.
    il = 1;
    in[iIlosc].value = Value(1.0);
    own_set(state_vars(), kNyf, Value("T"));
  } else if (k == "PZ.") {
    // An ordinary purchase line hides the asset box, so the document cannot be turned into an
    // asset purchase halfway.
    in[iWlasne].visible = false;
  }
  if (k != "PZ." && k != "PZK" && service)
    return refuse("Indeksy typu 'USŁUGA' nie podlegają operacjom magazynowym innym niż zakup...",
                  "pole_indeks");
  if (k != "ZL." && il == 0) return refuse("Zdefiniuj ilosc jednostek...", "pole_ilosc");
  // The eighth character of std_param, when it is '1', lets internal receipts and their
  // corrections in at price zero. The parameter is read for these two kinds alone.
  const bool pw_free = (k == "PW." || k == "PWK") && [&] {
    const std::string p = trade::var_text(cx_, "std_param");
    return p.size() >= 8 && p[7] == '1';
  }();
  if (k != "ZL." && !pw_free && cz == 0)
    return refuse("Zdefiniuj cenę jednostkową...", "pole_cenar");
  // Corrections carry the minus sign themselves, and the stock moves below count on it. PZK is not
  // held to this rule and may also raise a quantity.
  if ((k == "PWK" || k == "RWK" || k == "DWK") && il > 0)
    return refuse("Dokumenty korygujące wprowadzamy z ilością 'na minus'...", "pole_ilosc");
  const char* no_stock =
      "Aktualny stan towaru w magazynie uniemożliwia wykonanie takiej operacji...";
  // The size counts, not the sign: with 7 available, both 8 and -8 are refused while 7 passes.
  // Services have no stock and skip the test.
  if ((k == "RW." || k == "MM-" || k == "MM." || k == "DW.") && goods && std::fabs(il) > least)
    return refuse(no_stock, "pole_ilosc");
  // A correction takes back what a receipt brought: with 5 available, -5 leaves 0 and passes,
  // while -6 would leave -1 and is refused.
  if ((k == "PZK" || k == "PWK") && goods && least + il < 0) return refuse(no_stock, "pole_ilosc");
  if (ind == 0) return refuse("Zerowych indeksów nie rejestrejemy...", "", "Nic z tego...");

  // The line.
  const std::string wal = in.text(iWaluta);
  const bool fl = foreign(wal);
  const bool card = trade::seek_index(s, "MG", ind);
  // The typed location goes first, and the card's fills in when none was typed. The reserve
  // location below works the other way round: the card's is taken whenever there is a card.
  std::string lokal = in.text(iLok);
  if (lokal.empty() && card) lokal = trade::txt(s, "MG", "lokal");
  const std::string lokal_rez = card ? trade::txt(s, "MG", "lokal_rez") : in.text(iLokR);
  const double cenar = fl && in.num(iCenar2) != 0 ? in.num(iCenar2) : cz;
  // The line's fields, those of a foreign currency last.
  static constexpr const char* kLineFields[] = {
      "indeks",    "nazwa", "kod_prod", "jedn_miary", "ilosc",     "cenas",
      "cenaz",     "cenar", "cenat",    "waluta",     "vat",       "lokal",
      "lokal_rez", "seria", "data_waz", "kontr_nr",   "kontr_dt",  "kontr_kat",
      "waga",      "kod",   "status",   "cena_dew_t", "wal_dew_t", "taryfa"};
  // A PLN line leaves out the last three of the 24 names, so they must stay at the end. The
  // numbers used with f below are positions in this list.
  const size_t named = fl ? std::size(kLineFields) : std::size(kLineFields) - 3;
  std::vector<std::pair<int, Value>>& f =
      line_values("DOK", dok_append_, std::span(kLineFields, named));
  f[0].second.set_number(ind, 0);
  put_text(f[1].second, in.view(iNazwa1));
  put_text(f[2].second, in.view(iKodProd));
  put_text(f[3].second, in.view(iJednMiary).substr(0, 3));
  f[4].second.set_number(il, 3);
  f[5].second.set_number(in.num(iCenas), 4);
  // cenaz holds the price from pole_cenar in either case. cenar and cenat may hold others on a
  // foreign line: cenar takes pole_cenar2 unless that is zero, and cenat takes pole_cenat.
  f[6].second.set_number(cz, 4);
  f[7].second.set_number(cenar, 4);
  f[8].second.set_number(fl ? in.num(iCenat) : cz, 4);
  put_text(f[9].second, fl ? std::string_view(wal) : std::string_view("PLN"));
  f[10].second.set_number(in.num(iVat), 0);
  put_text(f[11].second, lokal);
  put_text(f[12].second, lokal_rez);
  put_text(f[13].second, in.view(iSer));
  f[14].second = Value(in.date(iGwar));
  f[15].second.set_number(in.num(iKnotNr), 0);
  f[16].second = Value(in.date(iKnotDt));
  put_text(f[17].second, in.view(iKnot));
  f[18].second.set_number(in.num(iWaga), 3);
  put_text(f[19].second, in.view(iKod));
  // "U" marks a service line; correcting and deleting read it back to leave the stock alone.
  put_text(f[20].second, service ? "U" : "");
  if (fl) {
    f[21].second.set_number(in.num(iCenat), 4);
    put_text(f[22].second, wal);
    put_text(f[23].second, in.view(iTaryfa));
  }
  append_line("DOK", dok_append_);

  // The stock card.
  if (card) {
    // The changes are gathered and written in one replace. The location is filled in only where
    // the card has none, so a line never moves goods that already have their place.
    trade::Fields cf;
    if (trade::txt(s, "MG", "lokal").find_first_not_of(' ') == std::string::npos &&
        !in.text(iLok).empty())
      cf.push_back({"lokal", Value(in.text(iLok))});
    if (receipt_kind(k)) {
      // Has to run before the replace below, while the card still holds the old prices; bt_usun
      // needs them to undo the receipt.
      remember_card_prices(ind, false);
      cf.push_back({"cenas", Value(in.num(iCenas), 4)});
      cf.push_back({"cenab", Value(card_gross(in.num(iCenas)), 4)});
      cf.push_back({"cenar", Value(in.num(iCenah), 4)});
    }
    if (!cf.empty()) s.replace("MG", cf);
    card_prices_written(ind);
  } else if (receipt_kind(k)) {
    // The flag says that the card is new, so there are no earlier prices to keep.
    remember_card_prices(ind, true);
    static constexpr const char* kCardFields[] = {"indeks", "lokal", "cenas", "cenab", "cenar"};
    std::vector<std::pair<int, Value>>& card_values = line_values("MG", mg_append_, kCardFields);
    card_values[0].second.set_number(ind, 0);
    put_text(card_values[1].second, in.view(iLok));
    card_values[2].second.set_number(in.num(iCenas), 4);
    card_values[3].second.set_number(card_gross(in.num(iCenas)), 4);
    card_values[4].second.set_number(in.num(iCenah), 4);
    append_line("MG", mg_append_);
    card_prices_written(ind);
  }
  // `card` was set before a receipt could add its card, so a card created just above is not moved.
  if (card && goods && reserving_kind(cx_, kind)) {
    const bool back = k == "PZK" || k == "PWK";
    // With stan_dp 10, an issue of 3 gives 10 - 3 = 7 and a PZK of -3 gives 10 + (-3) = 7. A
    // correction of an issue, -3, gives back: 10 - (-3) = 13.
    move_available(s, back ? il : -il);
  }
  // Fixed before the sums save the header, so that the file says so from the
  // first line and a window taken up after a kill keeps the kind.
  own_set(state_vars(), kFix, Value(true));
  totals();
  // The first line settles the kind: the lines and stock moves already made were worked out for
  // it.
  for (Control* b : bind(kind_buttons_, kKindButtons).at) b->enabled = false;
  in[iZam].enabled = false;
  clear_line_fields();
  in[iDrDok].enabled = true;
  in[iIndeks].read_only = false;
  focus = "bt_ind";
  changed();
}

// Copies the current DOK line into the entry fields. Without an open area, or past the last line,
// the fields stay as they are.
void Desk::pole_pok_poz() {
  store::Session& s = *cx_.session;
  if (!s.area(kDokArea) || s.eof("DOK")) return;
  set("pole_indeks", Value(trade::num(s, "DOK", "indeks"), 0));
  set("pole_nazwa_1", Value(trade::txt(s, "DOK", "nazwa")));
  set("pole_kod_prod", Value(trade::txt(s, "DOK", "kod_prod")));
  set("pole_jedn_miary", Value(trade::txt(s, "DOK", "jedn_miary")));
  set("pole_pkwiu", Value(trade::txt(s, "DOK", "pkwiu")));
  set("pole_ilosc", Value(trade::num(s, "DOK", "ilosc"), 3));
  set("pole_cenar", Value(trade::num(s, "DOK", "cenar"), 4));
  set("pole_cenas", Value(trade::num(s, "DOK", "cenas"), 4));
  set("pole_vat", Value(trade::num(s, "DOK", "vat"), 0));
  set("pole_lok", Value(trade::txt(s, "DOK", "lokal")));
  set("pole_lok_r", Value(trade::txt(s, "DOK", "lokal_rez")));
  if (foreign(trade::txt(s, "DOK", "waluta"))) {
    set("pole_cenat", Value(trade::num(s, "DOK", "cenat"), 4));
    set("pole_waluta", Value(trade::txt(s, "DOK", "waluta")));
    // Runs after pole_waluta has the line's currency and before mm_kurs is read into pole_kurs;
    // the order matters.
    rate_lookup();
    set("pole_kurs", Value(trade::var_num(cx_, "mm_kurs", 1)));
  }
}

// A registered document is shown but not opened for change. Otherwise the index is locked and
// quantity and price unlocked, so that a correction keeps to the item of its line.
void Desk::grid_click() {
  pole_pok_poz();
  if (!trade::var_flag(cx_, "mm_rejestr")) {
    enable({"bt_usun", "bt_popraw", "bt_nowa"}, true);
    c("pole_indeks").read_only = true;
    set_read_only({"pole_ilosc", "pole_cenar"}, false);
  }
  changed();
}

// Writes the fields back over the current DOK line. An empty line, index 0, is left alone. The
// card is corrected by the difference between the new quantity and the old one.
void Desk::bt_popraw() {
  store::Session& s = *cx_.session;
  if (!s.area(kDokArea) || s.eof("DOK") || trade::num(s, "DOK", "indeks") == 0) return;
  cal_show(0);
  enable({"bt_dopisz", "bt_nowa", "bt_usun", "bt_popraw"}, false);
  const std::string k = text("pole_typ");
  const double ind = num("pole_indeks");
  const double il = trade::r3(num("pole_ilosc"));
  // Read before DOK is replaced, since the stock move below needs the quantity the line had until
  // now.
  const double old = trade::num(s, "DOK", "ilosc");
  const bool service_line = trade::txt(s, "DOK", "status") == "U";
  bool card = trade::seek_index(s, "MG", ind);
  if (card) {
    if (trade::txt(s, "MG", "lokal").find_first_not_of(' ') == std::string::npos &&
        !text("pole_lok").empty())
      s.replace("MG", {{"lokal", Value(text("pole_lok"))}});
  } else if (receipt_kind(k)) {
    s.append_blank("MG");
    remember_card_prices(ind, true);
    s.replace("MG", {{"indeks", Value(ind, 0)},
                     {"lokal", Value(text("pole_lok"))},
                     {"cenas", Value(num("pole_cenas"), 4)},
                     {"cenab", Value(card_gross(num("pole_cenas")), 4)}});
    card_prices_written(ind);
  }
  if (card && !service_line && reserving_kind(cx_, k)) {
    const bool back = k == "PZK" || k == "PWK";
    // An issue raised from 5 to 8 moves stan_dp by 5 - 8 = -3. A PZK changed from -2 to -5 moves
    // it by -5 - (-2) = -3 as well.
    move_available(s, back ? il - old : old - il);
  }
  const double cz = num("pole_cenar");
  s.replace("DOK", {{"ilosc", Value(il, 3)},
                    {"cenas", Value(num("pole_cenas"), 4)},
                    {"cenaz", Value(cz, 4)},
                    {"cenar", Value(cz, 4)},
                    {"cenat", Value(cz, 4)},
                    {"waluta", Value("PLN")},
                    {"lokal", Value(trade::seek_index(s, "MG", ind) ? trade::txt(s, "MG", "lokal")
                                                                    : text("pole_lok"))}});
  // A corrected receipt takes its new sale price to the card, with the gross price worked out from
  // it again. The former prices are remembered first, as on entry.
  if (receipt_kind(k) && trade::seek_index(s, "MG", ind)) {
    remember_card_prices(ind, false);
    s.replace("MG", {{"cenas", Value(num("pole_cenas"), 4)},
                     {"cenab", Value(card_gross(num("pole_cenas")), 4)}});
    card_prices_written(ind);
  }
  totals();
  clear_line_fields();
  c("pole_indeks").read_only = false;
  focus = "pole_indeks";
  changed();
}

// Takes back what the line did: its reserved quantity, then the record, then the item's sale
// prices if no other line of it is left.
void Desk::bt_usun() {
  store::Session& s = *cx_.session;
  if (!s.area(kDokArea) || s.eof("DOK")) return;
  enable({"bt_dopisz", "bt_nowa", "bt_usun", "bt_popraw"}, false);
  const std::string k = text("pole_typ");
  if (trade::txt(s, "DOK", "status") != "U" && reserving_kind(cx_, k)) {
    const double il = trade::num(s, "DOK", "ilosc");
    // The place in DOK is noted before the work on MG and taken up again after it, so that the
    // deletion hits the line the user chose.
    const uint32_t rec = s.recno("DOK");
    if (trade::seek_index(s, "MG", trade::num(s, "DOK", "indeks"))) {
      const bool back = k == "PZK" || k == "PWK";
      // The signs are the reverse of entry: an issue of 3 gives +3 back, and a PZK of -3 gives
      // -(-3) = +3.
      move_available(s, back ? -il : il);
    }
    s.go(rec, "DOK");
  }
  // Read while the line is still current; after the deletion it could not be relied on to tell
  // which item to look for.
  const double ind = trade::num(s, "DOK", "indeks");
  s.delete_record("DOK");
  // The last line of an item gone: its card's sale prices as they were.
  bool left = false;
  s.scan(*s.area(kDokArea), [&] {
    // Returning false ends the scan at the first line with the same index, since one is enough to
    // keep the card's prices.
    left = left || trade::num(s, "DOK", "indeks") == ind;
    return !left;
  });
  if (!left) restore_card_prices(ind);
  totals();
  clear_line_fields(true);
  c("pole_indeks").read_only = false;
  focus = "pole_indeks";
  changed();
}

// Drops the line picked in the grid without changing it and unlocks the index for a new entry,
// with the location kept.
void Desk::bt_nowa() {
  enable({"bt_dopisz", "bt_nowa", "bt_usun", "bt_popraw"}, false);
  totals();
  clear_line_fields(true);
  c("pole_indeks").read_only = false;
  focus = "pole_indeks";
  changed();
}

// Every line walked in the area's order: where the sums cannot be kept.
LineSums Desk::walk_totals(store::WorkArea& dok, bool prep) {
  store::Session& s = *cx_.session;
  store::Table& t = *dok.table;
  LineSums sums;
  // Each field found once; a line is decoded only when its bytes changed.
  auto field = [&t](std::string_view name) {
    // A field the table lacks counts as 0 instead of stopping the sums.
    const int i = t.field_index(name);
    return [&t, i] { return i < 0 ? 0.0 : t.get(i).number(); };
  };
  const auto ilosc = field("ilosc"), cenar = field("cenar"), cenat = field("cenat"),
             cenaz = field("cenaz"), vat = field("vat");
  // The lines are remembered by record number, which means nothing for another opening of the
  // table, so the store is emptied then.
  if (counted_opening_ != dok.opening) {
    counted_.clear();
    counted_opening_ = dok.opening;
  }
  store::ReadHold hold(s);
  s.scan(dok, [&] {
    CountedLine& c = counted_[t.recno()];
    // The raw bytes tell whether the line has changed since the last count; an unchanged one is
    // added from the numbers decoded before.
    if (c.raw != t.raw()) {
      c.raw = t.raw();
      c.ilosc = ilosc(), c.cenar = cenar(), c.cenat = cenat(), c.cenaz = cenaz(), c.vat = vat();
    }
    sums.add(c.ilosc, c.cenar, c.cenat, c.cenaz, c.vat, prep);
    return true;
  });
  return sums;
}

// Counts the document's lines and brings the variables, captions and rate boxes into line with
// them. The kept sums are used when line_totals_ can give them, and otherwise the lines are
// walked. Before registration it also adds the extra costs and stores the VAT tally; afterwards
// the stored tally is left as it is. Without an open DOK the sums start at their initial values.
void Desk::totals() {
  store::Session& s = *cx_.session;
  store::WorkArea* dok = s.area(kDokArea);
  const bool prep = !registered();
  LineSums sums;
  if (dok) {
    // Counting may move the record pointer, which the grid and the correction buttons rely on, so
    // it is noted here and restored below.
    const uint32_t rec = s.recno("DOK");
    if (auto kept = line_totals_->count(s, *dok, prep))
      sums = *kept;
    else
      sums = walk_totals(*dok, prep);
    // The noted place can lie past the last record, as in an empty table, and is then not gone to.
    // If it lies on a line just deleted, the first line becomes current.
    if (rec <= s.reccount("DOK")) s.go(rec, "DOK");
    if (s.deleted("DOK")) s.go_top("DOK");
  }
  // References, unlike the sums copied beside them, because the costs are still added to both
  // below.
  double& purchase = sums.purchase;
  const double lp = sums.lp, qty = sums.qty, value = sums.value, foreign_sum = sums.foreign_sum;
  VatTally& tally = sums.tally;
  // The tally's variables, then those the totals set and read besides.
  enum : size_t {
    // Positions in VatTally::var_names: the net sums by rate first, the VAT sums after them, total
    // VAT and gross at the end. The three names appended below follow from kVarCount on, in the
    // order of this enum.
    kNetOf = 0,
    kVatOf = trade::kRateSuffixes.size(),
    kVat = VatTally::kVarCount - 2,
    kBrutto = VatTally::kVarCount - 1,
    kNettop = VatTally::kVarCount,
    kNettot,
    kGlobVat
  };
  if (!sum_vars_) {
    std::vector<std::string> n = VatTally::var_names();
    for (const char* v : {"mm_nettop", "mm_nettot", "glob_vat_A"}) n.emplace_back(v);
    sum_vars_ = std::make_unique<vars::BoundVars>(std::move(n));
  }
  vars::BoundVars& vars = *sum_vars_;
  // The controls the totals show, found once; the net and VAT boxes of the
  // rates after them, each with its variable.
  static const char* const kControls[] = {
      "pole_koszt2",   "pole_koszt1", "pole_lp", "brutto_dew", "pole_typ",  "lab_razem_il",
      "lab_razem_war", "lab_brutto",  "lab_vat", "lab_dew",    "lab_nr_fak"};
  enum : size_t { cKoszt2, cKoszt1, cLp, cBruttoDew, cTyp, cIl, cWar, cBrutto, cVat, cDew, cNrFak };
  // Pairs each box with the position of its variable: a net box for every rate suffix, a VAT box
  // for the taxed rates, and the gross box last.
  static const std::vector<std::pair<std::string, size_t>> shown = [] {
    std::vector<std::pair<std::string, size_t>> n;
    for (size_t i = 0; i < trade::kRateSuffixes.size(); ++i)
      n.push_back({"pole_n" + std::string(trade::kRateSuffixes[i]), kNetOf + i});
    for (size_t i = 0; i < trade::kTaxedRates.size(); ++i)
      n.push_back({"pole_v" + std::to_string(trade::kTaxedRates[i]), kVatOf + i});
    n.push_back({"pole_brutto", kBrutto});
    return n;
  }();
  // These pointers lead into the strings of `shown`, so that list must outlive them and must not
  // be changed; both are static and built once.
  static const std::vector<const char*> shown_names = [] {
    std::vector<const char*> n;
    for (const auto& [control, var] : shown) n.push_back(control.c_str());
    return n;
  }();
  const Bound& ctl = bind(totals_controls_, kControls);
  const Bound& boxes = bind(rate_boxes_, shown_names);
  auto number = [&](size_t control) {
    const Value& v = ctl[control].value;
    return v.is_number() ? v.number() : 0;
  };
  // The cost boxes can be typed in until the document is registered.
  ctl[cKoszt2].read_only = ctl[cKoszt1].read_only = !prep;
  // Once "Rejestracja" has spread the costs over the lines' prices, the
  // lines carry them: counted again they would be twice in the totals.
  if (prep && !vat_panel && number(cKoszt2) != 0) {
    // Costs of 100 raise the purchase sum by 100 and enter the tally as one unit at 100; at a rate
    // of 23 that is 23 of VAT and 123 gross.
    purchase += number(cKoszt2);
    tally.add(1, number(cKoszt2), vars.num(cx_, kGlobVat, 23));
  }
  // Read before the first sum is stored; taken later, it would already include the changes that
  // sums_set is to judge.
  const uint64_t changes_before = qel::vars::value_changes();
  if (prep) tally.store(cx_, vars);
  ctl[cLp].value = Value(lp, 0);
  ctl[cBruttoDew].value = Value(trade::r2(foreign_sum), 2);
  set_sum(cx_, vars, kNettop, purchase);
  set_sum(cx_, vars, kNettot, foreign_sum);
  sums_set(changes_before);
  const Value& kind = ctl[cTyp].value;
  // Purchases show gross, VAT and foreign sums. For other kinds the gross caption repeats the
  // value of the lines, and the VAT and foreign captions stay empty.
  const bool pz = kind.is_text() && (kind.text() == "PZ." || kind.text() == "PZK");
  static constexpr SumPicture kQuantity("999,999.99"), kAmount("999,999,999.99");
  ctl[cIl].caption = sum_caption(qty, kQuantity);
  ctl[cWar].caption = sum_caption(value, kAmount);
  ctl[cBrutto].caption = sum_caption(pz ? vars.num(cx_, kBrutto) : value, kAmount);
  ctl[cVat].caption = pz ? sum_caption(vars.num(cx_, kVat), kAmount) : std::string();
  ctl[cDew].caption = pz ? sum_caption(foreign_sum, kAmount) : std::string();
  ctl[cNrFak].caption = number_label();
  // A box that shows its number already is left alone: most rates' boxes
  // stay as they were from line to line.
  if (!vat_panel)
    for (size_t i = 0; i < shown.size(); ++i) {
      const double v = vars.num(cx_, shown[i].second);
      if (Value& box = boxes[i].value; !holds_number(box, v)) box.set_number(v);
    }
  // Comes last, so that the header save meets the sums set above.
  fun_zap_mag(HeaderSave::SumsMayWait);
}

}  // namespace qel::stock
