/*
 * Keeps two copies of a contractor's contact persons in step: the table KNTK and the cursor KN_TP,
 * which build_contact_list fills from it. Each list row carries the record number of its source,
 * and row_record hands it back to the save, the deletion and the print stamp; 0 there means that
 * no record exists yet. A save goes through check_person first, then save_person writes KNTK,
 * rebuilds the cursor and passes the search keys and three consents on to KLUCZE and the
 * contractor's card. The consent form is filled through global variables and stamped by a separate
 * call.
 */
#include "contractors/records/contacts.h"

#include "data/files.h"
#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/lib/areas.h"
#include "shell/lib/text.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

// KNTK must already be open for a save, a deletion or a print stamp, which otherwise do nothing;
// build_contact_list asks for it through open_area.
constexpr const char* kContacts = "KNTK";
constexpr const char* kKeys = "KLUCZE";
// The order matters: index i here is index i of Person::zgody, so 0-3 are the channels and 4-6 the
// consents A, B, C that also go to the card.
constexpr const char* kConsentFields[7] = {"zgoda_t", "zgoda_s", "zgoda_e", "zgoda_p",
                                           "zgoda_a", "zgoda_b", "zgoda_c"};

store::FieldDef field(const char* name, char type, int len, int dec = 0) {
  return store::FieldDef{.name = name, .type = type, .len = len, .dec = dec};
}

// Built once and then shared. The names of kCopied and kConsentFields must all occur here, as
// build_contact_list writes them into the row by name; REKORD is the one column without a
// counterpart in KNTK.
const store::Structure& list_structure() {
  static const store::Structure st = [] {
    store::Structure s{
        field("KOD", 'N', 6),       field("IMIE", 'C', 50),    field("NAZWISKO", 'C', 50),
        field("KOD_POCZT", 'C', 6), field("MIASTO", 'C', 30),  field("ADRES", 'C', 40),
        field("TELEFON", 'C', 40),  field("KOMORKA", 'C', 40), field("E_MAIL", 'C', 120),
        field("DATA_UR", 'D', 8),   field("DATA_IM", 'D', 8),  field("PLEC", 'C', 1),
        field("PREZES", 'C', 1),    field("PJ_KAT", 'C', 5),   field("PJ_NUM", 'C', 20),
        field("PJ_DAT", 'D', 8),    field("DW_NUM", 'C', 20),  field("DW_DAT", 'D', 8),
        field("HOBBYS", 'C', 250),  field("VIP", 'N', 2),      field("TIME_REJ", 'T', 8),
        field("USER_REJ", 'C', 4),  field("TIME_UPD", 'T', 8), field("USER_UPD", 'C', 4),
        field("TIME_ROD", 'T', 8),  field("REKORD", 'N', 10)};
    for (const char* c : kConsentFields) s.push_back(field(text::upper(c).c_str(), 'C', 1));
    return s;
  }();
  return st;
}

// The fields copied from a contact record into its row.
constexpr const char* kCopied[] = {"kod",      "imie",     "nazwisko", "kod_poczt", "miasto",
                                   "adres",    "telefon",  "komorka",  "e_mail",    "data_ur",
                                   "data_im",  "plec",     "prezes",   "pj_kat",    "pj_num",
                                   "pj_dat",   "dw_num",   "dw_dat",   "hobbys",    "vip",
                                   "time_rej", "user_rej", "time_upd", "user_upd",  "time_rod"};

// An undecided consent is stored as a blank, so that it stays distinct from a refusal "N".
std::string flag_of(Tri t) {
  return t == Tri::Yes ? "T" : t == Tri::No ? "N" : " ";
}

std::string tt(const std::string& s) {
  return text::alltrim(s);
}

void tell(Context& cx, const std::string& text) {
  if (cx.dialogs) cx.dialogs->tell(text, "Popraw lub wyczyść pole...", 4);
}

// Without a dialog service the answer counts as "no", so check_person then refuses a person
// lacking a mobile number or an e-mail.
bool ask(Context& cx, const std::string& text) {
  return cx.dialogs && cx.dialogs->ask_yes_no(text, "Na pewno?!");
}

std::string name_title(const Person& p) {
  return tt(p.imie) + "  " + tt(p.nazwisko);
}

