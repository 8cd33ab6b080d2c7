/*
 * Turns a task's fields into the texts of the lists and of the detail panel. The task formatters
 * read through a TaskFields function, so the same code serves a CRM record and its copy in a list
 * cursor; fields_of makes that function for the current record of an alias. The small helpers
 * below settle what a missing or differently typed value looks like, so that the formatters need
 * few checks of their own. client_card differs in that it opens the client's own table and looks
 * the record up by kind and code.
 */
#include "crm/records/task_view.h"

#include <cmath>

#include "crm/records/task_text.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/documents/payments.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

std::string t(const TaskFields& f, std::string_view name) {
  // A value that is not text, such as that of a missing field, reads as an empty string.
  const Value v = f(name);
  return v.is_text() ? v.text() : std::string();
}
std::string trim(const TaskFields& f, std::string_view name) {
  return text::alltrim(t(f, name));
}
double n(const TaskFields& f, std::string_view name) {
  return f(name).number();
}
std::string moment_text(const TaskFields& f, std::string_view name) {
  const Value v = f(name);
  return v.is_datetime() && !v.datetime().empty() ? text::ttoc(v.datetime()) : std::string();
}

}  // namespace

TaskFields fields_of(Context& cx, std::string_view alias) {
  store::Session* s = cx.session.get();
  // The alias is copied because the returned function may outlive the caller's string_view. The
  // record is not fixed: each call reads the one current at that time, so moving the record
  // pointer changes the answers. The session pointer must stay valid for as long as the function
  // is used.
  std::string a(alias);
  return [s, a](std::string_view field) {
    return s ? shell::lib::field_or(*s, a, field, Value()) : Value();
  };
}

// The headings match task_row by position, so a column moved here has to move there as well.
// "Kontrakt" stands twice, at 12 and 20, and both columns show kontr_kat.
const std::array<const char*, kColumns> kColumnHeaders = {"*",
                                                          "Status",
                                                          "!",
                                                          "Dla",
                                                          "termin",
                                                          "Dla kogo",
                                                          "kontrahent",
                                                          "zgoda",
                                                          "opis",
                                                          "kategoria",
                                                          "Osoba kontakt.",
                                                          "Telefon kontakt.",
                                                          "Kontrakt",
                                                          "Klasa",
                                                          "z dnia",
                                                          "zadanie",
                                                          "komentarz końcowy",
                                                          "komentarz",
                                                          "Poprzednik",
                                                          "Następnik",
                                                          "Kontrakt"};

std::array<std::string, kColumns> task_row(const TaskFields& f) {
  std::array<std::string, kColumns> c;
  const std::string poziom = trim(f, "poziom");
  // The first match wins: a comment hides the satisfaction mark, and that hides the "!!!" of
  // sub_kat -1. Levels 3 and empty have no face, so they can still show "!!!".
  if (!trim(f, "komentarz").empty())
    c[0] = "X";
  else if (poziom == "1" || poziom == "2")
    c[0] = ":(";
  else if (poziom == "4" || poziom == "5")
    c[0] = ":)";
  else if (n(f, "sub_kat") == -1)
    c[0] = "!!!";
  c[1] = t(f, "status");
  c[2] = t(f, "priorytet");
  c[3] = t(f, "przeznacz");
  // A finished task shows the day it was done, the others their due day and hour.
  if (trim(f, "status") == "OLD") {
    const Value k = f("time_kon");
    c[4] = k.is_datetime() ? text::dtoc(k.datetime().date()) : std::string();
  } else {
    c[4] = text::dtoc(f("termin").date()) + " (" + t(f, "termin_g") + ")";
  }
  c[5] = t(f, "prac_opis");
  c[6] = text::str(n(f, "kontrahent"), 6) + " (" + t(f, "typ_kontr") + ")";
  // Three fixed places keep the letters aligned from row to row. C has the reverse test: it shows
  // unless not_flup is "T". With zgoda "T" and the other two not, the text is "A", three blanks
  // and "C".
  c[7] = std::string(trim(f, "zgoda") == "T" ? "A" : " ") + " " +
         (trim(f, "zgoda_2") == "T" ? "B" : " ") + " " + (trim(f, "not_flup") != "T" ? "C" : " ");
  c[8] = t(f, "ktr_opis");
  c[9] = trim(f, "kat_opis") +
         (n(f, "kategoria") == 2 && n(f, "sub_kat") == 0 ? " nieklasyfikowany" : "");
  c[10] = t(f, "osoba");
  c[11] = t(f, "tel_osoba");
  c[12] = t(f, "kontr_kat");
  std::string classes;
  // Empty classes at the front add no blank, so a lone klasa_3 appears without an indent. Blanks
  // left by empty ones at the end are trimmed off below.
  for (const char* k : {"klasa_1", "klasa_2", "klasa_3", "klasa_4", "klasa_5"})
    classes += (classes.empty() ? "" : " ") + trim(f, k);
  c[13] = text::rtrim(classes);
  c[14] = moment_text(f, "time_rej");
  c[15] = memo_line(t(f, "tresc")) + " " + t(f, "vin");
  c[16] = memo_line(t(f, "tresc_kon"));
  c[17] = memo_line(t(f, "komentarz"));
  c[18] = moment_text(f, "time_prev");
  c[19] = moment_text(f, "time_next");
  c[20] = t(f, "kontr_kat");
  return c;
}

