/*
 * Moves a deposit between DPZ's current record and a DepositForm, and carries out its status
 * steps. read_deposit fills the form and save_deposit writes it back, either into an appended
 * record or over the current one, while confirm_deposit and return_deposit share stamp_step, which
 * changes the status together with its date, time and user. Apart from a new entry, everything
 * acts on the record DPZ stands on, so the caller must position it first. Tyre lines are packed
 * and unpacked by tyre_text and tyre_of, which must agree on the same columns.
 */
#include "service/deposits/deposit_record.h"

#include <cmath>

#include "platform/core/context.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "trade/posting/numbering.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using trade::num;
using trade::txt;
using trade::val;

constexpr const char* kDpz = "DPZ";

std::string now_text(Context& cx) {
  return trade::time_of_day(cx.clock().now());
}

std::string user(Context& cx) {
  return trade::var_text(cx, "has_user");
}

// "Jan Kowalski" of a login in KODY; blanks when it is not there.
std::string user_name(Context& cx, const std::string& login) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "KODY")) return " ";
  trade::AreaGuard guard(cx);
  // The login is trimmed and padded again to four characters, so that a shorter one still has the
  // width of the key.
  if (!trade::seek_in(s, "KODY", 1, Value(text::pad_right(text::alltrim(login), 4)))) return " ";
  return text::alltrim(txt(s, "KODY", "imie")) + " " + text::alltrim(txt(s, "KODY", "nazwisko"));
}

// Builds one history line from a date, time and user field. Without `always`, an empty date gives
// an empty line, so a step that hasn't happened leaves no caption. The time loses its seconds:
// "14:05:33" shows as "14:05".
std::string stamp_line(Context& cx, const char* caption, const char* date, const char* time,
                       const char* who, bool always) {
  store::Session& s = *cx.session;
  const Value d = val(s, kDpz, date);
  if (!always && (!d.is_date() || d.date().empty())) return {};
  const Date day = d.is_date() ? d.date() : Date();
  return std::string(caption) + text::dtoc(day) + " godz." + text::left(txt(s, kDpz, time), 5) +
         "  " + user_name(cx, txt(s, kDpz, who));
}

Date date_field(store::Session& s, const char* f) {
  const Value v = val(s, kDpz, f);
  return v.is_date() ? v.date() : Date();
}

}  // namespace

// Depth is held to 0..99 so that it can't outgrow its three columns and shift the rest: 120 is
// stored as " 99", -4 as "  0". With rim "S" and depth 7 the text is 50 characters of description,
// "S", "  7" and six blanks, 60 in all.
std::string tyre_text(const TyreLine& t) {
  const std::string letter = t.felga.empty() ? std::string("-") : text::left(t.felga, 1);
  const int depth = std::max(0, std::min(99, t.bieznik));
  return text::pad_right(text::left(t.opis, 50), 50) + letter +
         text::pad_left(std::to_string(depth), 3) + std::string(6, ' ');
}

// The text is padded first so that the cuts work on short or empty fields. An empty field gives a
// blank rim letter, not the "-" of a fresh TyreLine, and depth 0.
TyreLine tyre_of(const std::string& stored) {
  const std::string s = text::pad_right(stored, 60);
  TyreLine t;
  t.opis = text::rtrim(text::left(s, 50));
  t.felga = text::substr(s, 50, 1);
  t.bieznik = static_cast<int>(text::val(text::substr(s, 51, 3)));
  return t;
}

// A blank letter, as tyre_of returns for an empty line, falls to the last return and so enters the
// cycle at "S".
std::string next_rim(const std::string& f) {
  if (f == "S") return "A";
  if (f == "A") return "-";
  return "S";
}

std::string next_season(const std::string& r) {
  return r == "L" ? "Z" : "L";
}

// An unknown status gives an empty text, while status_colour still gives it a colour.
std::string status_text(const std::string& st) {
  if (st == "0") return "przyjęcie wstępne - nie potwierdzone w QEL";
  if (st == "A") return "w magazynie - potwierdzone przyjęcie";
  if (st == "Z") return "zwrócone klientowi";
  if (st == "S") return "skasowane";
  return {};
}

// Red sits in the lowest byte, so "0" gives 255 + 255 * 256 = 65535, yellow. "S" and any unknown
// status share the dark grey at the end.
int status_colour(const std::string& st) {
  auto rgb = [](int r, int g, int b) { return r + g * 256 + b * 65536; };
  if (st == "0") return rgb(255, 255, 0);
  if (st == "A") return rgb(0, 255, 0);
  if (st == "Z") return rgb(192, 192, 192);
  return rgb(127, 127, 127);
}

