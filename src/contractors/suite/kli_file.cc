/*
 * Works on the customer, supplier or staff table that the SuiteKind selects, through that table's
 * current record in the session. The searches move the record; the details, the choice results and
 * the blank-names test then read whatever was left current, so a search or a move in the list has
 * to come first. A save checks the entry, locks the file, settles the code, finds or appends the
 * record and fills it, and only after the lock ends runs the export and adds the contact person.
 * Between calls, state lives in the table position, the frst_* and glob_* variables and the
 * restart flag of KliTextSearch.
 */
#include "contractors/suite/kli_file.h"

#include <algorithm>

#include "contractors/suite/suite_table.h"
#include "data/files.h"
#include "data/run_state.h"
#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/lib/letters.h"
#include "shell/lib/lookups.h"
#include "shell/lib/text.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/exchange/contractor_exchange.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::contractors::suite {

namespace {

// Tag numbers handed to seek_tag. Customers and suppliers are sought on all five, staff only on
// the first three.
constexpr int kByCode = 1, kByName = 2, kByTag5 = 5, kByNip = 6, kByRegon = 7;

void tell(Context& cx, const std::string& text, const std::string& title) {
  if (cx.dialogs) cx.dialogs->tell(text, title, 4);
}

const char* first_var(SuiteKind k) {
  switch (k) {
    case SuiteKind::Customers:
      return "frst_odb";
    case SuiteKind::Suppliers:
      return "frst_dst";
    case SuiteKind::Staff:
      break;
  }
  return "frst_prc";
}

// Joins the searched fields of the current record into one upper-case string, so press needs a
// single find. The wanted text must be upper-cased the same way or matches are lost.
std::string haystack(store::Session& s, SuiteKind k) {
  static constexpr const char* kFirms[] = {"nazwa",   "nazwa_1", "nazwa_2",
                                           "nazwa_3", "nazwa_4", "info"};
  static constexpr const char* kStaff[] = {"nazwa",  "imie",  "nazwisko", "kod_poczt",
                                           "miasto", "adres", "inf_dod"};
  const char* a = suite_alias(k);
  std::string all;
  if (is_staff(k))
    for (const char* f : kStaff) all += text_of(s, a, f);
  else
    for (const char* f : kFirms) all += text_of(s, a, f);
  return text::upper(all);
}

// The four name results of the current record (blank past the last one).
void result_names(store::Session& s, SuiteKind k, std::string out[4]) {
  const char* a = suite_alias(k);
  // Past the end the array stays as it was passed, so callers hand in empty strings.
  if (s.eof(a)) return;
  if (is_staff(k)) {
    out[0] = text_of(s, a, "nazwisko");
    out[1] = text_of(s, a, "imie");
    out[2] = text_of(s, a, "kod_poczt") + " " + text_of(s, a, "miasto");
    out[3] = text_of(s, a, "adres");
    return;
  }
  for (int i = 0; i < 4; ++i) out[i] = text_of(s, a, ("nazwa_" + std::to_string(i + 1)).c_str());
}

// Only a trimmed T or N counts as an answer. A blank or any other value stays Unknown, so a
// missing answer is not reported as a refusal.
Consent consent_of(const std::string& flag) {
  const std::string f = text::alltrim(flag);
  return f == "T" ? Consent::Given : f == "N" ? Consent::Refused : Consent::Unknown;
}

// The test_2 field outranks vip. The comparison is by text, so "2" and "10" both give "blokada",
// while "0" or a blank falls through to vip, where 1 gives "VIP" and -1 gives "!".
std::string mark_of(double vip, const std::string& test_2) {
  const std::string t = text::alltrim(test_2);
  if (t == "1") return "uwaga!";
  if (!t.empty() && t > "1") return "blokada";
  return vip == 1 ? "VIP" : vip == -1 ? "!" : "";
}

// A contact person of the new customer or supplier, when KNTK is open.
void append_contact(Context& cx, SuiteKind k, double code, const KliEntry& e) {
  store::Session& s = *cx.session;
  if (!s.area_of("KNTK")) return;
  store::AreaGuard keep(s);
  s.select("KNTK");
  // Cleared first, because the test below would otherwise take an error left by earlier work for a
  // failure of this append.
  data::set_flag(cx, "was_err", false);
  data::app_bl(cx);
  if (data::flag(cx, "was_err") || s.eof("KNTK")) return;
  s.replace("KNTK", {{"kod", Value(code, 0)},
                     {"rodzaj", Value(suite_letter(k))},
                     {"nazwisko", Value(text::left(e.knt_nazwisko, 30))},
                     {"imie", Value(text::left(e.knt_imie, 20))},
                     {"komorka", Value(text::left(e.knt_telefon, 30))},
                     {"e_mail", Value(text::left(e.knt_email, 50))},
                     {"prezes", Value(e.decydent ? "T" : "")}});
  s.unlock("KNTK");
}

}  // namespace

