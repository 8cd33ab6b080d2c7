/*
 * Hands the picked contractor to the rest of the program through the glob_ variables, and tells
 * whether its four name lines are blank. Both functions read the current record of the kind's
 * file, so the caller must have placed it first.
 */
#include "contractors/pickers/results.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "trade/trade_env.h"

namespace qel::contractors {

void write_results(Context& cx, Kind k) {
  store::Session& s = *cx.session;
  const char* a = alias_of(k);
  // With no current record each variable is still written, as 0 or empty, so values of an earlier
  // choice do not linger.
  const bool none = !s.area_of(a) || s.eof(a);
  auto number = [&](const char* f) { return Value(none ? 0.0 : trade::num(s, a, f), 0); };
  auto text = [&](const char* f) { return Value(none ? std::string() : trade::txt(s, a, f)); };
  trade::set_var(cx, "glob_odb", number("kod"));
  for (const char* n : {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4"})
    trade::set_var(cx, std::string("glob_") + n, text(n));
  trade::set_var(cx, "glob_nip", text("nip"));
  trade::set_var(cx, "glob_plt", number("platnik"));
  trade::set_var(cx, "glob_termin", number("termin"));
  trade::set_var(cx, "glob_forma", text("forma"));
  // Filled from rabat_2, and with 2 where the other numbers are given 0.
  trade::set_var(cx, "glob_rabat", Value(none ? 0.0 : trade::num(s, a, "rabat_2"), 2));
}

bool names_empty(Context& cx, Kind k) {
  store::Session& s = *cx.session;
  const char* a = alias_of(k);
  // No open file or no current record counts as empty names.
  if (!s.area_of(a) || s.eof(a)) return true;
  for (const char* n : {"nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4"})
    if (!text::alltrim(trade::txt(s, a, n)).empty()) return false;
  return true;
}

}  // namespace qel::contractors
