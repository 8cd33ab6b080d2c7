/*
 * Reads, saves and hands back rows of the tariff table CLA, whose current row links the calls:
 * open_tariffs sets it, current_tariff and choose_tariff read it, and save_tariff leaves it on the
 * saved row.
 */
#include "prices/tariffs.h"

#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "trade/trade_env.h"

namespace qel::prices {
namespace {

// Brings a code to exactly 12 characters, so "0101" gets eight spaces and anything longer is cut.
// Lookup and storing both use it, so a saved code is found again.
std::string key(const std::string& code) {
  return text::pad_right(text::left(code, 12), 12);
}

}  // namespace

void open_tariffs(Context& cx) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "CLA")) return;
  const std::string want = trade::var_text(cx, "glob_taryfa");
  // A blank variable is not looked up, as it could land on a row with a blank code.
  if (text::alltrim(want).empty() || !trade::seek_in(s, "CLA", 1, Value(key(want))))
    s.go_top("CLA");
}

Tariff current_tariff(Context& cx) {
  store::Session& s = *cx.session;
  return {trade::txt(s, "CLA", "taryfa"), trade::txt(s, "CLA", "opis"),
          trade::num(s, "CLA", "stawka"), trade::num(s, "CLA", "stawka_2"),
          trade::num(s, "CLA", "podatek")};
}

bool save_tariff(Context& cx, const Tariff& t) {
  // One of the two is enough: a description without a code is saved under a key of 12 spaces.
  if (text::alltrim(t.taryfa).empty() && text::alltrim(t.opis).empty()) {
    if (cx.dialogs)
      cx.dialogs->tell("Nie mogę zarejestrować takich informacji...", "Dane niekomletne");
    return false;
  }
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "CLA")) return false;
  const Value k(key(t.taryfa));
  if (!trade::seek_in(s, "CLA", 1, k)) {
    trade::FileLock lock(s, "CLA");
    if (!lock.held()) return false;
    // Looked up again under the lock, since another user may have added the code after the first
    // try.
    if (!trade::seek_in(s, "CLA", 1, k)) {
      store::AreaGuard back(s);
      // app_bl is given no table name, so CLA must be the selected area; the guard then restores
      // the earlier one.
      s.select("CLA");
      data::app_bl(cx);
      s.replace("CLA", {{"taryfa", Value(key(t.taryfa))}});
    }
  }
  // Either way the current row is now the one with this code, found or just added.
  s.replace("CLA", {{"opis", Value(t.opis)},
                    {"stawka", Value(t.stawka, 2)},
                    {"stawka_2", Value(t.stawka_2, 2)},
                    {"podatek", Value(t.podatek, 2)}});
  s.flush();
  return true;
}

void choose_tariff(Context& cx) {
  Tariff t = current_tariff(cx);
  // open_tariffs reads this variable, so the next opening starts on this choice.
  trade::set_var(cx, "glob_taryfa", Value(t.taryfa));
  trade::set_var(cx, "glob_numer", Value(t.taryfa));
  trade::set_var(cx, "glob_opis_1", Value(t.opis));
}

}  // namespace qel::prices
