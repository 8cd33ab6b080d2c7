/*
 * Writes small changes straight into the tables behind a shown document and fills two work areas
 * from its rows: the tb_buf array and the DEFC cursor. Records are reached in three ways: by a
 * stored record number (OBR, FAKT), by the goods index (CN, MG, DEW), or by an identity key built
 * from the document header (FAKT, DOST). Table writes mostly go through one helper that locks the
 * current record first, so the caller has to position the alias beforehand. KeepPlace objects are
 * set up before an alias is moved, because the view goes on using the same session.
 */
#include "archive/view_upkeep.h"

#include "archive/pok_dok.h"
#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/store/field.h"
#include "platform/store/keep_place.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/not_built.h"
#include "trade/documents/rates.h"
#include "trade/trade_env.h"

namespace qel::archive {

using store::KeepPlace;

using trade::num;
using trade::txt;
using trade::val;

namespace {

// Works on the record the alias stands on and returns false when the lock is not obtained or the
// replace fails. The lock object lives until the return, so it covers the whole replace.
bool write(store::Session& s, const char* alias, const trade::Fields& f) {
  trade::RecordLock lock(s, alias);
  return lock.held() && s.replace(alias, f);
}

// Joins warehouse number, document number, date and time in that order, with widths 2 and 6 for
// the numbers. store_currency seeks this text in order 4 of FAKT and DOST, so a changed width or
// sequence would make the lookups miss.
std::string identity_key(Context& cx, const DocumentView& v) {
  const ViewFields& f = v.fields();
  return text::str(trade::var_num(cx, "mag_akt", 1), 2) + text::str(f.pole_ne, 6) +
         text::dtoc(f.pole_dt) + text::ttoc(f.pole_tm);
}

bool right(Context& cx, char letter) {
  return trade::var_text(cx, "has_status").find(letter) != std::string::npos;
}

}  // namespace

void contract_to_goods(Context& cx, double indeks, const std::string& code) {
  store::Session& s = *cx.session;
  if (text::alltrim(code).empty() || !trade::is_open(s, "CN")) return;
  store::AreaGuard guard(cx);
  KeepPlace keep(s, "CN");
  // Only a blank kat_1 is filled; a category already present stays as it is.
  if (trade::seek_index(s, "CN", indeks) && text::alltrim(txt(s, "CN", "kat_1")).empty())
    write(s, "CN", {{"kat_1", Value(text::alltrim(code))}});
}

bool choose_contract(Context& cx, DocumentView& v) {
  (void)v;
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "ROB") || s.eof("ROB")) return false;
  // The row's present contract is put in the variables first, so get_knot starts from it and the
  // values read back afterwards are defined even if it changes nothing.
  trade::set_var(cx, "glob_knot", val(s, "ROB", "kontr_kat"));
  trade::set_var(cx, "glob_knot_nr", val(s, "ROB", "kontr_nr"));
  trade::set_var(cx, "glob_knot_dt", val(s, "ROB", "kontr_dt"));
  shell::lib::run_or_tell(cx, "get_knot",
                          {Value("O"), Value(0), Value(""), val(s, "ROB", "indeks")});
  const std::string code = text::alltrim(trade::var_text(cx, "glob_knot"));
  const Value nr(trade::var_num(cx, "glob_knot_nr"), 0);
  const Date dt = cx.vars->get("glob_knot_dt").date();
  // A row whose code begins with the chosen one counts as having it.
  if (text::left(txt(s, "ROB", "kontr_kat"), code.size()) == code) return false;
  const trade::Fields f = {{"kontr_kat", Value(code)}, {"kontr_nr", nr}, {"kontr_dt", Value(dt)}};
  s.replace("ROB", f);
  // rekord is the row's record number in OBR; 0 means the row has no source record, and only ROB
  // and the goods are updated.
  if (const double rec = num(s, "ROB", "rekord"); rec != 0 && trade::is_open(s, "OBR")) {
    KeepPlace keep(s, "OBR");
    s.go(static_cast<uint32_t>(rec), "OBR");
    // A record of typ_rek "1" may be followed directly by its partner of typ_rek "2", which must
    // get the same contract. For rekord 57 that is record 58. The order is switched off because
    // the partner is found by physical position, and its type is checked since the next record may
    // belong to something else.
    const bool pair = txt(s, "OBR", "typ_rek") == "1";
    write(s, "OBR", f);
    if (pair) {
      s.set_order(*s.area("OBR"), 0);
      s.go(static_cast<uint32_t>(rec) + 1, "OBR");
      if (!s.eof("OBR") && txt(s, "OBR", "typ_rek") == "2") write(s, "OBR", f);
    }
  }
  contract_to_goods(cx, num(s, "ROB", "indeks"), code);
  return true;
}