// Adds the key if this contractor lacks it, then sets its VIP mark in either case. KLUCZE must be
// open, since its area is used without a test; save_person checks that before calling.
void write_key(Context& cx, store::Session& s, const std::string& kind, double code,
               const std::string& key, int vip, DateTime now) {
  store::WorkArea* wa = s.area(s.area_of(kKeys));
  // The key is padded to 50 so that kind and code stand at fixed places behind it: "601234567" of
  // kind "O" and code 42 is sought as the nine digits, 41 blanks, "O" and "    42". The same key
  // under another contractor is therefore a separate record.
  const std::string padded = text::pad_right(text::left(key, 50), 50);
  if (!shell::lib::seek_in(s, *wa, Value(padded + kind + text::str(code, 6)), 1)) {
    s.select(kKeys);
    data::app_bl(cx);
    // Standing at the end after the append means that no record was added, and there is nothing to
    // write to.
    if (s.eof(kKeys)) return;
    s.replace(kKeys, {{"klucz", Value(padded)},
                      {"kod_cent", Value(code, 0)},
                      {"rodzaj", Value(kind)},
                      {"time_rej", Value(now)}});
  }
  s.replace(kKeys, {{"vip", Value(vip)}});
  s.unlock(kKeys);
}

}  // namespace

void restore_rodo(Context& cx) {
  if (data::data_file_exists(cx, "RODO.MEM"))
    shell::settings::read_group(cx, shell::settings::groups::kRodo);
}

// The old cursor is closed and a new one made, so callers lose their current row and must position
// again. If KNTK cannot be opened, the list stays empty and 0 is returned.
int build_contact_list(Context& cx, const std::string& kind, double code) {
  store::Session& s = *cx.session;
  store::AreaGuard keep(s);
  if (const int a = s.area_of(kContactList)) s.close(a);
  s.select(0);
  if (!s.create_cursor(kContactList, list_structure())) return 0;
  int n = 0;
  store::WorkArea* wa = shell::lib::open_area(s, kContacts);
  if (wa) {
    shell::lib::RecordGuard back(s, kContacts);
    shell::lib::OrderGuard order(s, *wa, 1);
    // Order 1 runs by kind and six-place code, so one contractor's persons lie together: the seek
    // finds the first and the loop stops at the first record of another kind or code.
    if (order.ok() && s.seek(*wa, Value(kind + text::str(code, 6)))) {
      for (; !s.eof(kContacts) && trade::txt(s, kContacts, "rodzaj") == kind &&
             trade::num(s, kContacts, "kod") == code;
           s.skip(1, kContacts)) {
        trade::Fields f;
        for (const char* name : kCopied) f.emplace_back(name, trade::val(s, kContacts, name));
        for (const char* c : kConsentFields) f.emplace_back(c, trade::val(s, kContacts, c));
        // The record number is the row's only link back to KNTK; names or phone numbers need not
        // be unique.
        f.emplace_back("rekord", Value(static_cast<double>(s.recno(kContacts)), 0));
        // Only rows both appended and filled are counted.
        if (s.append_blank(kContactList) && s.replace(kContactList, f)) ++n;
      }
    }
  }
  s.go_top(kContactList);
  return n;
}

// With no list or no current row it gives a default Person, so callers need no test of their own.
// A blank sex reads as not "K", and a later save then writes "M".
Person person_of_row(Context& cx) {
  store::Session& s = *cx.session;
  Person p;
  if (!s.area_of(kContactList) || s.eof(kContactList)) return p;
  auto t = [&](const char* f) { return text::rtrim(trade::txt(s, kContactList, f)); };
  auto d = [&](const char* f) { return trade::val(s, kContactList, f).date(); };
  p.imie = t("imie");
  p.nazwisko = t("nazwisko");
  p.kod_poczt = t("kod_poczt");
  p.miasto = t("miasto");
  p.adres = t("adres");
  p.telefon = t("telefon");
  p.komorka = t("komorka");
  p.e_mail = t("e_mail");
  p.pj_kat = t("pj_kat");
  p.pj_num = t("pj_num");
  p.dw_num = t("dw_num");
  p.hobbys = t("hobbys");
  p.data_ur = d("data_ur");
  p.data_im = d("data_im");
  p.pj_dat = d("pj_dat");
  p.dw_dat = d("dw_dat");
  p.kobieta = t("plec") == "K";
  p.prezes = t("prezes") == "T";
  for (int i = 0; i < 7; ++i) p.zgody[i] = tri_of(t(kConsentFields[i]));
  const double vip = trade::num(s, kContactList, "vip");
  // Values other than 1 and -1 are brought to 0, so a stored 5 is shown, and saved again, as 0.
  p.vip = vip == 1 ? 1 : vip == -1 ? -1 : 0;
  return p;
}

