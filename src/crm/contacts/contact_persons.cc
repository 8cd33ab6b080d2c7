/*
 * Reads a client's block, contact persons and CRM history from the tables, and writes one person
 * back to KNTK. fill_contacts rebuilds K_TMP and returns the KNTK record numbers in the same
 * order, so the number found for a list row can be passed to save_contact as `rec`. contact_of_row
 * reads the K_TMP copy while save_contact writes KNTK alone, so the list must be filled again
 * before it shows a saved change. Lookups go by keys that hold the client's number in a width of
 * six.
 */
#include "crm/contacts/contact_persons.h"

#include <algorithm>

#include "crm/records/task_ops.h"
#include "crm/records/task_text.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

constexpr const char* kKntk = "KNTK";

std::string txt(store::Session& s, const char* alias, const char* f) {
  return shell::lib::field_text(s, alias, f);
}

// A blank or any other mark gives Unknown, so "not asked" is kept apart from a refusal.
Consent consent(const std::string& v) {
  const std::string t = text::alltrim(v);
  return t == "T" ? Consent::Given : t == "N" ? Consent::Refused : Consent::Unknown;
}

// A missing employee table or an unknown number gives a bracketed text instead of a name, so a
// history entry is still printed.
std::string employee_name(store::Session& s, double employee) {
  store::WorkArea* prac = shell::lib::open_area(s, "PRAC");
  if (!prac) return "(brak kartoteki pracowników)";
  shell::lib::RecordGuard back(s, "PRAC");
  if (!shell::lib::seek_in(s, *prac, Value(text::str(employee, 6)), 1))
    return "(nieznany pracownik)";
  return text::alltrim(txt(s, "PRAC", "imie")) + " " + text::alltrim(txt(s, "PRAC", "nazwisko"));
}

// Describes the record current in kCrm; client_history moves to each record before calling.
std::string describe(store::Session& s) {
  std::string klasy;
  for (const char* f : {"klasa_1", "klasa_2", "klasa_3", "klasa_4", "klasa_5"})
    klasy += (klasy.empty() ? "" : " ") + txt(s, kCrm, f);
  const Date due = trade::val(s, kCrm, "termin").date();
  // An empty date is printed as a blank of the same shape, which keeps the rest of the line in
  // place.
  return "Termin: " + (due.empty() ? std::string("    .  .  ") : text::dtoc(due)) + " " +
         txt(s, kCrm, "termin_g") + "  dla: " + employee_name(s, trade::num(s, kCrm, "pracownik")) +
         "   Kategoria: " + txt(s, kCrm, "kat_opis") + kCr +
         "Osoba: " + text::alltrim(txt(s, kCrm, "osoba")) +
         "   tel: " + text::alltrim(txt(s, kCrm, "tel_osoba")) + kCr + "Klasa: " + klasy + kCr +
         text::alltrim(txt(s, kCrm, "tresc")) + kCr + text::alltrim(txt(s, kCrm, "tresc_akt")) +
         kCr + text::alltrim(txt(s, kCrm, "tresc_kon")) + kCr + "---------- ----------";
}

// The field's text cut to its width, as the table stores it.
Value fit(store::WorkArea& wa, const char* field, const std::string& v) {
  // A name the table does not have gives the text back uncut.
  const int i = wa.table->field_index(field);
  if (i < 0) return Value(v);
  return Value(text::left(v, static_cast<size_t>(wa.table->fields()[static_cast<size_t>(i)].len)));
}

}  // namespace

// `found` stays false when ODB cannot be opened, the code is 0 or no record matches. Callers test
// it and not the name, which may be blank in a record that exists.
ContactClient contact_client(Context& cx, double client) {
  ContactClient c;
  store::Session& s = *cx.session;
  store::WorkArea* odb = shell::lib::open_area(s, "ODB");
  if (!odb || client == 0) return c;
  shell::lib::RecordGuard back(s, "ODB");
  if (!shell::lib::seek_in(s, *odb, Value(text::str(client, 6)), 1)) return c;
  c.found = true;
  c.nazwa = text::rtrim(txt(s, "ODB", "nazwa"));
  c.nazwa_1 = text::rtrim(txt(s, "ODB", "nazwa_1"));
  c.nazwa_2 = text::rtrim(txt(s, "ODB", "nazwa_2"));
  // nazwa_3 holds two values: its first six characters are the post code and the city follows.
  const std::string n3 = txt(s, "ODB", "nazwa_3");
  c.kod_poczt = text::rtrim(text::left(n3, 6));
  c.miasto = text::rtrim(text::substr(n3, 7, 40));
  c.adres = text::rtrim(txt(s, "ODB", "nazwa_4"));
  c.nip = text::rtrim(txt(s, "ODB", "nip"));
  c.zgoda = consent(txt(s, "ODB", "zgoda"));
  c.zgoda_2 = consent(txt(s, "ODB", "zgoda_2"));
  return c;
}