// Chooses the table by document kind: a kind beginning with "F" goes to FAKT, "PZ" to DOST, and
// another kind returns false untouched. The result says whether the value is non-zero, not whether
// a record was written.
bool store_currency(Context& cx, DocumentView& v, const std::string& code, double rate,
                    double value) {
  store::Session& s = *cx.session;
  const std::string kind = v.fields().pole_rodz;
  const std::string key = identity_key(cx, v);
  // The code is cut to three characters and upper-cased, so "euro" is stored as "EUR".
  const std::string w = text::upper(text::left(code, 3));
  if (text::left(kind, 1) == "F") {
    KeepPlace keep(s, "FAKT");
    if (!trade::seek_in(s, "FAKT", 4, Value(key))) return value != 0;
    write(s, "FAKT",
          {{"waluta", Value(w)}, {"kurs_fakt", Value(rate, 6)}, {"wartosc_t", Value(value, 3)}});
    return value != 0;
  }
  if (kind == "PZ") {
    KeepPlace keep(s, "DOST");
    if (!trade::seek_in(s, "DOST", 4, Value(key))) return value != 0;
    // The one rate fills both rate fields, and stat_ue follows the value: "U" for a non-zero one,
    // blank for zero.
    write(s, "DOST",
          {{"waluta_ue", Value(w)},
           {"kurs_eurov", Value(rate, 4)},
           {"kurs_euro", Value(rate, 4)},
           {"wart_ue", Value(value, 3)},
           {"stat_ue", Value(value != 0 ? "U" : "")}});
    return value != 0;
  }
  return false;
}

// Returns the state the tick box must take. Without right K that is the opposite of the click,
// which undoes it. REJ has to stand on the shown entry already, since it is written where it is;
// FAKT is reached by pole_rekf.
bool check_stamp(Context& cx, DocumentView& v, bool tick) {
  store::Session& s = *cx.session;
  if (!right(cx, 'K')) return !tick;
  const uint32_t fakt = v.fields().pole_rekf;
  if (fakt == 0) return tick;
  KeepPlace keep(s, "FAKT");
  if (tick) {
    // The time is read once so that REJ and FAKT carry an identical stamp.
    const Value now(cx.clock().now());
    write(s, "REJ", {{"time_chk", now}});
    s.go(fakt, "FAKT");
    write(s, "FAKT", {{"time_chk", now}});
    return true;
  }
  if (!cx.dialogs->ask_yes_no("Czy rzeczywiście mam zdjąć status 'po weryfikacji'?", "Na pewno?!"))
    return true;
  write(s, "REJ", {{"time_chk", Value(DateTime())}});
  // Remembers the answer to the second question, so that FAKT loses time_dek only when REJ did.
  bool dek = false;
  if (!val(s, "REJ", "time_dek").datetime().empty() &&
      cx.dialogs->ask_yes_no("Czy zdjąć również status 'wysłano dekrety'?",
                             "To się wydaje logiczną konsekwencją...")) {
    dek = true;
    write(s, "REJ", {{"time_dek", Value(DateTime())}});
  }
  s.go(fakt, "FAKT");
  trade::Fields f = {{"time_chk", Value(DateTime())}};
  if (dek) f.emplace_back("time_dek", Value(DateTime()));
  write(s, "FAKT", f);
  return false;
}

int copy_to_buffer(Context& cx, const DocumentView& v) {
  store::Session& s = *cx.session;
  vars::Array* buf = cx.vars->array("tb_buf");
  int n = 0;
  if (buf && trade::is_open(s, "ROB")) {
    const bool correction = !v.fields().pole_kor.empty();
    KeepPlace keep(s, "ROB");
    s.scan(*s.area("ROB"), [&] {
      // The array's size is the limit: with 10 rows in tb_buf the scan stops after ten items, and
      // lp_buf and the message report 10. Array rows count from 1, hence the increment before the
      // first set.
      if (static_cast<size_t>(n) >= buf->rows()) return false;
      ++n;
      const double q = num(s, "ROB", "ilosc");
      buf->set(n, 1, Value(num(s, "ROB", "indeks"), 0));
      buf->set(n, 2, Value(correction ? -q : q, 3));
      buf->set(n, 3, Value(num(s, "ROB", "cenar"), 4));
      return true;
    });
  }
  trade::set_var(cx, "lp_buf", Value(static_cast<double>(n), 0));
  cx.dialogs->tell("Ilość pozycji zapisanych w buforze: " + std::to_string(n), "Gotowe...", 4);
  return n;
}

