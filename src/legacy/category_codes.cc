/*
 * Collects the codes a kind already uses in one scan of HIB_DEK, then counts up from 1 to the
 * first gap. add_category searches and appends inside one file lock, so another holder of that
 * lock cannot take the same code in between.
 */
#include "legacy/category_codes.h"

#include <set>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::legacy {

namespace {

constexpr int kLastCode = 9999;

// Cut or padded to the two characters of the symbol field, so "A" is compared as "A" and a blank.
std::string kind_key(const std::string& kind) {
  return text::pad_right(text::left(kind, 2), 2);
}

}  // namespace

std::optional<int> free_category_code(Context& cx, const std::string& kind) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "HIB_DEK")) return std::nullopt;
  std::set<int> taken;
  const std::string key = kind_key(kind);
  shell::lib::RecordGuard keep(s, "HIB_DEK");
  s.scan(*s.area("HIB_DEK"), [&] {
    if (text::pad_right(text::left(trade::txt(s, "HIB_DEK", "symbol"), 2), 2) == key)
      taken.insert(static_cast<int>(trade::num(s, "HIB_DEK", "kod")));
    return true;
  });
  // Gaps are filled first: with 1, 2 and 4 taken the answer is 3.
  for (int code = 1; code <= kLastCode; ++code)
    if (!taken.count(code)) return code;
  return std::nullopt;
}

std::optional<int> add_category(Context& cx, const std::string& kind, const std::string& name) {
  store::Session& s = *cx.session;
  if (!trade::is_open(s, "HIB_DEK")) return std::nullopt;
  trade::FileLock lock(s, "HIB_DEK");
  if (!lock.held()) return std::nullopt;
  const std::optional<int> code = free_category_code(cx, kind);
  if (!code) return std::nullopt;
  if (!s.append_blank("HIB_DEK")) return std::nullopt;
  s.replace("HIB_DEK",
            {{"symbol", Value(kind_key(kind))}, {"kod", Value(*code)}, {"nazwa", Value(name)}});
  s.flush();
  return code;
}

}  // namespace qel::legacy