// Looks the code up as six-character text. `found` is set on every call, so callers needn't clear
// it. Only trailing blanks are cut from the lines, and all four are empty when there is no match.
std::array<std::string, 4> customer_lines(Context& cx, double kod, bool& found) {
  std::array<std::string, 4> out;
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  found = trade::is_open(s, "ODB") && trade::seek_in(s, "ODB", 1, Value(text::str(kod, 6)));
  if (found)
    for (int i = 0; i < 4; ++i)
      out[i] = text::rtrim(txt(s, "ODB", "nazwa_" + std::to_string(i + 1)));
  return out;
}

// The other fields keep the defaults of DepositForm. The status stays empty here, because
// save_deposit writes the status of a new record itself.
DepositForm new_deposit(Context& cx) {
  DepositForm f;
  f.data = cx.clock().today();
  f.godzina = now_text(cx);
  f.stamps[0] = "Rejestruje: " + text::alltrim(trade::var_text(cx, "has_imie")) + " " +
                text::alltrim(trade::var_text(cx, "has_nazwisko"));
  return f;
}

bool has_current_deposit(Context& cx) {
  store::Session& s = *cx.session;
  return trade::is_open(s, kDpz) && !s.eof(kDpz) && !s.bof(kDpz);
}

// The form's defaults suit a new entry, so unit, values and kind are cleared before anything else.
// Without that, an empty list would show "szt.", 1 and "?" as if they belonged to a deposit.
DepositForm read_deposit(Context& cx) {
  DepositForm f;
  f.jedn_miary.clear();
  f.wartosc = f.cenas = 0;
  f.rodzaj.clear();
  if (!has_current_deposit(cx)) return f;
  store::Session& s = *cx.session;
  bool found = false;
  f.kontrah = num(s, kDpz, "kontrah");
  f.nazwy = customer_lines(cx, f.kontrah, found);
  f.status = txt(s, kDpz, "status");
  f.data = date_field(s, "data");
  f.godzina = txt(s, kDpz, "godzina");
  f.data_zwr = date_field(s, "data_zwr");
  f.godz_zwr = txt(s, kDpz, "godz_zwr");
  f.termin = date_field(s, "termin");
  f.ilosc = num(s, kDpz, "ilosc");
  f.jedn_miary = text::rtrim(txt(s, kDpz, "jedn_miary"));
  f.wartosc = num(s, kDpz, "wartosc");
  f.cenas = num(s, kDpz, "cenas");
  f.indeks = num(s, kDpz, "indeks");
  f.kod_prod = text::rtrim(txt(s, kDpz, "kod_prod"));
  f.nazwa = text::rtrim(txt(s, kDpz, "nazwa"));
  f.magazyn = text::rtrim(txt(s, kDpz, "magazyn"));
  f.lokal = text::rtrim(txt(s, kDpz, "lokal"));
  f.uwagi_1 = text::rtrim(txt(s, kDpz, "uwagi_1"));
  f.uwagi_2 = text::rtrim(txt(s, kDpz, "uwagi_2"));
  f.rodzaj = txt(s, kDpz, "rodzaj");
  for (int i = 0; i < 5; ++i) f.opony[i] = tyre_of(txt(s, kDpz, "opis_" + std::to_string(i + 1)));
  f.stamps = {stamp_line(cx, "Przyjęto: ", "data_rej", "godz_rej", "user", true),
              stamp_line(cx, "Potwierdzono: ", "data_pot", "godz_pot", "user_pot", false),
              stamp_line(cx, "Zwrot: ", "data_zwr", "godz_zwr", "user_zwr", false),
              stamp_line(cx, "Skasowano: ", "data_sks", "godz_sks", "user_sks", false),
              stamp_line(cx, "Przesunięto: ", "data_mm", "godz_mm", "user_mm", false)};
  return f;
}

