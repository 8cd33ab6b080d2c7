#include "contractors/pickers/search.h"

#include <string>

#include "platform/core/context.h"
#include "platform/store/bound_fields.h"
#include "platform/store/session.h"
#include "platform/store/slice_hold.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/text.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {

constexpr int kByCode = 1, kByName = 2, kByCard = 5, kByNip = 6;

bool seek_tag(store::Session& s, const char* alias, int tag, const Value& key) {
  store::WorkArea* wa = s.area(s.area_of(alias));
  if (!wa || !s.set_order(*wa, tag)) return false;
  return s.seek(*wa, key);
}

// The texts "szukaj" looks in, of the current record.
std::string haystack(const store::BoundFields& f) {
  std::string all;
  for (size_t k = 0; k < 6; ++k) all += f.txt(k);
  return text::upper(all);
}

}  // namespace

bool find_as_typed(Context& cx, Kind k, std::string_view typed) {
  store::Session& s = *cx.session;
  const char* alias = alias_of(k);
  if (!s.area_of(alias)) return false;
  const std::string t = text::upper(text::alltrim(typed));
  if (const double code = text::val(t);
      code != 0 && seek_tag(s, alias, kByCode, Value(text::str(code, 6))))
    return true;
  if (seek_tag(s, alias, kByName, Value(t))) return true;
  if (seek_tag(s, alias, kByNip, Value(text::alltrim(shell::lib::cnv_nip(t))))) return true;
  return seek_tag(s, alias, kByCard, Value(t));
}

bool TextSearch::press(Context& cx, Kind k, std::string_view typed) {
  store::Session& s = *cx.session;
  const char* alias = alias_of(k);
  if (!s.area_of(alias)) return false;
  if (restart_) {
    restart_ = false;
    s.go_top(alias);
  } else if (s.eof(alias)) {
    restart_ = true;
    return false;
  } else {
    s.skip(1, alias);
  }
  const std::string wanted = text::upper(text::alltrim(typed));
  const store::BoundFields f(s, alias,
                             {"nazwa", "nazwa_1", "nazwa_2", "nazwa_3", "nazwa_4", "info"});
  // The walk's reads held in slices: each index checked once a slice.
  store::SliceHold hold(s, 256);
  for (; !s.eof(alias); s.skip(1, alias)) {
    hold.step();
    if (haystack(f).find(wanted) != std::string::npos) return true;
  }
  restart_ = true;  // ran off the end: the next press starts at the top
  return false;
}

}  // namespace qel::contractors
