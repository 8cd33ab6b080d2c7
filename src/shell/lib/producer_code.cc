#include "shell/lib/producer_code.h"

#include <cctype>

#include "platform/core/context.h"
#include "platform/vars/var_store.h"

namespace qel::shell::lib {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

// Trim and drop trailing dashes, until neither applies.
std::string tidy(std::string s) {
  for (;;) {
    const std::size_t before = s.size();
    while (!s.empty() && is_blank(s.back())) s.pop_back();
    std::size_t lead = 0;
    while (lead < s.size() && is_blank(s[lead])) ++lead;
    s.erase(0, lead);
    while (!s.empty() && s.back() == '-') s.pop_back();
    if (s.size() == before) return s;
  }
}

std::string trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && is_blank(s[b])) ++b;
  while (e > b && is_blank(s[e - 1])) --e;
  return std::string(s.substr(b, e - b));
}

bool same_letter(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::string lay_out_code(std::string_view code, std::string_view mask) {
  std::string out;
  std::size_t next = 0;
  for (char m : mask) {
    if (m == ' ') break;
    if (m == 'X' || m == 'x') {
      if (next < code.size()) out += code[next++];
    } else if (m == '-' || m == '.' || m == '/') {
      out += m;
    }
  }
  return tidy(std::move(out));
}

std::string cnv_prod(const Context& cx, std::string_view code, std::string_view letter) {
  const std::string want = trimmed(letter);
  if (want.empty()) {
    std::string s(code.substr(0, std::min(code.size(), kShownCodeWidth)));
    s.resize(kShownCodeWidth, ' ');
    return s;
  }
  std::string mask;
  bool found = false;
  if (cx.vars) {
    for (int i = 1; i <= kLayoutPairs; ++i) {
      const std::string n = std::to_string(i);
      const Value t = cx.vars->get("ind_u_t" + n);
      if (!t.is_text() || !same_letter(trimmed(t.text()), want)) continue;
      const Value m = cx.vars->get("ind_u_u" + n);
      mask = m.is_text() ? m.text() : std::string();
      found = true;  // the last pair carrying the letter counts
    }
  }
  if (!found) return tidy(std::string(code));
  return lay_out_code(code, mask);
}

}  // namespace qel::shell::lib
