/*
 * Gives callers by name the run's date, a text with its line marks changed and a fixed-width
 * comparison with wildcards.
 */
#include "pos/common/library_procs.h"

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"

namespace qel::pos {

// Without a variable store, or before glob_dzis exists, the date is an empty one.
Date sdate(const Context& cx) {
  const Value* v = cx.vars ? cx.vars->find("glob_dzis") : nullptr;
  return v ? v->date() : Date();
}

std::string cnv_kres(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '|') c = '\r';
  return out;
}

// With len 3 the pattern "A?C" accepts "ABCD"; with len 4 it does not, as its padding blank meets
// "D". A len of 0 or less accepts everything.
bool comp_str(std::string_view text, std::string_view pattern, int len) {
  if (len <= 0) return true;
  const std::string t = text::pad_right(text, static_cast<size_t>(len));
  const std::string p = text::pad_right(pattern, static_cast<size_t>(len));
  for (size_t i = 0; i < static_cast<size_t>(len); ++i) {
    const std::string pc = text::substr(p, i, 1);
    if (pc != "?" && pc != text::substr(t, i, 1)) return false;
  }
  return true;
}

void register_library_procs(Registry& r) {
  r.add("sdate", [](Context& cx, const Args&) { return Value(sdate(cx)); });
  r.add("cnv_kres", [](Context&, const Args& a) { return Value(cnv_kres(a.text(0))); });
  r.add("comp_str",
        [](Context&, const Args& a) { return Value(comp_str(a.text(0), a.text(1), a.whole(2))); });
}

}  // namespace qel::pos
