/*
 * Turns the typed text into a list of tag and key pairs and seeks them in CN one by one until one
 * hits. The list is built in full before the first seek, so the order of the steps is the priority
 * of the fields. A hit leaves CN on the item in that step's tag; a miss returns to the earlier
 * record.
 */
#include "catalogue/main/catalogue_search.h"

#include <vector>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/settings/std_param.h"
#include "trade/trade_env.h"

namespace qel::catalogue {

bool digits_only(std::string_view t) {
  for (char c : t)
    if (c < '0' || c > '9') return false;
  return true;
}

namespace {

double leading_number(std::string_view t) {
  size_t n = 0;
  while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
  return n == 0 ? 0 : text::val(t.substr(0, n));
}

// "12345678" qualifies and is also sought as 1234567; "00000005" does not, since its first seven
// digits give 0.
bool has_check_digit(std::string_view t) {
  return t.size() == 8 && digits_only(t) && text::val(t.substr(0, 7)) != 0;
}

std::string key8(double v) {
  return text::str(v, 8);
}

}  // namespace

std::string index_key(std::string_view t) {
  return key8(leading_number(t));
}

std::string check_digit_key(std::string_view t) {
  return has_check_digit(t) ? key8(text::val(t.substr(0, 7))) : std::string();
}

SeekResult p_seek(Context& cx, std::string_view text_in) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = s.area("CN");
  if (!wa) return {};
  const std::string t = text::upper(text::alltrim(text_in));
  const bool digits = digits_only(t);
  const bool was_eof = s.eof("CN");
  const uint32_t before = s.recno("CN");

  struct Step {
    int tag;
    std::string key;
  };
  std::vector<Step> steps;
  // Adds nothing for a text with other characters. An empty text counts as digits and is sought as
  // index 0.
  auto index_steps = [&] {
    if (!digits) return;
    steps.push_back({kTagIndex, index_key(t)});
    if (const std::string k = check_digit_key(t); !k.empty()) steps.push_back({kTagIndex, k});
  };
  const bool index_first =
      cx.vars && shell::settings::param_at(cx.vars->get("std_param").text(), 24) == "4";
  if (index_first) {
    index_steps();
    steps.push_back({kTagSupplierCode, t});
    steps.push_back({kTagCode, t});
  } else {
    steps.push_back({kTagCode, t});
    steps.push_back({kTagSupplierCode, t});
    index_steps();
  }
  for (int tag : {kTagInfo1, kTagInfo2, kTagName, kTagSubstitute}) steps.push_back({tag, t});

  for (const Step& st : steps) {
    // A tag that cannot be set is passed over, and the next step is tried.
    if (!s.set_order(*wa, st.tag)) continue;
    if (s.seek(*wa, Value(st.key))) return {true, st.tag};
  }
  if (!was_eof) s.go(before, "CN");
  return {false, s.order_number(*wa)};
}

}  // namespace qel::catalogue