// The customer is checked before any lock or write, so NoCustomer means that DPZ is untouched.
// Failed covers a closed DPZ, a lock not obtained, no current record to correct, and a refused
// write.
DepositSave save_deposit(Context& cx, const DepositForm& f, bool is_new,
                         const std::string& was_mag) {
  store::Session& s = *cx.session;
  bool found = false;
  // Only `found` is of interest here. The names written further down come from the form, not from
  // this lookup.
  customer_lines(cx, f.kontrah, found);
  if (!found) {
    if (cx.dialogs) cx.dialogs->tell("Podaj poprawnego kontrahenta", "Błędne dane");
    return DepositSave::NoCustomer;
  }
  if (!trade::is_open(s, kDpz)) return DepositSave::Failed;
  trade::AreaGuard guard(cx);
  const Date today = cx.clock().today();
  const std::string now = now_text(cx);
  // Empty lines are skipped so that no double blanks appear: "Auto", "", "Serwis", "" becomes
  // "Auto Serwis". The result is cut to 50 characters for kontr_naz.
  std::string names;
  for (const std::string& n : f.nazwy) {
    const std::string t = text::alltrim(n);
    if (t.empty()) continue;
    if (!names.empty()) names += " ";
    names += t;
  }
  // These fields are common to a new entry and a correction. Acceptance date, status and entry
  // number are not among them, so a correction leaves those as they are.
  trade::Fields w = {
      {"kontrah", Value(f.kontrah, 0)},    {"kontr_naz", Value(text::left(names, 50))},
      {"termin", Value(f.termin)},         {"nazwa", Value(f.nazwa)},
      {"indeks", Value(f.indeks, 0)},      {"ilosc", Value(f.ilosc, 4)},
      {"jedn_miary", Value(f.jedn_miary)}, {"wartosc", Value(f.wartosc, 2)},
      {"cenas", Value(f.cenas, 2)},        {"waluta", Value("PLN")},
      {"waluta_s", Value("PLN")},          {"magazyn", Value(text::upper(f.magazyn))},
      {"lokal", Value(f.lokal)},           {"kod_prod", Value(f.kod_prod)},
      {"uwagi_1", Value(f.uwagi_1)},       {"uwagi_2", Value(f.uwagi_2)},
      {"rodzaj", Value(f.rodzaj)}};
  for (int i = 0; i < 5; ++i)
    w.push_back({"opis_" + std::to_string(i + 1), Value(tyre_text(f.opony[i]))});
  if (is_new) {
    store::WorkArea* wa = s.area(kDpz);
    trade::FileLock lock(s, kDpz);
    if (!lock.held()) return DepositSave::Failed;
    const int order = s.order_number(*wa);
    // Order 0 makes go_bottom follow record order instead of the active index. The former order is
    // put back before the append, so the list keeps its sorting. An empty table counts as 0, which
    // makes the first entry number 1.
    s.set_order(*wa, 0);
    s.go_bottom(kDpz);
    const double last = s.eof(kDpz) ? 0 : num(s, kDpz, "num_ewid");
    s.set_order(*wa, order);
    if (!s.append_blank(kDpz)) return DepositSave::Failed;
    // A deposit entered here is registered and confirmed in one step: it starts as "A", with the
    // same date, time and user in both stamps, and never needs confirm_deposit.
    w.insert(w.end(), {{"data", Value(f.data)},
                       {"godzina", Value(f.godzina)},
                       {"num_ewid", Value(last + 1, 0)},
                       {"status", Value("A")},
                       {"data_rej", Value(today)},
                       {"godz_rej", Value(now)},
                       {"user", Value(user(cx))},
                       {"data_pot", Value(today)},
                       {"godz_pot", Value(now)},
                       {"user_pot", Value(user(cx))}});
    return s.replace(kDpz, w) ? DepositSave::Saved : DepositSave::Failed;
  }
  if (!has_current_deposit(cx)) return DepositSave::Failed;
  // A change of storage place gets its own stamp. The new place is compared in upper case because
  // that is how it is written, so retyping "M1" as "m1" is no move. A deposit that had no place
  // before isn't stamped either.
  const std::string was = text::alltrim(was_mag);
  if (!was.empty() && was != text::alltrim(text::upper(f.magazyn)))
    w.insert(w.end(),
             {{"data_mm", Value(today)}, {"godz_mm", Value(now)}, {"user_mm", Value(user(cx))}});
  trade::RecordLock lock(s, kDpz);
  if (!lock.held()) return DepositSave::Failed;
  return s.replace(kDpz, w) ? DepositSave::Saved : DepositSave::Failed;
}

namespace {

// Moves the current deposit from status `from` to `to`. The prefix picks the fields: "zwr" writes
// data_zwr, godz_zwr and user_zwr. The result is false when the status differs, the user declines,
// or the lock or write fails. Without a dialog service nobody can agree, so nothing is written.
bool stamp_step(Context& cx, const char* from, const char* question, const char* title,
                const char* prefix, const char* to) {
  store::Session& s = *cx.session;
  if (!has_current_deposit(cx) || txt(s, kDpz, "status") != from) return false;
  if (!cx.dialogs || !cx.dialogs->ask_yes_no(question, title)) return false;
  // The lock is taken only after the answer, so the record isn't held while the question waits on
  // the screen.
  trade::RecordLock lock(s, kDpz);
  if (!lock.held()) return false;
  const std::string p = prefix;
  // Stamp and status go in one replace, so a status isn't written apart from its date and user.
  return s.replace(kDpz, {{"data_" + p, Value(cx.clock().today())},
                          {"godz_" + p, Value(now_text(cx))},
                          {"user_" + p, Value(user(cx))},
                          {"status", Value(to)}});
}

}  // namespace

bool confirm_deposit(Context& cx) {
  return stamp_step(cx, "0", "Czy rzeczywiście chcesz potwierdzić przyjęcie depozytu?",
                    "REJESTRACJA PRZYJĘCIA DO MAGAZYNU", "pot", "A");
}

bool return_deposit(Context& cx) {
  return stamp_step(cx, "A", "Czy rzeczywiście chcesz zarejestrować zwrot depozytu?",
                    "REJESTRACJA ZWROTU", "zwr", "Z");
}

}  // namespace qel::service
