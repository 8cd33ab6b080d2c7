/*
 * Creates a contractor from a few typed fields and gives it the first unused code. quick_create
 * checks the names, takes the file's lock, and lets append_fresh call back for a code and for the
 * field values. The code search starts from the number kept in FRST.MEM, which is saved again
 * before the lock goes. The card file is exported last, with the lock already released.
 */
#include "contractors/pickers/new_contractor.h"

#include <algorithm>
#include <cmath>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/lib/letters.h"
#include "shell/lib/text.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/exchange/contractor_exchange.h"
#include "trade/posting/new_record.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

// The largest number that still fits the six-character key used in the search.
constexpr double kLastCode = 999999;

const char* first_var(Kind k) {
  return k == Kind::Customers ? "frst_odb" : "frst_dst";
}

// Deleted records seen for the life of the guard.
class DeletedSeen {
 public:
  // The old setting is copied by the initializers before the body changes it, so the destructor
  // gives back whatever was in force, on every way out.
  explicit DeletedSeen(store::Session& s) : s_(s), keep_(s.deleted_hidden) {
    s.deleted_hidden = false;
  }
  ~DeletedSeen() { s_.deleted_hidden = keep_; }

 private:
  store::Session& s_;
  bool keep_;
};

void tell(Context& cx, const std::string& text, const std::string& title) {
  if (cx.dialogs) cx.dialogs->tell(text, title, 4);
}

}  // namespace

std::string short_name(std::string_view typed) {
  return text::upper(shell::lib::cnv_pl(typed, "W", "N"));
}

// Tries one code after another in order 1, each as a six-character key, and stops at the first
// that seek misses. A start of 0.4 becomes 1 and 12.7 becomes 12. It also returns 0 when the file
// is not open or order 1 cannot be set, so 0 does not always mean that the codes ran out.
double first_free_code(Context& cx, Kind k, double start) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area(s.area_of(alias_of(k)));
  if (!wa) return 0;
  shell::lib::RecordGuard back(s, alias_of(k));
  DeletedSeen all(s);
  const int keep_order = s.order_number(*wa);
  double found = 0;
  if (s.set_order(*wa, 1)) {
    for (double code = std::max(1.0, std::floor(start)); code <= kLastCode; ++code) {
      if (!s.seek(*wa, Value(text::str(code, 6)))) {
        found = code;
        break;
      }
    }
  }
  // Order and record are both given back, because the caller may be in the middle of work on the
  // same file.
  s.set_order(*wa, keep_order);
  return found;
}

Creation quick_create(Context& cx, Kind k, const NewContractor& c) {
  store::Session& s = *cx.session;
  const char* a = alias_of(k);
  if (text::alltrim(c.nazwa_1).empty() || text::alltrim(c.nazwa).empty()) {
    tell(cx, "Nie założyłem, za mało danych", "Ble...");
    return {Made::TooLittle};
  }
  if (!s.area_of(a)) return {};
  store::AreaGuard keep(s);
  const DateTime now = cx.clock().now();
  const std::string user = trade::var_text(cx, "has_user");
  // Set by free_code, to tell a full range of codes from an append that failed for another reason:
  // both end without a usable code.
  bool none_free = false;
  auto free_code = [&] {
    // Codes given meanwhile by other stations count; a missing file leaves the values in force.
    if (data::data_file_exists(cx, "FRST.MEM"))
      shell::settings::read_group(cx, shell::settings::groups::kFrst);
    const double code = first_free_code(cx, k, trade::var_num(cx, first_var(k), 1));
    none_free = code == 0;
    return code;
  };
  // The same `now` fills time_rej and data_rej, so the two cannot fall on different days around
  // midnight.
  auto fields = [&](double code) -> trade::Fields {
    return {{"kod", Value(code, 0)},
            {"time_rej", Value(now)},
            {"user_rej", Value(user)},
            {"user", Value(user)},
            {"system", Value("QEL")},
            {"forma", Value("G")},
            {"data_rej", Value(now.date())},
            {"nazwa", Value(short_name(c.nazwa))},
            {"nazwa_1", Value(c.nazwa_1)},
            {"nazwa_2", Value(c.nazwa_2)},
            {"nazwa_3", Value(c.nazwa_3)},
            {"nazwa_4", Value(c.nazwa_4)},
            {"nip", Value(c.nip)},
            {"nip_0", Value(shell::lib::cnv_nip(c.nip))},
            {"regon", Value(c.regon)},
            {"zgoda", Value(c.zgoda ? "T" : "N")},
            {"zgoda_2", Value(c.zgoda_2 ? "T" : "N")},
            {"strefa", Value(c.strefa, 0)},
            {"kraj", Value(text::alltrim(c.kraj))},
            {"kod_lit", Value(c.kod_lit)},
            {"kod_bis", Value(c.kod_bis)},
            {"vip", Value(c.vip)},
            {"status", Value(std::string(1, c.status))},
            {"tel_2", Value(c.tel_2)},
            {"e_mail", Value(c.e_mail)}};
  };
  double code = 0;
  {
    // FRST.MEM is read and written under the same lock as the append.
    trade::FileLock lock(s, a);
    if (!lock.held()) return {};
    code = trade::append_fresh(s, a, free_code, fields);
    // Must be asked before the plain test for 0 below, which would report a full range as Refused.
    if (none_free) {
      tell(cx, "Brak wolnego kodu kontrahenta, wszystkie kody do 999999 są zajęte...",
           "Nic z tego...");
      return {Made::NoFreeCode};
    }
    if (code == 0) return {};
    // The code just given is saved, not the one after it. After 120 the next search tries 120
    // again, finds it held and goes on to 121.
    trade::set_var(cx, first_var(k), Value(code, 0));
    shell::settings::write_group(cx, shell::settings::groups::kFrst);
    s.flush();
  }
  s.select(a);
  trade::fexp_ktr(cx, letter_of(k), "0");
  return {Made::Created, code};
}

}  // namespace qel::contractors
