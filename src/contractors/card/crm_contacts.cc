/*
 * Reads one customer's records from the CRM table into memory and appends new ones, with helpers
 * that turn a record into the texts shown. fill replaces the list by seeking each status in turn;
 * save writes the table first and then adds the stored record to the same list. Both use
 * read_current, which depends on the table's current record, and both sort the list, so row
 * numbers can change after a save. Record guards put the table's position back on return.
 */
#include "contractors/card/crm_contacts.h"

#include <algorithm>
#include <tuple>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

constexpr const char* kCrm = "CRM";

// Splits at CR, LF or CR LF, the pair counting as one break. The result has at least one element:
// "a\r\nb\n" gives "a", "b" and "".
std::vector<std::string> lines_of(const std::string& t) {
  std::vector<std::string> out(1);
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '\r' || t[i] == '\n') {
      if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
      out.emplace_back();
    } else {
      out.back() += t[i];
    }
  }
  return out;
}

}  // namespace

std::string priority_mark(const std::string& p) {
  const std::string t = text::alltrim(p);
  return t == "5" ? "!!" : t == "4" ? "!" : "";
}

std::string person_text(const CrmRow& r) {
  return text::alltrim(r.osoba) + "   " + text::alltrim(r.tel_osoba);
}

// Joins the first four lines with blanks to fit one table cell. An empty line still adds its
// blank, so "a", "", "b" gives two blanks between the letters.
std::string task_text(const std::string& tresc) {
  std::string out;
  const std::vector<std::string> l = lines_of(tresc);
  for (size_t i = 0; i < l.size() && i < 4; ++i) out += (i ? " " : "") + text::alltrim(l[i]);
  return out;
}

// Lines end in a lone CR, which CrmPage turns into LF for its text field. An empty text still
// takes its line, so the positions stay fixed.
std::string record_text(const CrmRow& r) {
  return r.termin_g + " - " + text::alltrim(r.osoba) + "\r" + text::alltrim(r.tel_osoba) + "\r" +
         text::alltrim(r.tresc) + "\r" + text::alltrim(r.tresc_akt) + "\r" +
         text::alltrim(r.tresc_kon);
}

std::string employee_name(Context& cx, double code) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = shell::lib::open_area(s, "PRAC");
  if (!wa)
    return text::alltrim(trade::var_text(cx, "has_imie")) + " " +
           text::alltrim(trade::var_text(cx, "has_nazwisko"));
  shell::lib::RecordGuard back(s, "PRAC");
  if (!shell::lib::seek_in(s, *wa, Value(text::str(code, 6)), 1)) return "???";
  return text::alltrim(trade::txt(s, "PRAC", "imie")) + " " +
         text::alltrim(trade::txt(s, "PRAC", "nazwisko"));
}