// 0 for "no row" is also what save_person takes as an order to append, while delete_person and
// stamp_consent_print do nothing with it.
double row_record(Context& cx) {
  store::Session& s = *cx.session;
  if (!s.area_of(kContactList) || s.eof(kContactList)) return 0;
  return trade::num(s, kContactList, "rekord");
}

// Judged by the last letter after trailing blanks are cut: "Anna" and "Irene" give true, "Jan"
// false. The test for an empty name must come before back(), which needs at least one character.
bool female_name(const std::string& imie) {
  const std::string t = text::rtrim(imie);
  if (t.empty()) return false;
  const char last = t.back();
  return last == 'a' || last == 'A' || last == 'e' || last == 'E';
}

int phone_digits(const std::string& number) {
  return static_cast<int>(shell::lib::trans_9(number).size());
}

// Gives up to three keys. An e-mail without "@" and a phone that trans_9 reduces to nothing are
// left out. Equal landline and mobile give the same key twice, which is harmless: write_key finds
// the first one the second time.
std::vector<std::string> contact_keys(const Person& p) {
  std::vector<std::string> keys;
  const std::string mail = text::lower(tt(p.e_mail));
  if (!mail.empty() && mail.find('@') != std::string::npos) keys.push_back(mail);
  for (const std::string* phone : {&p.telefon, &p.komorka})
    if (!tt(*phone).empty())
      if (std::string k = shell::lib::trans_9(*phone); !k.empty()) keys.push_back(k);
  return keys;
}

// Stops at the first failure, so one message or question is answered at a time. A landline may be
// missing without a question, a missing mobile or e-mail must be confirmed, and what is typed must
// pass its test: a phone with 7 counted digits is refused. `focus` is left unchanged when all is
// well.
bool check_person(Context& cx, const Person& p, std::string& focus) {
  if (!tt(p.telefon).empty() && phone_digits(p.telefon) < 9) {
    focus = "telefon";
    tell(cx,
         "Telefon stacjonarny powinien mieć wraz z prefiksem co najmniej 9 znaków a ma tylko: " +
             std::to_string(phone_digits(p.telefon)) + "...");
    return false;
  }
  if (tt(p.komorka).empty() &&
      !ask(cx, "Chcesz zapisać osobę kontaktową bez podania numeru komórki?")) {
    focus = "komorka";
    return false;
  }
  // An empty mobile that the user confirmed above also gets here, hence the second test for
  // content; without it the confirmed blank would fail as too short.
  if (!tt(p.komorka).empty() && phone_digits(p.komorka) < 9) {
    focus = "komorka";
    tell(cx, "Telefon komórkowy powinien mieć co najmniej 9 znaków a ma tylko: " +
                 std::to_string(phone_digits(p.komorka)) + "...");
    return false;
  }
  if (tt(p.e_mail).empty() && !ask(cx, "Chcesz zapisać osobę kontaktową bez adresu e-mail?")) {
    focus = "e_mail";
    return false;
  }
  if (!tt(p.e_mail).empty() && p.e_mail.find('@') == std::string::npos) {
    focus = "e_mail";
    tell(cx, "Adres e-mail powinien zawierać znak '@'...");
    return false;
  }
  return true;
}

