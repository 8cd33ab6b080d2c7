#include "shell/lib/categories.h"

#include <array>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "shell/lib/accounts.h"
#include "shell/lib/areas.h"

namespace qel::shell::lib {
namespace {

constexpr std::array<const char*, 10> kCategories = {"Inne",
                                                     "Części przeglądowe",
                                                     "Części eksploatacyjne",
                                                     "Części mechaniczne",
                                                     "Części blacharskie",
                                                     "Akcesoria",
                                                     "Opony",
                                                     "Oleje",
                                                     "Produkty warsztatowe",
                                                     "Inne marki"};

}  // namespace

std::string kat_fun(std::string_view kd) {
  if (kd.size() != 2 || kd[0] != '0' || kd[1] < '0' || kd[1] > '9') return {};
  return kCategories[static_cast<size_t>(kd[1] - '0')];
}

std::string test_kat(Context& cx, std::string_view account, std::string_view prefix) {
  if (!cx.session) return " ";
  store::Session& s = *cx.session;
  AreaGuard area(s);
  store::WorkArea* kats = open_area(s, "KATS");
  if (!kats) return " ";
  std::string pattern = text::pad_right(account, kAccountWidth);
  const std::string head(prefix);
  if (seek_in(s, *kats, Value(head + pattern))) return std::string(account);
  for (size_t pos = kAccountWidth; pos >= 1; --pos) {
    if (pos == 4 || pos == 9) continue;
    pattern = text::left(pattern, pos - 1) + "?" + text::substr(pattern, pos);
    if (seek_in(s, *kats, Value(head + pattern))) return pattern;
  }
  return " ";
}

std::string get_kat(Context& cx, std::string_view prefix, std::string_view account) {
  return test_kat(cx, account, prefix);
}

}  // namespace qel::shell::lib