// Seeks the client's first person and walks on while the key stays the same. If either table
// cannot be opened, K_TMP is left as it was and the result is empty.
std::vector<uint32_t> fill_contacts(Context& cx, double client) {
  std::vector<uint32_t> recs;
  store::Session& s = *cx.session;
  store::WorkArea* work = shell::lib::open_area(s, kContactWork);
  store::WorkArea* kntk = shell::lib::open_area(s, kKntk);
  if (!work || !kntk) return recs;
  // zap works on the selected area, so K_TMP has to be selected first; the guard is there for the
  // caller's selection.
  store::AreaGuard keep(s);
  s.select(kContactWork);
  // Emptied before the client is tested, so code 0 leaves an empty list and not the previous
  // client's persons. Row numbers start again at 1, which the lookup by row number relies on.
  s.zap();
  if (client != 0) {
    shell::lib::RecordGuard back(s, kKntk);
    shell::lib::OrderGuard order(s, *kntk, 1);
    // For client 42 the key is "O" and then 42 in a width of six. The loop builds the same text
    // from each record and stops at the first that differs, so tag 1 must keep equal keys
    // together.
    const std::string key = "O" + text::str(client, 6);
    if (order.ok() && shell::lib::seek_in(s, *kntk, Value(key))) {
      for (; !s.eof(kKntk) &&
             txt(s, kKntk, "rodzaj") + text::str(trade::num(s, kKntk, "kod"), 6) == key;
           s.skip(1, kKntk)) {
        trade::Fields v;
        // K_TMP may come from an opener with its own columns, so only names present in both tables
        // are copied.
        for (const auto& f : kntk->table->fields())
          if (f.type != '0' && work->table->field_index(f.name) >= 0)
            if (auto x = s.field(kKntk, f.name)) v.emplace_back(f.name, *x);
        // The number is added only after a row was appended, so entry n-1 belongs to row n even if
        // an append fails.
        if (s.append_blank(kContactWork)) {
          s.replace(kContactWork, v);
          s.unlock(kContactWork);
          recs.push_back(s.recno(kKntk));
        }
      }
    }
  }
  s.go_top(kContactWork);
  return recs;
}

// Without K_TMP, or past its last row, the form stays blank with both flags false. Any `plec` but
// "K" and any `prezes` but "T" also read as false.
ContactForm contact_of_row(Context& cx) {
  ContactForm f;
  store::Session& s = *cx.session;
  if (!shell::lib::open_area(s, kContactWork) || s.eof(kContactWork)) return f;
  auto t = [&](const char* n) { return text::rtrim(txt(s, kContactWork, n)); };
  f.nazwisko = t("nazwisko");
  f.imie = t("imie");
  f.kod_poczt = t("kod_poczt");
  f.miasto = t("miasto");
  f.adres = t("adres");
  f.telefon = t("telefon");
  f.faks = t("faks");
  f.komorka = t("komorka");
  f.e_mail = t("e_mail");
  f.pj_kat = t("pj_kat");
  f.pj_num = t("pj_num");
  f.dw_num = t("dw_num");
  f.pj_dat = shell::lib::field_or(s, kContactWork, "pj_dat", Value(Date())).date();
  f.dw_dat = shell::lib::field_or(s, kContactWork, "dw_dat", Value(Date())).date();
  f.kobieta = text::alltrim(t("plec")) == "K";
  f.prezes = text::alltrim(t("prezes")) == "T";
  return f;
}