// Stamps first, then the person's own fields, then the list, and the keys and the card last. A
// missing card or a closed KLUCZE does not make the save fail: once the contact record is written
// the result is true.
bool save_person(Context& cx, const std::string& kind, double code, const Person& p,
                 double rekord) {
  store::Session& s = *cx.session;
  if (!s.area_of(kContacts)) return false;
  store::AreaGuard keep(s);
  const DateTime now = cx.clock().now();
  const std::string user = trade::var_text(cx, "has_user");
  const Value prac(trade::var_num(cx, "has_prac"), 0);
  if (rekord == 0) {
    // The append works on the selected area, so KNTK is selected first; `keep` is there to bring
    // the caller's area back.
    s.select(kContacts);
    data::app_bl(cx);
    if (s.eof(kContacts)) return false;
    s.replace(kContacts, {{"rodzaj", Value(kind)},
                          {"kod", Value(code, 0)},
                          {"time_rej", Value(now)},
                          {"user_rej", Value(user)},
                          {"prac_rej", prac}});
  } else {
    // The number comes from the list as a double, so it is compared with the table's size before
    // it is narrowed to 32 bits.
    if (rekord > s.reccount(kContacts) || !s.go(static_cast<uint32_t>(rekord), kContacts))
      return false;
    trade::Fields stamp{{"time_upd", Value(now)}, {"user_upd", Value(user)}, {"prac_upd", prac}};
    const Value reg = trade::val(s, kContacts, "time_rej");
    // A record without a registration time gets one at its first correction, with the user cut to
    // "S_AU" and the employee -1, which tells it from a registration by a person.
    if (!reg.is_datetime() || reg.datetime().empty()) {
      stamp.emplace_back("time_rej", Value(now));
      stamp.emplace_back("user_rej", Value(text::left("S_AUT", 4)));
      stamp.emplace_back("prac_rej", Value(-1));
    }
    s.replace(kContacts, stamp);
  }
  trade::Fields f{{"imie", Value(p.imie)},
                  {"nazwisko", Value(p.nazwisko)},
                  {"kod_poczt", Value(p.kod_poczt)},
                  {"miasto", Value(p.miasto)},
                  {"adres", Value(p.adres)},
                  {"telefon", Value(p.telefon)},
                  {"komorka", Value(p.komorka)},
                  {"e_mail", Value(text::left(p.e_mail, 50))},
                  {"data_ur", Value(p.data_ur)},
                  {"data_im", Value(p.data_im)},
                  {"plec", Value(p.kobieta ? "K" : "M")},
                  {"prezes", Value(p.prezes ? "T" : "N")},
                  {"pj_kat", Value(p.pj_kat)},
                  {"pj_num", Value(p.pj_num)},
                  {"pj_dat", Value(p.pj_dat)},
                  {"dw_num", Value(p.dw_num)},
                  {"dw_dat", Value(p.dw_dat)},
                  {"hobbys", Value(p.hobbys)},
                  {"vip", Value(p.vip)}};
  for (int i = 0; i < 7; ++i) f.emplace_back(kConsentFields[i], Value(flag_of(p.zgody[i])));
  // Only a new record has its login and password blanked; a correction leaves them out of the
  // replace, so the stored ones survive.
  if (rekord == 0) {
    f.emplace_back("user_log", Value(""));
    f.emplace_back("user_pas", Value(""));
  }
  s.replace(kContacts, f);
  s.unlock(kContacts);
  const Person stored = p;  // the keys come from the values as stored
  build_contact_list(cx, kind, code);
  // Code 0 means no contractor, so there is nothing for a key to lead to.
  if (code != 0 && s.area_of(kKeys)) {
    Person as_stored = stored;
    // The key must match the e-mail as KNTK holds it, cut to 50 characters. An address of 60 is
    // keyed by its first 50, and one whose "@" falls beyond the cut gets no e-mail key.
    as_stored.e_mail = text::left(stored.e_mail, 50);
    for (const std::string& key : contact_keys(as_stored))
      write_key(cx, s, kind, code, key, p.vip, now);
  }
  const char* card = kind == "O" ? "ODB" : "DST";
  if (store::WorkArea* wa = shell::lib::open_area(s, card)) {
    shell::lib::RecordGuard back(s, card);
    if (shell::lib::seek_in(s, *wa, Value(text::str(code, 6)), 1)) {
      // The card has one set of consents for the whole contractor, so it takes A, B and C of
      // whichever person was saved last.
      s.replace(card, {{"zgoda", Value(flag_of(p.zgody[4]))},
                       {"zgoda_2", Value(flag_of(p.zgody[5]))},
                       {"zgoda_3", Value(flag_of(p.zgody[6]))}});
      s.unlock(card);
    }
  }
  s.go_bottom(kContactList);
  return true;
}

// Without a dialog service nothing is deleted, as the question cannot be put. The current row of
// KN_TP is removed along with the record, so the caller must have the person's own row current.
bool delete_person(Context& cx, double rekord, const Person& p) {
  store::Session& s = *cx.session;
  if (rekord == 0 || !s.area_of(kContacts) || !cx.dialogs) return false;
  if (!cx.dialogs->ask_yes_no("Czy aby na pewno usunąć ten kontakt z kartoteki?", name_title(p)))
    return false;
  if (s.area_of(kContactList) && !s.eof(kContactList)) s.delete_record(kContactList);
  shell::lib::RecordGuard back(s, kContacts);
  if (rekord > s.reccount(kContacts) || !s.go(static_cast<uint32_t>(rekord), kContacts))
    return false;
  const bool ok = s.delete_record(kContacts);
  s.unlock(kContacts);
  return ok;
}