const char* marked_box(Hit h) {
  switch (h) {
    case Hit::Code:
      return "pole_kod";
    case Hit::CardCode:
      return "pole_nazwa";
    case Hit::Nip:
      return "pole_nip";
    case Hit::Regon:
      return "pole_regon";
    case Hit::ShortName:
    case Hit::None:
      break;
  }
  return "";
}

// The tags are tried in a fixed order and the first hit wins, leaving its record current. Typing
// 123 seeks code 123 first and goes on to the text tags only on a miss; text whose numeric value
// is 0 skips the code seek.
Hit kli_find_as_typed(Context& cx, SuiteKind k, std::string_view typed) {
  store::Session& s = *cx.session;
  const char* a = suite_alias(k);
  const std::string t = text::upper(text::alltrim(typed));
  if (t.empty() || !s.area_of(a)) return Hit::None;
  if (const double code = text::val(t); code != 0 && seek_tag(s, a, kByCode, Value(code_key(code))))
    return Hit::Code;
  if (seek_tag(s, a, kByName, Value(t))) return Hit::ShortName;
  if (seek_tag(s, a, kByTag5, Value(t))) return Hit::CardCode;
  // Staff end here; the tax number and REGON tags are sought for firms only.
  if (is_staff(k)) return Hit::None;
  // One normalised form serves both remaining seeks, so separators that cnv_nip drops do not
  // matter for REGON either.
  const Value nip(text::alltrim(shell::lib::cnv_nip(t)));
  if (seek_tag(s, a, kByNip, nip)) return Hit::Nip;
  if (seek_tag(s, a, kByRegon, nip)) return Hit::Regon;
  return Hit::None;
}

// Tries a number as a code first, then walks the table from the record after the current one, or
// from the top when armed. The found record stays current, which is how the next press knows where
// to go on.
bool KliTextSearch::press(Context& cx, SuiteKind k, std::string_view typed) {
  store::Session& s = *cx.session;
  const char* a = suite_alias(k);
  if (!s.area_of(a)) return false;
  // Only the first six characters can form a code, as codes end at 999999: "1234567" is tried as
  // 123456. The walk below still looks for the whole text.
  const std::string head = text::alltrim(text::left(text::alltrim(typed), 6));
  const bool digits = !head.empty() && std::all_of(head.begin(), head.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; });
  if (digits && text::val(head) != 0) {
    // The position is read before the seek, because a failed seek moves the record.
    const bool was_end = s.eof(a);
    const uint32_t was = s.recno(a);
    if (seek_tag(s, a, kByCode, Value(code_key(text::val(head))))) return true;
    // A missed code leaves the walk where it stood, so that a further press goes on.
    if (!was_end) s.go(was, a);
  }
  if (restart_) {
    restart_ = false;
    s.go_top(a);
  } else if (s.eof(a)) {
    restart_ = true;  // the next press starts again at the top
    return false;
  } else {
    // Steps off the last match first; without this each press would find the same record again.
    s.skip(1, a);
  }
  const std::string wanted = text::upper(text::alltrim(typed));
  // A number that is no code ends up here too, so "12" can still match inside a staff postal code.
  // Blank text matches every record, so each press then moves on by one.
  for (; !s.eof(a); s.skip(1, a))
    if (haystack(s, k).find(wanted) != std::string::npos) return true;
  return false;
}