bool price_calculation(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "ROB")) {
    cx.dialogs->tell("Brak dokumentu do przeprowadzenia kalkulacji...", "Nic z tego...", 4);
    return false;
  }
  // Record numbers are collected first, so an empty document is refused before DEFC is touched and
  // the later loop can reach each row directly.
  std::vector<uint32_t> rows;
  s.scan(*s.area("ROB"), [&] {
    rows.push_back(s.recno("ROB"));
    return true;
  });
  if (rows.empty()) {
    cx.dialogs->tell("Ten dokument jest pusty...", "Nic z tego...", 4);
    return false;
  }
  static const char* const kDefc[] = {
      "INDEKS,N,8",      "FLAGA,C,1",       "KOD_PROD,C,20",  "NAZWA,C,50",     "NAZWA_BRD,C,50",
      "JEDN_MIARY,C,6",  "CENAZ,N,12,2",    "CENAS,N,12,2",   "CENA_SP,N,12,2", "MARZA,N,10,1",
      "CENA_PLN,N,12,2", "CENA_DEW,N,12,2", "WALUTA_DEW,C,3", "TARYFA,C,12",    "VAT,N,2",
      "KURS,N,12,4",     "DEW,C,1",         "MARZA2,N,10,1"};
  store::Structure fields;
  for (const char* l : kDefc) {
    store::FieldDef f;
    store::parse_field_line(l, f);
    fields.push_back(f);
  }
  {
    store::AreaGuard guard(cx);
    // A DEFC left from an earlier calculation is closed before the new one is created under the
    // same alias.
    if (int a = s.area_of("DEFC")) s.close(a);
    s.select(0);
    if (!s.create_cursor("DEFC", fields)) return false;
  }
  const bool wal = trade::var_text(cx, "wal_cennik") == "T";
  const bool ncend = trade::var_text(cx, "std_ncend") == "T";
  KeepPlace k_rob(s, "ROB"), k_cn(s, "CN"), k_mg(s, "MG"), k_dew(s, "DEW");
  for (uint32_t r : rows) {
    s.go(r, "ROB");
    const double ind = num(s, "ROB", "indeks");
    // Goods missing from CN or MG are passed over, so DEFC can end up with fewer rows than ROB.
    if (!trade::seek_index(s, "CN", ind) || !trade::seek_index(s, "MG", ind)) continue;
    const double z = num(s, "ROB", "cenaz"), c = num(s, "ROB", "cenas");
    const double pln = num(s, "MG", "cenas");
    trade::Fields f = {{"indeks", Value(ind, 0)},
                       {"kod_prod", val(s, "CN", "kod_prod")},
                       {"nazwa", val(s, "CN", "nazwa")},
                       {"nazwa_brd", val(s, "CN", "nazwa_brd")},
                       {"jedn_miary", val(s, "CN", "jedn_miary")},
                       {"vat", val(s, "CN", "vat")},
                       {"flaga", Value(text::substr(txt(s, "CN", "uzup"), 1, 1))},
                       {"cenaz", Value(z, 2)},
                       {"cenas", Value(c, 2)},
                       {"cena_pln", Value(pln, 2)},
                       {"dew", Value("N")}};
    // The margin is a share of the sale price: cenaz 75 and cenas 120 give 45 / 120 * 100 = 37.5.
    // A zero sale price gets no margin, which avoids dividing by it.
    if (c != 0) f.emplace_back("marza", Value(trade::r2((c - z) / c * 100), 1));
    if (trade::is_open(s, "DEW") && trade::seek_index(s, "DEW", ind)) {
      std::string w = text::alltrim(txt(s, "DEW", "waluta_r"));
      if (w.empty()) w = text::alltrim(txt(s, "DEW", "waluta"));
      f.emplace_back("cena_dew", Value(num(s, "DEW", "cenar"), 2));
      f.emplace_back("waluta_dew", Value(w));
      f.emplace_back("taryfa", val(s, "DEW", "taryfa"));
      f.emplace_back("kurs", Value(trade::ask_krs(cx, w), 4));
      // With both switches on, an MG price of 0 adds "T" and one of 12.50 does not; with std_ncend
      // off the price does not matter. This pair follows the "N" already in the list, so the
      // sequence of pairs matters.
      if (wal && (!ncend || pln == 0)) f.emplace_back("dew", Value("T"));
    }
    s.append_blank("DEFC");
    s.replace("DEFC", f);
  }
  s.go_top("DEFC");
  shell::lib::run_or_tell(cx, "def_cen", {Value("N")});
  return true;
}

}  // namespace qel::archive
