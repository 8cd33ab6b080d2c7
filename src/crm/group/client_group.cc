/*
 * Turns pasted lines into clients and appends one row per resolved line to the cursor TMPK. A line
 * is looked up as a VIN through the vehicle table or as a NIP through the customer table; the
 * client code found then leads to a contact person. The cursor has to exist before lines are
 * resolved, and rows are added to what it already holds. Lookups put their tables back on the
 * record they stood on.
 */
#include "crm/group/client_group.h"

#include <QClipboard>
#include <QGuiApplication>

#include "crm/records/task_text.h"
#include "platform/core/context.h"
#include "platform/store/field.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/text.h"
#include "trade/trade_env.h"

namespace qel::crm {

namespace {

std::string t(store::Session& s, const char* alias, const char* f) {
  return text::alltrim(shell::lib::field_text(s, alias, f));
}

struct Found {
  double kod = 0;
  std::string nazwa_1, nazwa_2;
};

// Fills the names from f.kod, which must be set beforehand; they stay empty when ODB cannot be
// opened or has no such code.
void names_of(store::Session& s, Found& f) {
  store::WorkArea* odb = shell::lib::open_area(s, "ODB");
  if (!odb) return;
  shell::lib::RecordGuard back(s, "ODB");
  if (shell::lib::seek_in(s, *odb, Value(text::str(f.kod, 6)), 1)) {
    f.nazwa_1 = t(s, "ODB", "nazwa_1");
    f.nazwa_2 = t(s, "ODB", "nazwa_2");
  }
}

Found by_vin(store::Session& s, const std::string& vin) {
  Found f;
  store::WorkArea* main = shell::lib::open_area(s, "MAIN");
  if (!main) return f;
  shell::lib::RecordGuard back(s, "MAIN");
  // The key is built by field_key from the table's own nr_nadwoz field, not taken from the raw
  // text.
  if (!shell::lib::seek_in(s, *main, Value(shell::lib::field_key(*main, "nr_nadwoz", vin, false)),
                           3))
    return f;
  // The owner's code is kept even if his card is then not found, so such a line still resolves,
  // with empty names. An owner of 0 counts as no client.
  f.kod = trade::num(s, "MAIN", "wlasciciel");
  if (f.kod > 0) names_of(s, f);
  return f;
}

Found by_nip(store::Session& s, const std::string& nip) {
  Found f;
  store::WorkArea* odb = shell::lib::open_area(s, "ODB");
  // Anything but ten characters after trimming is refused before the search, so a short fragment
  // or an empty text never reaches the index.
  if (!odb || text::rtrim(nip).size() != 10) return f;
  shell::lib::RecordGuard back(s, "ODB");
  if (!shell::lib::seek_in(s, *odb, Value(nip), 6)) return f;
  f.kod = trade::num(s, "ODB", "kod");
  f.nazwa_1 = t(s, "ODB", "nazwa_1");
  f.nazwa_2 = t(s, "ODB", "nazwa_2");
  return f;
}

struct Person {
  std::string imie, nazwisko, komorka, e_mail;
};

// Walks the client's contacts in the order of tag 1 and takes the first with a first name or a
// surname. With none, all four texts come back empty and the client is still listed.
Person first_person(store::Session& s, double client) {
  Person p;
  store::WorkArea* kntk = shell::lib::open_area(s, "KNTK");
  if (!kntk) return p;
  shell::lib::RecordGuard back(s, "KNTK");
  shell::lib::OrderGuard order(s, *kntk, 1);
  // The key joins the kind "O" with the code in six places; the loop below rebuilds it from each
  // record and stops at the first that differs.
  const std::string key = "O" + text::str(client, 6);
  if (!order.ok() || !shell::lib::seek_in(s, *kntk, Value(key))) return p;
  for (; !s.eof("KNTK") &&
         shell::lib::field_text(s, "KNTK", "rodzaj") + text::str(trade::num(s, "KNTK", "kod"), 6) ==
             key;
       s.skip(1, "KNTK"))
    if (!t(s, "KNTK", "imie").empty() || !t(s, "KNTK", "nazwisko").empty())
      return {t(s, "KNTK", "imie"), t(s, "KNTK", "nazwisko"), t(s, "KNTK", "komorka"),
              t(s, "KNTK", "e_mail")};
  return p;
}

}  // namespace

bool make_group_list(Context& cx) {
  store::Session& s = *cx.session;
  // Acceptance is withdrawn before anything can fail, so a leftover true from an earlier run is
  // not taken for this one.
  cx.vars->set("grupa_ok", Value(false));
  store::AreaGuard keep(s);
  // A TMPK still open is closed first, which drops its rows and frees the alias for the new
  // cursor.
  if (const int a = s.area_of(kGroupList)) s.close(a);
  s.select(0);
  return s.create_cursor(kGroupList, {{"KONTRAHENT", 'N', 8},
                                      {"NAZWA_1", 'C', 50},
                                      {"NAZWA_2", 'C', 50},
                                      {"INFO", 'C', 20},
                                      {"NAZWISKO", 'C', 100},
                                      {"IMIE", 'C', 50},
                                      {"KOMORKA", 'C', 20},
                                      {"EMAIL", 'C', 60}});
}

std::string resolve_group(Context& cx, const std::string& pasted) {
  store::Session& s = *cx.session;
  if (!shell::lib::open_area(s, kGroupList)) return "";
  std::string box, line;
  std::vector<std::string> lines;
  // The added "\n" ends a last line that has no break of its own. CR and LF each end a line; the
  // empty piece inside a CR LF pair is dropped like any blank line.
  for (char c : pasted + "\n") {
    if (c == '\r' || c == '\n') {
      if (!text::alltrim(line).empty()) lines.push_back(text::alltrim(line));
      line.clear();
    } else {
      line += c;
    }
  }
  for (const std::string& l : lines) {
    // Exactly 17 characters means a VIN; 16 or 18 are tried as a NIP and fail its ten-character
    // test unless cnv_nip brings them to ten.
    const bool vin = text::length(l) == 17;
    const std::string info = vin ? l : text::rtrim(shell::lib::cnv_nip(l));
    const Found f = vin ? by_vin(s, l) : by_nip(s, shell::lib::cnv_nip(l));
    if (f.kod <= 0) continue;  // leads to no client: dropped without a mark
    const Person p = first_person(s, f.kod);
    store::AreaGuard keep(s);
    // A row that cannot be appended is left out of the box's text as well, so the text lists just
    // what TMPK received.
    if (!s.append_blank(kGroupList)) continue;
    s.replace(kGroupList, {{"kontrahent", Value(f.kod, 0)},
                           {"nazwa_1", Value(f.nazwa_1)},
                           {"nazwa_2", Value(f.nazwa_2)},
                           {"info", Value(info)},
                           {"nazwisko", Value(p.nazwisko)},
                           {"imie", Value(p.imie)},
                           {"komorka", Value(p.komorka)},
                           {"email", Value(p.e_mail)}});
    s.unlock(kGroupList);
    box += info + " - [" + text::alltrim(text::str(f.kod, 8)) + "] - " + f.nazwa_1 + " " +
           f.nazwa_2 + ", osoba: " + p.imie + " " + p.nazwisko + ", telefon: " + p.komorka +
           ", email: " + p.e_mail + kCr;
  }
  return box;
}

std::string clipboard_text(Context& cx) {
  // The cast gives null when no GUI application runs, and the clipboard is then not touched. Where
  // a clipboard exists its text is returned even if empty; _cliptext is not consulted.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (QClipboard* c = QGuiApplication::clipboard()) return c->text().toStdString();
  const Value* v = cx.vars ? cx.vars->find("_cliptext") : nullptr;
  return v && v->is_text() ? v->text() : "";
}

}  // namespace qel::crm