std::string task_box(const TaskFields& f) {
  std::string out = "Termin: " + text::dtoc(f("termin").date()) + "  Godzina: " + t(f, "termin_g");
  const double czas = n(f, "czas");
  // No duration is shown for 0. Up to and including 60 it is given in minutes, above that in hours
  // with one decimal: 60 gives "60 min", 90 gives "1.5 h".
  if (czas > 0) {
    out += "   Czas trwania: ";
    out += czas > 60 ? text::alltrim(text::str(czas / 60.0, 10, 1)) + " h"
                     : text::alltrim(text::str(czas, 10, 0)) + " min";
  }
  return out + kCr + trim(f, "tresc");
}

std::string satisfaction(std::string_view poziom) {
  static const char* names[] = {"bardzo niezadowolony", "niezadowolony", "obojętny", "zadowolony",
                                "bardzo zadowolony"};
  const std::string p = text::alltrim(poziom);
  // The length test keeps values such as "12" from being read by their first digit. "4" gives
  // index 3, "zadowolony"; anything outside 1 to 5 counts as not applicable.
  if (p.size() == 1 && p[0] >= '1' && p[0] <= '5') return names[p[0] - '1'];
  return "nie dotyczy";
}

std::string closing_box(const TaskFields& f, bool level_as_text) {
  // A task that is not finished has no consents or satisfaction to show, so its closing text
  // stands alone.
  if (trim(f, "status") != "OLD") return t(f, "tresc_kon");
  std::string out = "Zgoda: ";
  if (trim(f, "zgoda") == "T") out += "A";
  if (trim(f, "zgoda_2") == "T") out += " B";
  if (trim(f, "not_flup") == "T") out += ", f-up brak zgody";
  out += kCr;
  out += "Wskaźnik realizacji: " + (level_as_text ? satisfaction(t(f, "poziom")) : t(f, "poziom")) +
         "  (" + trim(f, "sub_poz") + ")";
  return out + kCr + t(f, "tresc_kon");
}

std::string history_box(Context& cx, const TaskFields& f) {
  auto name = [&](std::string_view field) { return trade::def_user(cx, trim(f, field)); };
  std::string out = moment_text(f, "time_rej") + "  Rejestrował: " + name("user_rej");
  struct Step {
    const char* user;
    const char* time;
    const char* label;
  };
  // The steps come in this fixed order, not sorted by time. A step is left out when its user is
  // empty, while the line on registration above is written in any case.
  for (const Step& st :
       {Step{"user_upd", "time_upd", " Korygował: "}, Step{"user_akt", "time_akt", " Prowadzący: "},
        Step{"user_kon", "time_kon", " Zrealizował: "},
        Step{"user_del", "time_del", " Skasował: "}})
    if (!trim(f, st.user).empty()) out += kCr + moment_text(f, st.time) + st.label + name(st.user);
  return out;
}

Consent consent_of(std::string_view v) {
  const std::string c = text::alltrim(v);
  return c == "T" ? Consent::Given : c == "N" ? Consent::Refused : Consent::Unknown;
}

ClientCard client_card(Context& cx, std::string_view kind, double code) {
  ClientCard card;
  const std::string k = text::alltrim(kind);
  // The kind selects the table. An unknown kind, a missing session, a table that does not open or
  // a code not found all return the default card, with `found` false and the consents Unknown.
  const char* alias = k == "O" ? "ODB" : k == "D" ? "DST" : k == "P" ? "PRAC" : nullptr;
  if (!alias || !cx.session) return card;
  store::Session& s = *cx.session;
  store::WorkArea* wa = shell::lib::open_area(s, alias);
  if (!wa) return card;
  shell::lib::RecordGuard back(s, alias);
  // The code is sought as text of width 6, the form the keys of order 1 must have for a match.
  if (!shell::lib::seek_in(s, *wa, Value(text::str(code, 6)), 1)) return card;
  auto f = [&](const char* name) { return text::alltrim(shell::lib::field_text(s, alias, name)); };
  card.found = true;
  std::string keys;
  // The separator follows empty keys too, so their positions stay visible: two filled keys give
  // "a; b; ; ; ; ".
  for (const char* key : {"klucz_1", "klucz_2", "klucz_3", "klucz_4", "klucz_5"})
    keys += f(key) + "; ";
  card.description = f("nazwa_1") + " " + f("nazwa_2") + kCr + f("nazwa_3") + " " + f("nazwa_4") +
                     kCr + f("nip") + kCr + keys + kCr + f("tel_2") + kCr + f("e_mail");
  card.zgoda = consent_of(f("zgoda"));
  card.zgoda_2 = consent_of(f("zgoda_2"));
  card.not_flup = consent_of(f("not_flup"));
  card.red_zgoda = card.zgoda == Consent::Refused;
  card.red_zgoda_2 = card.zgoda_2 == Consent::Refused;
  // not_flup runs against the other two: a "T" there means no consent to follow-up, so Given is
  // the state drawn in red.
  card.red_flup = card.not_flup == Consent::Given;
  return card;
}

}  // namespace qel::crm
