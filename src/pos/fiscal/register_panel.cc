/*
 * Connects the register operator panel with the goods catalogue CN and the stock table MG. A typed
 * index or a record read from the register is looked up in CN, and the panel variables are filled
 * from what is found; nastepny also adds goods that the catalogue lacks. Lookups leave CN and MG
 * standing on the found row, and the field reads that follow depend on that position. Deletion and
 * sales download check their conditions here and ask for confirmation before handing over to
 * register_link.
 */
#include "pos/fiscal/register_panel.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "pos/fiscal/register_link.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

using trade::num;
using trade::txt;

void put(Context& cx, const char* n, Value v) {
  cx.vars->set(n, std::move(v));
}
double pnum(Context& cx, const char* n) {
  const Value v = cx.vars->get(n);
  return v.is_number() ? v.number() : text::val(v.text());
}
std::string ptext(Context& cx, const char* n) {
  return cx.vars->get(n).text();
}
// Recognises "brak danych" by its first word, the text that stands for missing data in the panel.
bool placeholder(const std::string& s) {
  return text::left(text::alltrim(s), 4) == "brak";
}

// A true result also leaves CN on the goods' row, which catalogue_fields and the direct CN reads
// after it need. A table that is not open counts as not found.
bool goods(Context& cx, double ind) {
  return trade::is_open(*cx.session, "CN") && trade::seek_index(*cx.session, "CN", ind);
}

// Price 0 stands both for a missing stock row and for an MG that is not open.
double card_price(Context& cx, double ind) {
  store::Session& s = *cx.session;
  return trade::is_open(s, "MG") && trade::seek_index(s, "MG", ind) ? num(s, "MG", "cenab") : 0;
}

// Reads the current CN row, so goods must have returned true just before. Name and product code
// share one line cut to 60 characters.
void catalogue_fields(Context& cx) {
  store::Session& s = *cx.session;
  put(cx, "pole_cennik",
      Value(text::left(
          text::alltrim(txt(s, "CN", "nazwa")) + "  " + text::alltrim(txt(s, "CN", "kod_prod")),
          60)));
  put(cx, "pole_vat", Value(num(s, "CN", "vat"), 0));
}

}  // namespace

// Clears the record fields first, then fills them from the catalogue, so nothing from the previous
// goods remains when the index is unknown. It does not talk to the register; pole_next takes the
// typed index so that nastepny starts reading there.
void index_typed(Context& cx) {
  store::Session& s = *cx.session;
  const double ind = pnum(cx, "pole_indeks");
  put(cx, "pole_next", Value(ind, 0));
  put(cx, "pole_nazwa", Value("brak danych"));
  put(cx, "pole_kod", Value(""));
  put(cx, "pole_stawka", Value("A"));
  put(cx, "pole_cena", Value(0.0, 2));
  put(cx, "pole_ilosc", Value(0.0, 3));
  put(cx, "pole_wartosc", Value(0.0, 2));
  put(cx, "ch_fix", Value(0));
  put(cx, "ch_int", Value(0));
  // For unknown goods pole_nazwa keeps "brak danych", so the register calls that test for an empty
  // panel refuse to write it.
  if (!goods(cx, ind)) {
    put(cx, "pole_cennik", Value("brak danych"));
    put(cx, "pole_vat", Value(-999));
    put(cx, "glob_indeks", Value(0));
    put(cx, "glob_cenab", Value(0.0, 2));
    for (const char* n : {"glob_nazwa_1", "glob_nazwa_2", "glob_kod_prod", "glob_kod_dostaw",
                          "glob_pkwiu", "glob_jedn_miary"})
      put(cx, n, Value(""));
    put(cx, "glob_vat", Value(22));
    return;
  }
  catalogue_fields(cx);
  put(cx, "glob_indeks", Value(ind, 0));
  put(cx, "glob_nazwa_1", Value(txt(s, "CN", "nazwa")));
  put(cx, "glob_nazwa_2", Value(txt(s, "CN", "nazwa_brd")));
  put(cx, "glob_kod_prod", Value(txt(s, "CN", "kod_prod")));
  put(cx, "glob_kod_dostaw", Value(txt(s, "CN", "kod_dostaw")));
  put(cx, "glob_vat", Value(num(s, "CN", "vat"), 0));
  put(cx, "glob_pkwiu", Value(txt(s, "CN", "pkwiu")));
  put(cx, "glob_jedn_miary", Value(txt(s, "CN", "jedn_miary")));
  const double price = card_price(cx, ind);
  put(cx, "glob_cenab", Value(price, 2));
  put(cx, "pole_nazwa", Value(text::rtrim(txt(s, "CN", "nazwa"))));
  // A rate the register lacks gets no letter, so the record cannot be written.
  put(cx, "pole_stawka", Value(vat_lit(cx, static_cast<int>(num(s, "CN", "vat")))));
  put(cx, "pole_cena", Value(price, 2));
}

