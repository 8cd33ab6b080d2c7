/*
 * Works on the customer table ODB through its current record. A search or the text walk moves to a
 * customer, and odb_write_results then copies that record into the glob_* variables. A new
 * customer is checked, appended and filled under the file lock and stays current, so
 * odb_plan_contact can pass its record number on. The central file test stands apart and only
 * looks at paths and file names.
 */
#include "contractors/suite/odb_file.h"

#include "contractors/suite/suite_table.h"
#include "data/files.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/not_built.h"
#include "shell/lib/text.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::contractors::suite {

namespace {

constexpr const char* kCustomers = "ODB";

// Joins the searched fields in upper case, so one find covers them all; press upper-cases the
// wanted text to match.
std::string haystack(store::Session& s) {
  std::string all;
  for (const char* f : {"nazwa", "imie", "nazwisko", "kod_poczt", "miasto", "adres", "inf_dod"})
    all += text_of(s, kCustomers, f);
  return text::upper(all);
}

}  // namespace

bool odb_find_as_typed(Context& cx, std::string_view typed) {
  store::Session& s = *cx.session;
  const std::string t = text::upper(text::alltrim(typed));
  if (t.empty() || !s.area_of(kCustomers)) return false;
  // A number is tried as a code on both code tags before it is taken as text, so 15 reaches
  // customer code 15 ahead of a short name beginning with 15.
  if (const double code = text::val(t); code != 0) {
    const Value key(code_key(code));
    if (seek_tag(s, kCustomers, 1, key) || seek_tag(s, kCustomers, 4, key)) return true;
  }
  return seek_tag(s, kCustomers, 2, Value(t)) ||
         seek_tag(s, kCustomers, 3, Value(text::alltrim(shell::lib::cnv_nip(t))));
}

bool OdbTextSearch::press(Context& cx, std::string_view typed) {
  store::Session& s = *cx.session;
  if (!s.area_of(kCustomers)) return false;
  // A walk that ran off the end starts at the top again, even if arm was not called; otherwise the
  // step below moves off the last match.
  if (restart_ || s.eof(kCustomers)) {
    restart_ = false;
    s.go_top(kCustomers);
  } else {
    s.skip(1, kCustomers);
  }
  const std::string wanted = text::upper(text::alltrim(typed));
  for (; !s.eof(kCustomers); s.skip(1, kCustomers))
    if (haystack(s).find(wanted) != std::string::npos) return true;
  // The press that finds nothing only reports it and does not wrap round by itself; the next one
  // begins at the top.
  restart_ = true;
  return false;
}

void odb_write_results(Context& cx) {
  store::Session& s = *cx.session;
  const bool none = !s.area_of(kCustomers) || s.eof(kCustomers);
  auto t = [&](const char* f) { return none ? std::string() : text_of(s, kCustomers, f); };
  trade::set_var(cx, "glob_odb", Value(none ? 0.0 : number_of(s, kCustomers, "kod"), 0));
  trade::set_var(cx, "glob_nazwa_1", Value(t("nazwisko")));
  trade::set_var(cx, "glob_nazwa_2", Value(t("imie")));
  // Tested separately, because joining two blanks would leave a lone space in the variable.
  trade::set_var(cx, "glob_nazwa_3",
                 Value(none ? std::string() : t("kod_poczt") + " " + t("miasto")));
  trade::set_var(cx, "glob_nazwa_4", Value(t("adres")));
  trade::set_var(cx, "glob_nip", Value(t("nip")));
}