// Tests the form only: "09:30" passes, "9:30" fails on its length.
bool due_time_complete(const std::string& t) {
  if (t.size() != 5 || t[2] != ':') return false;
  for (size_t i : {0u, 1u, 3u, 4u})
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

// Works on whatever record CRM stands on, so the caller positions and guards it. The status is
// trimmed on both sides because the page compares it with plain "NEW" and "AKT".
CrmRow CrmContacts::read_current() {
  store::Session& s = *cx_.session;
  auto t = [&](const char* f) { return text::rtrim(trade::txt(s, kCrm, f)); };
  CrmRow r;
  r.rekord = s.recno(kCrm);
  r.status = text::alltrim(t("status"));
  r.priorytet = t("priorytet");
  r.termin = trade::val(s, kCrm, "termin").date();
  r.termin_g = t("termin_g");
  r.osoba = t("osoba");
  r.tel_osoba = t("tel_osoba");
  r.kat_opis = t("kat_opis");
  r.tresc = t("tresc");
  r.tresc_akt = t("tresc_akt");
  r.tresc_kon = t("tresc_kon");
  r.system = t("system");
  r.pracownik = trade::num(s, kCrm, "pracownik");
  return r;
}

// Swapping a and b in the comparison gives descending order. Times compare as text, which works
// for zero-filled hh:mm. Rows with equal date and time keep the order they had.
void CrmContacts::sort() {
  std::stable_sort(rows_.begin(), rows_.end(), [](const CrmRow& a, const CrmRow& b) {
    return std::tie(b.termin, b.termin_g) < std::tie(a.termin, a.termin_g);
  });
}

bool CrmContacts::fill(double customer) {
  store::Session& s = *cx_.session;
  rows_.clear();
  store::WorkArea* wa = shell::lib::open_area(s, kCrm);
  if (!wa) return false;
  shell::lib::RecordGuard back(s, kCrm);
  shell::lib::OrderGuard order(s, *wa, 3);
  // Without the index order there is nothing to seek in, yet CRM is open: the result is true with
  // an empty list.
  if (!order.ok()) return true;
  for (const char* st : {"NEW", "AKT", "OLD"}) {
    // The key is the status followed by the customer's number padded to 6, "NEW   123" for
    // customer 123. Matching records lie together in this order, so the loop stops at the first
    // one with another status or customer.
    if (!s.seek(*wa, Value(std::string(st) + text::str(customer, 6)))) continue;
    for (; !s.eof(kCrm) && text::alltrim(trade::txt(s, kCrm, "status")) == st &&
           trade::num(s, kCrm, "kontrahent") == customer;
         s.skip(1, kCrm))
      rows_.push_back(read_current());
  }
  sort();
  return true;
}

ContactSave CrmContacts::save(double customer, const std::string& names, const NewContact& c,
                              int* row) {
  // Both checks on the input come before the table is touched, so a refused contact leaves no
  // blank record behind.
  if (c.pracownik == 0) return ContactSave::NoEmployee;
  if (c.termin.empty() || !due_time_complete(c.termin_g)) return ContactSave::NoDue;
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, kCrm)) return ContactSave::Failed;
  shell::lib::RecordGuard back(s, kCrm);
  const DateTime now = cx_.clock().now();
  const std::string user = trade::var_text(cx_, "has_user");
  const double prac = trade::var_num(cx_, "has_prac");
  trade::Fields f{{"time_rej", Value(now)},
                  {"user_rej", Value(user)},
                  {"prac_rej", Value(prac, 0)},
                  {"kontrahent", Value(customer, 0)},
                  {"kontr_lok", Value(customer, 0)},
                  {"typ_kontr", Value("O")},
                  {"ktr_opis", Value(text::left(names, 60))},
                  {"system", Value("QEL")},
                  {"status", Value(c.done ? "OLD" : "NEW")},
                  {"tresc", Value(c.tresc)},
                  {"termin", Value(c.termin)},
                  {"termin_g", Value(c.termin_g)},
                  {"czas", Value(15)},
                  {"pracownik", Value(c.pracownik, 0)},
                  {"prac_opis", Value(text::left(c.prac_opis, 30))},
                  {"kategoria", Value(2)},
                  {"kat_opis", Value("Kontakt QEL")}};
  // A contact saved as done is closed at once, with the same moment, user and employee as its
  // registration, and its text serves as the closing text too.
  if (c.done) {
    // Built in place: a moved Value temporary trips a false maybe-uninitialized.
    f.emplace_back("time_kon", now);
    f.emplace_back("user_kon", user);
    f.emplace_back("tresc_kon", c.tresc);
    f.emplace_back(std::piecewise_construct, std::forward_as_tuple("prac_kon"),
                   std::forward_as_tuple(prac, 0));
  }
  if (!s.append_blank(kCrm)) return ContactSave::Failed;
  if (!s.replace(kCrm, f)) return ContactSave::Failed;
  s.unlock(kCrm);
  s.flush();
  // Read while CRM still stands on the new record; the guard moves it back on return.
  const CrmRow added = read_current();
  rows_.push_back(added);
  sort();
  // Sorting may have put the new row anywhere, so its index is found by record number. The
  // caller's row is left alone unless the save succeeds.
  if (row)
    for (size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].rekord == added.rekord) *row = static_cast<int>(i);
  return ContactSave::Saved;
}

}  // namespace qel::contractors