KliDetails kli_details(Context& cx, SuiteKind k) {
  store::Session& s = *cx.session;
  const char* a = suite_alias(k);
  KliDetails d;
  if (!s.area_of(a) || s.eof(a)) return d;
  d.current = true;
  d.kod = number_of(s, a, "kod");
  d.nazwa = text::rtrim(text_of(s, a, "nazwa"));
  d.nip = text::rtrim(text_of(s, a, "nip"));
  std::string remarks;
  if (is_staff(k)) {
    d.line[0] = text::rtrim(text_of(s, a, "nazwisko"));
    d.line[1] = text::rtrim(text_of(s, a, "imie"));
    d.line[2] = text_of(s, a, "kod_poczt") + " " + text::rtrim(text_of(s, a, "miasto"));
    d.line[3] = text::rtrim(text_of(s, a, "adres"));
    remarks = text::rtrim(text_of(s, a, "info"));
  } else {
    for (int i = 0; i < 4; ++i)
      d.line[i] = text::rtrim(text_of(s, a, ("nazwa_" + std::to_string(i + 1)).c_str()));
    d.regon = text::rtrim(text_of(s, a, "regon"));
    d.zgoda = consent_of(text_of(s, a, "zgoda"));
    d.zgoda_2 = consent_of(text_of(s, a, "zgoda_2"));
    const double vip = number_of(s, a, "vip");
    d.vip = vip == 1;
    d.at = vip == -1;
    const std::string st = text::alltrim(text_of(s, a, "status"));
    // Anything but U or Z, a blank included, counts as K.
    d.status = st == "U" ? 'U' : st == "Z" ? 'Z' : 'K';
    d.kraj = text_of(s, a, "kraj");
    d.kod_bis = text::rtrim(text_of(s, a, "kod_bis"));
    d.mark = mark_of(vip, text_of(s, a, "test_2"));
    remarks = text::rtrim(text_of(s, a, "info"));
  }
  // The arrears are looked up by tax number, so d.nip must be filled before this line.
  d.info = shell::lib::fun_zaleg(cx, d.nip) + remarks;
  return d;
}

void kli_write_results(Context& cx, SuiteKind k) {
  store::Session& s = *cx.session;
  const char* a = suite_alias(k);
  // With no table or no current record, zeros and blanks are written, so the values of an earlier
  // choice do not linger.
  const bool none = !s.area_of(a) || s.eof(a);
  std::string names[4];
  if (!none) result_names(s, k, names);
  trade::set_var(cx, "glob_odb", Value(none ? 0.0 : number_of(s, a, "kod"), 0));
  for (int i = 0; i < 4; ++i)
    trade::set_var(cx, "glob_nazwa_" + std::to_string(i + 1), Value(names[i]));
  trade::set_var(cx, "glob_nip", Value(none ? std::string() : text_of(s, a, "nip")));
  // For staff the payment and price variables below keep whatever they held.
  if (is_staff(k)) return;
  auto number = [&](const char* f, int dec) { return Value(none ? 0.0 : number_of(s, a, f), dec); };
  auto text = [&](const char* f) { return Value(none ? std::string() : text_of(s, a, f)); };
  trade::set_var(cx, "glob_plt", number("platnik", 0));
  trade::set_var(cx, "glob_termin", number("termin", 0));
  trade::set_var(cx, "glob_forma", text("forma"));
  trade::set_var(cx, "glob_rabat", number("rabat_2", 2));
  trade::set_var(cx, "glob_cen", text("kod_ceny"));
}

bool kli_names_blank(Context& cx, SuiteKind k) {
  store::Session& s = *cx.session;
  const char* a = suite_alias(k);
  // No record counts as blank names, which also keeps the reads below off the end of the table.
  if (!s.area_of(a) || s.eof(a)) return true;
  std::string names[4];
  result_names(s, k, names);
  return std::all_of(std::begin(names), std::end(names),
                     [](const std::string& n) { return text::alltrim(n).empty(); });
}

// Reserves nothing: the code is sure only while the caller holds the table's file lock, as
// kli_save does. Called without it, the result is a preview that another station may take first.
double kli_new_code(Context& cx, SuiteKind k) {
  store::Session& s = *cx.session;
  // Codes given meanwhile by other stations count; a missing file leaves the values in force.
  if (data::data_file_exists(cx, "FRST.MEM"))
    shell::settings::read_group(cx, shell::settings::groups::kFrst);
  // A stored value below 1 is raised to 1. With frst_odb at 120 and codes 120 and 121 held, the
  // result is 122.
  return first_free_code(s, suite_alias(k), std::max(1.0, trade::var_num(cx, first_var(k), 1)));
}

