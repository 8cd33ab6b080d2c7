/*
 * Maintains the contract table KNOT, in which a contract is identified by its number and date and
 * also found by a seven-character category code. The read, the deletion and the picker's results
 * work on the table's current record, which find_contract can set; save_contract instead looks its
 * record up by number and date. Saving holds the file lock from the uniqueness test to the last
 * write, so that two stations cannot take the same code or number between them.
 */
#include "contractors/records/contracts.h"

#include <algorithm>

#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

constexpr const char* kKnot = "KNOT";

// The key of order 1: the number right-aligned in six places, then the date. Number 12 gives "
// 12", which keeps the keys in numeric order; next_contract_number relies on that.
std::string number_key(double nr, Date dt) {
  return text::str(nr, 6) + text::dtoc(dt);
}

// KNOT must be open already, as its area is used without a test.
bool exists(store::Session& s, double nr, Date dt) {
  store::WorkArea* wa = s.area(s.area_of(kKnot));
  shell::lib::RecordGuard back(s, kKnot);
  return shell::lib::seek_in(s, *wa, Value(number_key(nr, dt)), 1);
}

// Exactly seven characters with no blank: "ABC1234" passes, "ABC123" is too short and "AB 1234"
// has a gap.
bool bad_code(const std::string& kat) {
  return text::length(kat) != 7 || kat.find(' ') != std::string::npos;
}

void refuse(Context& cx, const char* text) {
  if (cx.dialogs) cx.dialogs->tell(text, "Nic z tego...", 4);
}

}  // namespace

// One above the larger of the record count and the highest number: 12 records with 40 as the
// highest give 41, while 50 records give 51. An empty table, or one that cannot be opened, gives
// 1. Nothing is reserved, so the number is a proposal until save_contract confirms it under the
// lock.
double next_contract_number(Context& cx) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = shell::lib::open_area(s, kKnot);
  if (!wa) return 1;
  double highest = 0;
  {
    shell::lib::RecordGuard back(s, kKnot);
    shell::lib::OrderGuard order(s, *wa, 1);
    // The last record in order 1 has the highest number, so no scan is needed.
    if (order.ok() && s.go_bottom(kKnot) && !s.eof(kKnot))
      highest = trade::num(s, kKnot, "kontr_nr");
  }
  return std::max<double>(s.reccount(kKnot), highest) + 1;
}

// Gives "nieznany" for code 0, an unknown code or a customer table that cannot be opened, so the
// caller gets a text to show or store in each case.
std::string customer_name(Context& cx, double code) {
  store::Session& s = *cx.session;
  store::WorkArea* odb = shell::lib::open_area(s, "ODB");
  if (code == 0 || !odb) return "nieznany";
  shell::lib::RecordGuard back(s, "ODB");
  if (!shell::lib::seek_in(s, *odb, Value(text::str(code, 6)), 1)) return "nieznany";
  return text::rtrim(trade::txt(s, "ODB", "nazwa"));
}

// At the end of the table it gives a default Contract, so the caller needs no test first.
Contract current_contract(Context& cx) {
  store::Session& s = *cx.session;
  Contract c;
  if (!s.area_of(kKnot) || s.eof(kKnot)) return c;
  auto t = [&](const char* f) { return text::rtrim(trade::txt(s, kKnot, f)); };
  c.kontr_nr = trade::num(s, kKnot, "kontr_nr");
  c.kontr_dt = trade::val(s, kKnot, "kontr_dt").date();
  c.kontr_kat = t("kontr_kat");
  c.kontr_opis = t("kontr_opis");
  c.info_1 = t("info_1");
  c.info_2 = t("info_2");
  c.typ_ktr = t("typ_ktr");
  c.konto_k = t("konto_k");
  c.konto_s = t("konto_s");
  c.konto_z = t("konto_z");
  c.kontrahent = trade::num(s, kKnot, "kontrahent");
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    c.ktr[i] = trade::num(s, kKnot, "ktr_" + n);
    c.ktr_t[i] = t(("ktr_t_" + n).c_str());
  }
  return c;
}

