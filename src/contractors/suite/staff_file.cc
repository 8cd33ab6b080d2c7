/*
 * Finds, reports and adds employees in the staff table PRAC. A search leaves the employee current,
 * prac_write_results copies that record into the glob_* variables, and prac_save appends a new one
 * under the file lock and leaves it current.
 */
#include "contractors/suite/staff_file.h"

#include "contractors/suite/suite_table.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/letters.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::contractors::suite {

namespace {
constexpr const char* kStaff = "PRAC";
}

Hit prac_find_as_typed(Context& cx, std::string_view typed) {
  store::Session& s = *cx.session;
  const std::string t = text::upper(text::alltrim(typed));
  if (t.empty() || !s.area_of(kStaff)) return Hit::None;
  // The code goes first; a number that is no code is still tried as a short name.
  if (const double code = text::val(t); code != 0 && seek_tag(s, kStaff, 1, Value(code_key(code))))
    return Hit::Code;
  return seek_tag(s, kStaff, 2, Value(t)) ? Hit::ShortName : Hit::None;
}

void prac_write_results(Context& cx) {
  kli_write_results(cx, SuiteKind::Staff);
  // Must follow kli_write_results, which sets the glob_odb copied here; with no current employee
  // both become 0.
  trade::set_var(cx, "glob_ktr", Value(trade::var_num(cx, "glob_odb"), 0));
}

// Uses the same conversion as prac_save, so the proposed name has the form that is stored.
std::string prac_short_name(std::string_view surname) {
  return text::upper(shell::lib::cnv_pl(text::alltrim(surname), "W", "N"));
}

KliSave prac_save(Context& cx, const std::string& nazwisko, const std::string& imie,
                  const std::string& nazwa) {
  store::Session& s = *cx.session;
  if (text::alltrim(nazwisko).empty() || text::alltrim(nazwa).empty()) {
    if (cx.dialogs) cx.dialogs->tell("Nie założyłem, za mało danych", "Ble...", 4);
    return {Saved::TooLittle};
  }
  if (!s.area_of(kStaff)) return {};
  store::AreaGuard keep(s);
  trade::FileLock lock(s, kStaff);
  if (!lock.held()) return {};
  // The callback picks the code under the lock held above; 0 means the append failed and no field
  // may be written.
  const double code = trade::append_fresh(
      s, kStaff, [&] { return code_after_last(s, kStaff); },
      [](double kod) {
        return trade::Fields{{"kod", Value(kod, 0)}};
      });
  if (code == 0) return {};
  replace_present(s, kStaff,
                  {{"nazwisko", Value(nazwisko)},
                   {"imie", Value(imie)},
                   {"nazwa", Value(text::upper(shell::lib::cnv_pl(nazwa, "W", "N")))}});
  s.flush();
  return {Saved::Stored, code};
}

}  // namespace qel::contractors::suite