KliSave odb_save(Context& cx, const OdbEntry& e) {
  store::Session& s = *cx.session;
  if (text::alltrim(e.nazwa).empty() || text::alltrim(e.nazwisko).empty()) {
    if (cx.dialogs)
      cx.dialogs->tell("Za mało danych, wprowadź chociaż nazwę lub zrezygnuj", "Nic z tego");
    return {Saved::TooLittle};
  }
  if (!s.area_of(kCustomers)) return {};
  store::AreaGuard keep(s);
  // Declared after the area guard and so destroyed before it: the lock is released first, then the
  // caller's area comes back.
  trade::FileLock lock(s, kCustomers);
  if (!lock.held()) return {};
  // The code is worked out by the callback while the lock is held, so two stations cannot arrive
  // at the same one. With a last code of 40 and 45 records it is 46.
  const double code = trade::append_fresh(
      s, kCustomers, [&] { return code_after_last(s, kCustomers); },
      [](double kod) {
        return trade::Fields{{"kod", Value(kod, 0)}};
      });
  // Code 0 means nothing was appended, so the fields below must not be written: they would land on
  // whichever record is current.
  if (code == 0) return {};
  // The same employee number goes into all four prac_* fields; it is 0 when the user has none.
  const Value prac(trade::var_num(cx, "has_prac"), 0);
  replace_present(s, kCustomers,
                  {{"nazwa", Value(text::upper(e.nazwa))},
                   {"nazwisko", Value(e.nazwisko)},
                   {"imie", Value(e.imie)},
                   {"kod_poczt", Value(e.kod_poczt)},
                   {"miasto", Value(e.miasto)},
                   {"adres", Value(e.adres)},
                   {"nip", Value(e.nip)},
                   {"nip_0", Value(shell::lib::cnv_nip(e.nip))},
                   {"inf_dod", Value(e.inf_dod)},
                   {"time_rej", Value(cx.clock().now())},
                   {"user_rej", Value(trade::var_text(cx, "has_user"))},
                   {"system", Value("YOP")},
                   {"kart_cent", Value(e.kart_cent, 0)},
                   {"nazwisko2", Value(e.nazwisko2)},
                   {"imie2", Value(e.imie2)},
                   {"kod_poczt2", Value(e.kod_poczt2)},
                   {"miasto2", Value(e.miasto2)},
                   {"adres2", Value(e.adres2)},
                   {"komorka2", Value(e.komorka2)},
                   {"email2", Value(e.email2)},
                   {"prac_yopo", prac},
                   {"prac_yopd", prac},
                   {"prac_yopc", prac},
                   {"prac_yopu", prac}});
  s.flush();
  return {Saved::Stored, code};
}

void odb_plan_contact(Context& cx, double code, double kart_cent) {
  // Read before the dialog runs, since that may move the table. The number is passed on negated,
  // so record 57 goes as -57, and 0 stands for no open table.
  const double rec = cx.session->area_of(kCustomers) ? cx.session->recno(kCustomers) : 0;
  {
    store::AreaGuard keep(*cx.session);
    shell::lib::run_or_tell(cx, "crm_news",
                            {Value("N"), Value(code, 0), Value(kart_cent, 0), Value(-rec, 0)});
  }
  // Checked after the dialog has run and the area is restored, so a missing employee number brings
  // a message but does not stop the dialog from opening.
  if (trade::var_num(cx, "has_prac") == 0 && cx.dialogs)
    cx.dialogs->tell(
        "Nie mogłem zapisać zdarzeń w CRM, bo nie masz zdefiniowanego numeru pracownika...",
        "Przykro mi...", 4);
}

bool odb_central_reachable(Context& cx) {
  std::string pth = text::alltrim(trade::var_text(cx, "std_pth_cent"));
  if (pth.empty()) return false;
  // A separator is added only where none stands, so both "C:\DANE" and "C:\DANE\" lead to
  // "C:\DANE\ODBIORCY.DBF". The empty path was turned away above, as back() needs at least one
  // character.
  if (pth.back() != '\\' && pth.back() != '/') pth += "\\";
  const std::string typ = text::upper(text::alltrim(trade::var_text(cx, "std_typ_cent")));
  if (!data::data_file_exists(cx, pth + "ODBIORCY.DBF")) return false;
  // The table alone is not enough: the index file belonging to the type must exist too, and an
  // unknown type counts as unreachable.
  if (typ == "WIN_QEL" || typ == "WIN_XOT") return data::data_file_exists(cx, pth + "ODBIORCY.CDX");
  if (typ == "QEL") return data::data_file_exists(cx, pth + "ODBIOR1.NTX");
  return false;
}

}  // namespace qel::contractors::suite