std::string client_history(Context& cx, double client) {
  std::string out;
  store::Session& s = *cx.session;
  store::WorkArea* crm = shell::lib::open_area(s, kCrm);
  if (!crm) return out;
  shell::lib::RecordGuard back(s, kCrm);
  shell::lib::OrderGuard order(s, *crm, 3);
  if (!order.ok()) return out;
  const std::string line(100, '-');
  const std::pair<const char*, const char*> groups[] = {{"AKT", "ZADANIA W TOKU"},
                                                        {"NEW", "ZADANIA DO WYKONANIA"},
                                                        {"OLD", "ZADANIA WYKONANE"},
                                                        {"DEL", "ZADANIA SKASOWANE"}};
  for (const auto& [status, heading] : groups) {
    // Order 3 is searched by status and client together, for example "NEW" and then 42 in a width
    // of six, so one seek finds the start of each group.
    const std::string key = std::string(status) + text::str(client, 6);
    std::vector<uint32_t> recs;
    if (shell::lib::seek_in(s, *crm, Value(key)))
      for (; !s.eof(kCrm) && text::left(txt(s, kCrm, "status"), 3) +
                                     text::str(trade::num(s, kCrm, "kontrahent"), 6) ==
                                 key;
           s.skip(1, kCrm))
        recs.push_back(s.recno(kCrm));
    // A status without records prints no heading.
    if (recs.empty()) continue;
    out += kCr + line + kCr + heading + kCr + line + kCr;
    // The index is walked forwards and printed backwards: records gathered as 5, 9, 12 come out as
    // 12, 9, 5.
    for (auto r = recs.rbegin(); r != recs.rend(); ++r) {
      s.go(*r, kCrm);
      out += describe(s) + kCr;
    }
  }
  return out;
}

// The client is checked before anything is written, then the fields are gathered once for both a
// new person and a correction.
ContactSaved save_contact(Context& cx, double client, uint32_t rec, const ContactForm& f) {
  store::Session& s = *cx.session;
  store::WorkArea* kntk = shell::lib::open_area(s, kKntk);
  if (client == 0 || !contact_client(cx, client).found) return ContactSaved::NoClient;
  if (!kntk) return ContactSaved::Failed;
  shell::lib::RecordGuard back(s, kKntk);
  trade::Fields v;
  for (const auto& [name, value] :
       {std::pair<const char*, const std::string*>{"nazwisko", &f.nazwisko},
        {"imie", &f.imie},
        {"kod_poczt", &f.kod_poczt},
        {"miasto", &f.miasto},
        {"adres", &f.adres},
        {"telefon", &f.telefon},
        {"faks", &f.faks},
        {"komorka", &f.komorka},
        {"e_mail", &f.e_mail},
        {"pj_kat", &f.pj_kat},
        {"pj_num", &f.pj_num},
        {"dw_num", &f.dw_num}})
    if (kntk->table->field_index(name) >= 0) v.push_back({name, fit(*kntk, name, *value)});
  v.push_back({"pj_dat", Value(f.pj_dat)});
  v.push_back({"dw_dat", Value(f.dw_dat)});
  v.push_back({"plec", Value(f.kobieta ? "K" : "M")});
  v.push_back({"prezes", Value(f.prezes ? "T" : "N")});
  bool ok = false;
  // Kind, client and registration time are written only for a new person; a correction leaves them
  // as they are.
  if (rec == 0) {
    if (!s.append_blank(kKntk)) return ContactSaved::Failed;
    v.push_back({"rodzaj", Value("O")});
    v.push_back({"kod", Value(client, 0)});
    v.push_back({"time_rej", Value(cx.clock().now())});
    ok = s.replace(kKntk, v);
    // Released whether or not the write succeeded, so a failed one does not keep the new record
    // locked.
    s.unlock(kKntk);
  } else {
    // The table may have become shorter since the list was filled, so the number is checked before
    // moving to it.
    if (rec > s.reccount(kKntk) || !s.go(rec, kKntk)) return ContactSaved::NotFound;
    // The lock comes before the check of the owner; in the other order another station could
    // change the record between the check and the write.
    trade::RecordLock lock(s, kKntk);
    if (!lock.held()) return ContactSaved::Failed;
    // Read again under the lock: the record must still be the client's person.
    if (s.deleted(kKntk) || text::alltrim(txt(s, kKntk, "rodzaj")) != "O" ||
        trade::num(s, kKntk, "kod") != client)
      return ContactSaved::NotFound;
    ok = s.replace(kKntk, v);
  }
  if (!ok) return ContactSaved::Failed;
  s.flush();
  return ContactSaved::Done;
}

// Failed leaves the switch for the general message at the end. NoPerson is never returned by
// save_contact; the window sets it itself.
std::string contact_message(ContactSaved r) {
  switch (r) {
    case ContactSaved::Done:
      return "";
    case ContactSaved::NoClient:
      return "Brak kodu kartoteki centralnej...";
    case ContactSaved::NoPerson:
      return "Mam problem z zapisem, zgłoś ten przypadek autorowi programu... kod-1";
    case ContactSaved::NotFound:
      return "Mam problem z zapisem, zgłoś ten przypadek autorowi programu... kod-2";
    case ContactSaved::Failed:
      break;
  }
  return "Nie udało się zapisać osoby do kontaktów - spróbuj jeszcze raz...";
}

}  // namespace qel::crm