KliSave kli_save(Context& cx, SuiteKind k, const KliEntry& e) {
  store::Session& s = *cx.session;
  const char* a = suite_alias(k);
  if (text::alltrim(e.line[0]).empty() || text::alltrim(e.nazwa).empty()) {
    tell(cx, "Nie założyłem, za mało danych", "Ble...");
    return {Saved::TooLittle};
  }
  if (!s.area_of(a)) return {};
  store::AreaGuard keep(s);
  // Code 0 marks a new record; any other code is that of the record being completed, and it
  // decides below which fields are written.
  const bool fresh = e.kod == 0;
  double code = e.kod;
  {
    // The lock lasts to the end of this block, so choosing the code, appending, filling and
    // flushing form one step for other stations.
    trade::FileLock lock(s, a);
    if (!lock.held()) return {};
    if (fresh) {
      code = kli_new_code(cx, k);
      if (code == 0) {
        tell(cx, "Brak wolnego kodu kontrahenta, wszystkie kody do 999999 są zajęte...",
             "Nic z tego...");
        return {Saved::NoFreeCode};
      }
    }
    const DateTime now = cx.clock().now();
    const std::string user = trade::var_text(cx, "has_user");
    const std::string sys = trade::var_text(cx, "glob_sys", "QEL");
    // These fields go in only when a record is appended. The registration stamps and the form "G"
    // of an existing record therefore survive a completion.
    trade::Fields made = {{"kod", Value(code, 0)}};
    if (!is_staff(k))
      made.insert(made.end(), {{"time_rej", Value(now)},
                               {"user_rej", Value(user)},
                               {"system", Value(sys)},
                               {"forma", Value("G")}});
    if (trade::find_or_append(s, a, kByCode, Value(code_key(code)), made) == trade::Keyed::Failed)
      return {};
    std::vector<std::pair<std::string, Value>> f{
        {"nazwa", Value(text::upper(shell::lib::cnv_pl(e.nazwa, "W", "N")))},
        {"nip", Value(e.nip)},
        {"nip_0", Value(shell::lib::cnv_nip(e.nip))}};
    if (is_staff(k)) {
      f.insert(f.end(), {{"nazwisko", Value(e.line[0])},
                         {"imie", Value(e.line[1])},
                         {"kod_poczt", Value(text::left(e.line[2], 6))},
                         {"miasto", Value(text::substr(e.line[2], 7, 40))},
                         {"adres", Value(e.line[3])}});
    } else {
      for (int i = 0; i < 4; ++i) f.push_back({"nazwa_" + std::to_string(i + 1), Value(e.line[i])});
      // Written for new records only; a completion must not overwrite consents, status or REGON
      // with the entry's defaults.
      if (fresh)
        f.insert(f.end(), {{"regon", Value(e.regon)},
                           {"data_rej", Value(now.date())},
                           {"system", Value(sys)},
                           {"time_rej", Value(now)},
                           {"user", Value(user)},
                           {"vip", Value(e.vip  ? 1
                                         : e.at ? -1
                                                : 0)},
                           {"zgoda", Value(e.zgoda ? "T" : "N")},
                           {"zgoda_2", Value(e.zgoda_2 ? "T" : "N")},
                           {"status", Value(std::string(1, e.status))},
                           {"kraj", Value(text::alltrim(e.kraj))},
                           {"kod_bis", Value(e.kod_bis)}});
    }
    replace_present(s, a, f);
    if (fresh && !is_staff(k)) {
      // Stores the code just used, not the next one: after 122 it holds 122, and the next search
      // steps past it because a record now has it. Saving inside the lock lets the next station
      // read it before choosing.
      trade::set_var(cx, first_var(k), Value(code, 0));
      shell::settings::write_group(cx, shell::settings::groups::kFrst);
    }
    s.flush();
  }
  // Staff are neither exported nor given a contact person.
  if (is_staff(k)) return {Saved::Stored, code};
  trade::fexp_ktr(cx, suite_letter(k), "0");
  if (fresh) append_contact(cx, k, code, e);
  return {Saved::Stored, code};
}

// An empty number passes, one under 10 characters is Short, and otherwise the table is searched
// for a holder other than `self`, so a record under completion does not clash with itself.
NipVerdict kli_check_nip(Context& cx, SuiteKind k, std::string_view typed, double self) {
  const std::string t = text::alltrim(typed);
  if (t.empty()) return {};
  if (text::length(t) < 10) return {NipCheck::Short};
  const double holder = nip_holder(*cx.session, suite_alias(k), t, self);
  if (holder == 0) return {};
  return {NipCheck::Taken, holder};
}

bool kli_tell_nip(Context& cx, const NipVerdict& v) {
  return tell_nip(cx, v);
}

}  // namespace qel::contractors::suite
