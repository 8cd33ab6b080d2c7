#include "data/open/tax_fill.h"

#include <string>

#include "data/library/cnv_nip.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"

namespace qel::data {

namespace {

std::string text_field(store::Session& s, const char* name) {
  auto v = s.field("", name);
  return v ? text::alltrim(v->text()) : std::string();
}

// Does the file still wait for its fill?
bool fill_due(store::Session& s, store::WorkArea& wa) {
  bool due = false;
  s.scan(wa, [&] {
    std::string nip = text_field(s, "nip");
    if (nip.empty() || text::alltrim(cnv_nip(nip)).empty()) return true;
    due = text_field(s, "nip_0").empty();
    return false;
  });
  return due;
}

}  // namespace

bool fill_nip_0(Context& cx, std::string_view alias) {
  store::Session& s = *cx.session;
  int back = s.current();
  store::WorkArea* wa = s.area(s.area_of(alias));
  bool filled = false;
  if (wa && s.select(alias) && fill_due(s, *wa)) {
    // In file order: an order on nip_0 would move the cards while they change.
    for (uint32_t r = 1; r <= s.reccount(); ++r) {
      if (!s.go(r) || s.deleted()) continue;
      std::string nip = text_field(s, "nip");
      if (!nip.empty()) s.replace("", {{"nip_0", Value(cnv_nip(nip))}});
    }
    filled = true;
  }
  if (wa) s.go_top(alias);
  s.select(back);
  return filled;
}

}  // namespace qel::data
