/*
 * Turns a series of entered texts into a list of materials taken, and on confirmation into
 * reservations. The index step looks the material up in CN, K_TCH, REZ and MG and keeps what it
 * finds in members; the quantity step uses these to append a row to R_TMP. message() then begins a
 * pause, and pause_ended() forgets the material and returns to the index step. K_TCH has to be
 * made with make_tech_card beforehand, since the class only seeks in it.
 */
#include "production/picking/material_picking.h"

#include <algorithm>

#include "catalogue/picker/picker_work_cursor.h"
#include "data/tables/append.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "production/orders/material_reservation.h"
#include "shell/lib/tech_card.h"
#include "trade/trade_env.h"

namespace qel::production {
namespace {

using trade::num;
using trade::txt;

std::string three(double v) {
  return text::alltrim(text::str(v, 16, 3));
}

// Leaves `alias` selected, because app_bl works without one; quantity() holds an AreaGuard around
// the call.
bool append(Context& cx, const char* alias, const store::Fields& f) {
  cx.session->select(alias);
  data::app_bl(cx);
  return cx.session->replace(alias, f);
}

}  // namespace

// True means the table was made, not that the card has rows. The index on STR(indeks,8) is the one
// index_step seeks in.
bool make_tech_card(Context& cx, double product, double quantity, const char* mode) {
  if (!catalogue::make_cursor(
          cx, kTechCard,
          catalogue::structure_of({"LICZ_PORZ,N,5", "INDEKS,N,8", "KOD_PROD,C,20", "NAZWA,C,50",
                                   "ILOSC_JEDN,N,12,3", "JEDN_MIARY,C,6", "ILOSC,N,12,3",
                                   "KOD,C,13", "BARS,C,150", "PIC_NAME,C,200"}),
          {{"indeks", "STR(indeks,8)"}}))
    return false;
  shell::lib::def_k_tch(cx, product, quantity, mode);
  return true;
}

// "9999000012347" gives "00001234", that is 1234, with the last character left out; a typed "1234"
// gives 1234 as well.
double scanned_index(const std::string& typed) {
  const std::string t = text::alltrim(typed);
  if (t.size() == 13 && t.rfind("9999", 0) == 0) return text::val(t.substr(4, 8));
  return text::val(t);
}

MaterialPicking::MaterialPicking(Context& cx, double zl, double pz) : cx_(cx), zl_(zl), pz_(pz) {}

// Runs after zatwierdz() has already closed the list too, so close() must cope with a list that is
// gone.
MaterialPicking::~MaterialPicking() {
  close();
}

void MaterialPicking::open() {
  catalogue::make_cursor(
      cx_, kPicked,
      catalogue::structure_of({"INDEKS,N,8", "KOD_PROD,C,20", "NAZWA,C,50", "WYMAGANE,N,10,3",
                               "POBRANE,N,10,3", "ILOSC,N,10,3", "REZERWACJA,N,10,3",
                               "CENAR,N,12,2"}));
  view_ = 1;
  quantity_step_ = false;
  // The first prompt is not set here: pause_ended() writes it when this opening pause is over.
  paused_ = true;
  if (start_pause) start_pause(200);
  scroll();
}

// quantity_step_ is left as it is; pause_ended() resets it, and until then enter() refuses input
// because of paused_.
void MaterialPicking::message(const std::string& text, int pause_ms) {
  prompt_ = text;
  red_ = true;
  paused_ = true;
  clear_ = false;
  if (start_pause) start_pause(pause_ms);
}

void MaterialPicking::restart() {
  message("restart...");
}

void MaterialPicking::enter(const std::string& text) {
  // Tested before the pause, so eight zeros restart the entry even while other input is ignored.
  if (text == "00000000") return restart();
  // The pause after a step takes no Enter: a burst cannot pick twice.
  if (paused_) return;
  if (quantity_step_)
    quantity(text);
  else
    index_step(text);
}

// The members are filled only after the index is found in both CN and the card. A refusal leaves
// them alone, and the pause it starts leads back to this step.
void MaterialPicking::index_step(const std::string& text) {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  const double ind = scanned_index(text);
  if (!trade::seek_index(s, "CN", ind)) return message("błędny indeks...");
  const std::string nazwa = txt(s, "CN", "nazwa"), kod = txt(s, "CN", "kod_prod");
  if (!trade::seek_in(s, kTechCard, 1, Value(text::str(ind, 8))))
    return message("nie występuje w definicji...");
  wymagane_ = num(s, kTechCard, "ilosc");
  double taken = 0;
  // The key is built of position, order and index, so the matching lines lie together and the loop
  // ends at the first one that differs.
  if (trade::seek_in(s, "REZ", 1, Value(text::str(pz_, 6) + text::str(zl_, 6) + text::str(ind, 8))))
    for (; !s.eof("REZ") && num(s, "REZ", "pozycja") == pz_ && num(s, "REZ", "zlecenie") == zl_ &&
           num(s, "REZ", "indeks") == ind;
         s.skip(1, "REZ"))
      taken += num(s, "REZ", "ilosc");
  // Rows picked but not yet confirmed are not in REZ and are added here. With 10 required, 4 in
  // REZ and 3 in the list, 7 are taken and 3 are missing.
  for (s.go_top(kPicked); !s.eof(kPicked); s.skip(1, kPicked))
    if (num(s, kPicked, "indeks") == ind) taken += num(s, kPicked, "ilosc");
  pobrane_ = taken;
  brakuje_ = std::max(wymagane_ - taken, 0.0);
  indeks_ = ind;
  nazwa_ = nazwa;
  kod_prod_ = kod;
  // A material without an MG record keeps zeros: it can still be picked, but with nothing
  // reserved.
  cena_ = stan_ = stan_dp_ = 0;
  if (trade::seek_index(s, "MG", ind)) {
    cena_ = num(s, "MG", "cenaz");
    stan_ = num(s, "MG", "stan");
    stan_dp_ = num(s, "MG", "stan_dp");
  }
  // The smaller of the two stocks counts, and never less than 0: 8 and 5 give 5, while 8 and -2
  // give 0.
  const double free = std::max(std::min(stan_, stan_dp_), 0.0);
  info_ = text::pad_right(text::left(nazwa_, 20), 20) + " - dostępne: " + three(free);
  prompt_ =
      "[" + trade::int_text(ind) + "] - podaj ilość (brakuje: " + three(brakuje_) + " sztuk)...";
  red_ = false;
  quantity_step_ = true;
  clear_ = true;
}

void MaterialPicking::quantity(const std::string& text) {
  store::Session& s = *cx_.session;
  store::AreaGuard guard(s);
  // With 3 missing and 2 free, an entered 5 is cut to 3, and the row gets ilosc 3 and rezerwacja
  // 2. An empty text or 0 adds no row and only goes back to the index step.
  double q = text::val(text::alltrim(text));
  if (q > brakuje_) {
    q = brakuje_;
    if (cx_.dialogs)
      cx_.dialogs->tell("Nie możesz pobrać więcej niż potrzeba - wystarczy: " + three(q),
                        "Za dużo!", 4);
  }
  if (q > 0) {
    const double free = std::max(std::min(stan_, stan_dp_), 0.0);
    append(cx_, kPicked,
           {{"indeks", Value(indeks_, 0)},
            {"ilosc", Value(q, 3)},
            {"nazwa", Value(nazwa_)},
            {"kod_prod", Value(kod_prod_)},
            {"cenar", Value(trade::r2(cena_), 2)},
            {"rezerwacja", Value(std::min(q, free), 3)},
            {"wymagane", Value(wymagane_, 3)},
            {"pobrane", Value(pobrane_, 3)}});
    // Back to the list, so the new row is seen and can_confirm() can become true.
    view_ = 1;
  }
  message("reset...");
}

void MaterialPicking::pause_ended() {
  paused_ = false;
  prompt_ = "podaj indeks materiału...";
  red_ = false;
  quantity_step_ = false;
  indeks_ = 0;
  nazwa_ = kod_prod_ = info_ = "";
  clear_ = true;
  scroll();
}

// With 25 rows record 15 becomes current, which keeps the end of the list in view; up to 10 rows
// it is the first.
void MaterialPicking::scroll() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kPicked)) return;
  const uint32_t n = s.reccount(kPicked);
  if (n > 10)
    s.go(n - 10, kPicked);
  else
    s.go_top(kPicked);
}