// Reads the next register record and compares it with the catalogue. Known goods are marked and
// shown, unknown ones are added to CN and MG. The result is also true when the record had no
// usable name, since it tells that the read succeeded.
bool nastepny(Context& cx, int nrc) {
  store::Session& s = *cx.session;
  put(cx, "pole_klawisz", Value(""));
  // Switched off before the read, so a failure cannot leave the button enabled from an earlier
  // record.
  put(cx, "bt_kat_enabled", Value(false));
  if (!pok_next_fisk(cx, nrc, pnum(cx, "pole_next"))) return false;
  const double ind = pnum(cx, "pole_indeks");
  const std::string name = ptext(cx, "pole_nazwa");
  if (!placeholder(name) && ind != 0) {
    if (goods(cx, ind)) {
      // Written only while the mark is 0, so a row that already has one is not rewritten.
      if (num(s, "CN", "znacznik") == 0) s.replace("CN", {{"znacznik", Value(1)}});
      catalogue_fields(cx);
    } else {
      // The letter is turned into a rate through the values from the status check; a letter
      // outside A to G gives no rate and the card is stored with 0.
      const auto rate = lit_vat(cx, ptext(cx, "pole_stawka"));
      // Under the catalogue's lock: another station may add the same goods meanwhile.
      if (trade::goods_card_at(
              cx, ind,
              {{"nazwa", Value(name)}, {"vat", Value(rate ? *rate : 0)}, {"znacznik", Value(1)}}) ==
          trade::Keyed::Failed)
        return false;
      if (trade::is_open(s, "MG")) {
        if (!trade::seek_index(s, "MG", ind) && s.append_blank("MG"))
          s.replace("MG", {{"indeks", Value(ind, 0)}});
        // The price is set for an existing stock row as well as for a new one, so MG takes over
        // the register's price.
        s.replace("MG", {{"cenab", Value(pnum(cx, "pole_cena"), 2)}});
      }
      put(cx, "pole_cennik", Value("dopisano do katalogu"));
      put(cx, "pole_vat", Value(-999));
    }
  } else if (placeholder(name) && !placeholder(ptext(cx, "pole_cennik"))) {
    // No record under that name in the register but goods shown from the catalogue: this is the
    // case in which z_katalogu has something to offer.
    put(cx, "bt_kat_enabled", Value(true));
  } else if (!placeholder(name)) {
    // Reached for a named record with index 0, which cannot be looked up, so the catalogue line is
    // emptied.
    put(cx, "pole_cennik", Value("brak danych"));
    put(cx, "pole_vat", Value(-999));
  }
  return true;
}

// Overwrites the panel's record with catalogue data and zero sales, ready to be written to the
// register. If the goods are not found the fields stay as they are, but the button is switched off
// in both cases.
void z_katalogu(Context& cx) {
  store::Session& s = *cx.session;
  const double ind = pnum(cx, "pole_indeks");
  if (goods(cx, ind)) {
    catalogue_fields(cx);
    put(cx, "pole_ilosc", Value(0.0, 3));
    put(cx, "pole_wartosc", Value(0.0, 2));
    put(cx, "pole_nazwa", Value(text::rtrim(txt(s, "CN", "nazwa"))));
    // At most 13 characters, the width to which plu_body pads the code.
    put(cx, "pole_kod", Value(text::left(txt(s, "CN", "info_1"), 13)));
    put(cx, "pole_stawka", Value(vat_lit(cx, static_cast<int>(num(s, "CN", "vat")))));
    put(cx, "pole_cena", Value(card_price(cx, ind), 2));
  }
  put(cx, "bt_kat_enabled", Value(false));
}

// Judges by the quantity and value now in the panel, so a record with sales is refused before the
// question is asked.
bool usun_z_kasy(Context& cx, int nrc) {
  if (pnum(cx, "pole_ilosc") != 0 || pnum(cx, "pole_wartosc") != 0) {
    if (cx.dialogs)
      cx.dialogs->tell("Zanim usuniesz ten rekord musisz wyzerować sprzedaż",
                       "Operacja niedozwolona");
    return false;
  }
  // With no dialog service nobody can confirm, so the deletion is refused.
  if (!cx.dialogs || !cx.dialogs->ask_yes_no("Czy na pewno wiesz co robisz?", "Ostrożnie"))
    return false;
  return del_rekt_fisk(cx, nrc);
}

bool pobierz_sprzedaz(Context& cx, int nrc) {
  if (text::alltrim(ptext(cx, "lab_stat")) != "OK") {
    if (cx.dialogs) cx.dialogs->tell("Najpierw sprawdź status kasy...", "Operacja niedostępna");
    return false;
  }
  // A totaliser the status read did not fill counts as not zero.
  for (int i = 1; i <= 7; ++i) {
    // init_sc_fisk puts "brak danych" here, so a total the register did not send blocks the
    // download just as an amount does.
    const std::string t = text::alltrim(cx.vars->get("pole_t" + std::to_string(i)).text());
    if (t.empty() || placeholder(t) || text::val(t) != 0) {
      if (cx.dialogs)
        cx.dialogs->tell("Musisz najpierw wykonać raport dobowy", "Niezerowe totalizery");
      return false;
    }
  }
  // Asked last, when status and totals have passed; without dialogs the answer counts as no.
  if (!cx.dialogs || !cx.dialogs->ask_yes_no("Wciśnij 'TAK' żeby rozpocząć pobieranie danych",
                                             "Gotów do operacji?"))
    return false;
  return get_spr(cx, nrc);
}

}  // namespace qel::pos