// The variables are global and outlive the form, so every one used by the chosen variant is set on
// each call, to an empty text where there is no value; otherwise the previous person's data would
// be printed.
void fill_consent_form(Context& cx, const std::string& kind, double code, const Person& p,
                       char variant) {
  vars::VarStore& v = *cx.vars;
  // Variant F overwrites rodo_info below, and S reads that same variable as its source, so the
  // RODO group is read again before anything is taken from it.
  restore_rodo(cx);
  auto text_var = [&](const std::string& name) {
    const Value* x = v.find(name);
    return x && x->is_text() ? x->text() : std::string();
  };
  if (variant == 'F') {
    v.set("rodo_info", Value(text_var("rodo_info_qel")));
    for (const char* n : {"a1", "b1", "c1", "a2", "b2", "c2"})
      v.set(std::string("rodo_") + n, Value(text_var(std::string("rodo_") + n + "_qel")));
  } else {
    // Z reads the names with a "z" added, such as rodo_az, and S the plain rodo_a; both end in the
    // same rod_a.
    const std::string z = variant == 'Z' ? "z" : "";
    v.set("rod_info", Value(text_var("rodo_info" + z)));
    for (const char* n : {"a", "b", "c"})
      v.set(std::string("rod_") + n, Value(text_var(std::string("rodo_") + n + z)));
  }
  v.set("rod_imie", Value(p.imie));
  v.set("rod_nazwisko", Value(p.nazwisko));
  v.set("rod_tel", Value(p.komorka));
  v.set("rod_email", Value(p.e_mail));
  const char* channels[4] = {"rod_t", "rod_s", "rod_e", "rod_p"};
  // The channels have one box each, so a refusal and an undecided answer both print empty.
  for (int i = 0; i < 4; ++i) v.set(channels[i], Value(p.zgody[i] == Tri::Yes ? "X" : ""));
  const char* letters[3] = {"a", "b", "c"};
  // Consents A, B and C have a yes box and a no box: for A, rod_at and rod_an. An undecided
  // consent leaves both empty, to be marked by hand.
  for (int i = 0; i < 3; ++i) {
    v.set(std::string("rod_") + letters[i] + "t", Value(p.zgody[4 + i] == Tri::Yes ? "X" : ""));
    v.set(std::string("rod_") + letters[i] + "n", Value(p.zgody[4 + i] == Tri::No ? "X" : ""));
  }
  std::string nip, opis;
  store::Session& s = *cx.session;
  const char* card = kind == "O" ? "ODB" : "DST";
  if (store::WorkArea* wa = shell::lib::open_area(s, card)) {
    shell::lib::RecordGuard back(s, card);
    if (shell::lib::seek_in(s, *wa, Value(text::str(code, 6)), 1)) {
      auto t = [&](const char* f) { return tt(trade::txt(s, card, f)); };
      nip = trade::txt(s, card, "nip");
      opis = t("nazwa_1") + " " + t("nazwa_2") + "\r\n" + t("nazwa_3") + " " + t("nazwa_4");
    }
  }
  v.set("rod_nip", Value(nip));
  v.set("rod_opis", Value(opis));
  v.set("rod_num", Value(text::alltrim(text::str(code, 6))));
}

// The stamps go to KNTK alone; the row of KN_TP keeps its old time_rod until the list is built
// again.
void stamp_consent_print(Context& cx, double rekord) {
  store::Session& s = *cx.session;
  if (rekord == 0 || !s.area_of(kContacts)) return;
  shell::lib::RecordGuard back(s, kContacts);
  if (rekord > s.reccount(kContacts) || !s.go(static_cast<uint32_t>(rekord), kContacts)) return;
  const DateTime now = cx.clock().now();
  const std::string user = trade::var_text(cx, "has_user");
  trade::Fields f{{"time_rdr", Value(now)}, {"user_rdr", Value(user)}};
  // Read before the replace: an empty time_rod marks the first print, and later prints change only
  // time_rdr and user_rdr.
  const Value first = trade::val(s, kContacts, "time_rod");
  if (!first.is_datetime() || first.datetime().empty()) {
    f.emplace_back("time_rod", Value(now));
    f.emplace_back("user_rod", Value(user));
  }
  s.replace(kContacts, f);
  s.unlock(kContacts);
}

// S and Z can share a layout because fill_consent_form gives both the same rod_* names.
const char* consent_layout(char variant) {
  return variant == 'F' ? "dr_rodo2" : "dr_rodo";
}

// With no current row the names are filled with blanks and the phone is empty, so an earlier
// choice does not linger.
void write_contact_results(Context& cx) {
  const Person p = person_of_row(cx);
  trade::set_var(cx, "glob_nazwa_1", Value(text::pad_right(p.nazwisko, 50)));
  trade::set_var(cx, "glob_nazwa_2", Value(text::pad_right(p.imie, 50)));
  trade::set_var(cx, "glob_tel", Value(tt(p.komorka).empty() ? tt(p.telefon) : tt(p.komorka)));
}

}  // namespace qel::contractors