// Changes the caller's contract too: the category code is put in upper case, and a new contract
// may get another number, which the caller must then show.
ContractSave save_contract(Context& cx, Contract& c, bool is_new) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = shell::lib::open_area(s, kKnot);
  if (!wa) return ContractSave::Refused;
  // Put in upper case before the tests, because find_contract seeks the upper-case form.
  c.kontr_kat = text::upper(c.kontr_kat);
  if (bad_code(c.kontr_kat)) {
    refuse(cx, "Kod kategorii nie może być pusty ani zawierać spacji...");
    return ContractSave::BadCode;
  }
  trade::FileLock lock(s, kKnot);
  if (!lock.held()) return ContractSave::Refused;
  {
    shell::lib::RecordGuard back(s, kKnot);
    // A hit under the contract's own number is taken for the contract itself, so saving it with
    // its code unchanged is not refused.
    if (shell::lib::seek_in(s, *wa, Value(c.kontr_kat), 2) &&
        trade::num(s, kKnot, "kontr_nr") != c.kontr_nr) {
      refuse(cx, "Kod kategorii powinien być unikatowy, podaj lepszy...");
      return ContractSave::NotUnique;
    }
  }
  store::AreaGuard keep(s);
  // Another station's contract under the proposed number stays as it is.
  if (is_new)
    while (exists(s, c.kontr_nr, c.kontr_dt)) c.kontr_nr = next_contract_number(cx);
  // Looks up the record to correct. When number and date match none, one is appended, whatever
  // is_new says; either way the replace below writes to the record now current.
  if (!shell::lib::seek_in(s, *wa, Value(number_key(c.kontr_nr, c.kontr_dt)), 1)) {
    s.select(kKnot);
    data::app_bl(cx);
    if (s.eof(kKnot)) return ContractSave::Refused;
    s.replace(kKnot, {{"kontr_nr", Value(c.kontr_nr, 0)}, {"kontr_dt", Value(c.kontr_dt)}});
  }
  // ktr_opis is a copy of the customer's short name, cut to 20 characters and taken at the time of
  // saving; a later change of name reaches it with the next save.
  trade::Fields f{{"kontr_opis", Value(c.kontr_opis)},
                  {"kontr_kat", Value(c.kontr_kat)},
                  {"info_1", Value(c.info_1)},
                  {"info_2", Value(c.info_2)},
                  {"kontrahent", Value(c.kontrahent, 0)},
                  {"ktr_opis", Value(text::left(customer_name(cx, c.kontrahent), 20))},
                  {"typ_ktr", Value(text::upper(text::left(c.typ_ktr, 1)))},
                  {"konto_s", Value(c.konto_s)},
                  {"konto_z", Value(c.konto_z)},
                  {"konto_k", Value(c.konto_k)}};
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    f.emplace_back("ktr_" + n, Value(c.ktr[i], 0));
    f.emplace_back("ktr_t_" + n, Value(text::upper(text::left(c.ktr_t[i], 1))));
  }
  s.replace(kKnot, f);
  s.flush();
  return ContractSave::Saved;
}

// Works on the current record, so the caller must have the contract positioned. Without a dialog
// service nothing is deleted.
bool delete_contract(Context& cx) {
  store::Session& s = *cx.session;
  if (!s.area_of(kKnot) || s.eof(kKnot) || !cx.dialogs) return false;
  const std::string title = text::rtrim(trade::txt(s, kKnot, "kontr_kat")) + " " +
                            text::alltrim(trade::txt(s, kKnot, "kontr_opis"));
  if (!cx.dialogs->ask_yes_no("Czy rzeczywiście chcesz usunąć ten kontrakt z listy?", title))
    return false;
  const bool ok = s.delete_record(kKnot);
  s.unlock(kKnot);
  return ok;
}

// No guards here: order 2 and the position reached by the seek stay in force, so that the contract
// found is the current one for the calls that follow.
bool find_contract(Context& cx, std::string_view typed) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = shell::lib::open_area(s, kKnot);
  if (!wa || !s.set_order(*wa, 2)) return false;
  return s.seek(*wa, Value(text::upper(text::alltrim(typed))));
}

void write_contract_results(Context& cx) {
  const Contract c = current_contract(cx);
  trade::set_var(cx, "glob_knot", Value(text::pad_right(c.kontr_kat, 7)));
  trade::set_var(cx, "glob_knot_nr", Value(c.kontr_nr, 0));
  trade::set_var(cx, "glob_knot_dt", Value(c.kontr_dt));
}

}  // namespace qel::contractors