// Confirming is possible only while the picked list is shown, not from the technology card.
bool MaterialPicking::can_confirm() const {
  return view_ == 1 && rows() > 0;
}

int MaterialPicking::rows() const {
  store::Session& s = *cx_.session;
  return trade::is_open(s, kPicked) ? static_cast<int>(s.reccount(kPicked)) : 0;
}

// All rows go to the one warehouse in mag_akt, or 1 if it is not set. The list is closed at the
// end, so a second call finds no table and writes nothing twice.
void MaterialPicking::zatwierdz() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kPicked)) return;
  const int m = static_cast<int>(trade::var_num(cx_, "mag_akt", 1));
  for (s.go_top(kPicked); !s.eof(kPicked); s.skip(1, kPicked)) {
    ReservationForm f;
    f.pozycja = pz_;
    f.zlecenie = zl_;
    f.magazyn = m;
    f.indeks = num(s, kPicked, "indeks");
    f.ilosc = num(s, kPicked, "ilosc");
    f.rezerwacja = num(s, kPicked, "rezerwacja");
    f.cena = num(s, kPicked, "cenar");
    f.stat_zam = "";
    zapisz_rez(cx_, f);
  }
  close();
}

void MaterialPicking::close() {
  catalogue::close_alias(cx_, kPicked);
}

}  // namespace qel::production
