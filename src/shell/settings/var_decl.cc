#include "shell/settings/var_decl.h"

#include <cstdio>

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"

namespace qel::shell::settings {

namespace {

// '##' becomes the two-digit index, '#' the index.
std::string expand(std::string_view s, int index) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '#') {
      out += s[i];
      continue;
    }
    char buf[16];
    const bool two = i + 1 < s.size() && s[i + 1] == '#';
    std::snprintf(buf, sizeof buf, two ? "%02d" : "%d", index);
    out += buf;
    if (two) ++i;
  }
  return out;
}

Value number_value(std::string_view init) {
  int r = 0, g = 0, b = 0;
  const std::string s(init);
  if (std::sscanf(s.c_str(), "rgb(%d,%d,%d)", &r, &g, &b) == 3) return Value(rgb(r, g, b), 0);
  const double v = text::val(init);
  const size_t dot = init.find('.');
  return Value(v, dot == std::string_view::npos ? 0 : static_cast<int>(init.size() - dot - 1));
}

}  // namespace

std::string spec_name(const VarSpec& s, int index) {
  return expand(s.name, index);
}

Value spec_value(const VarSpec& s, int index) {
  switch (s.type) {
    case 'N':
      return number_value(s.init);
    case 'L':
      return Value(s.init == "T");
    case 'D': {
      auto d = text::ctod(s.init);
      return Value(d ? *d : Date());
    }
    case 'T':
      return Value(DateTime());
    default: {
      std::string t = expand(s.init, index);
      return Value(s.width > 0 ? text::pad_right(t, static_cast<size_t>(s.width)) : t);
    }
  }
}

void declare_specs(vars::VarStore& store, std::span<const VarSpec> specs) {
  for (const VarSpec& s : specs) {
    if (s.to == 0) {
      store.declare(s.name, spec_value(s, 0));
      continue;
    }
    for (int i = s.from; i <= s.to; ++i) store.declare(spec_name(s, i), spec_value(s, i));
  }
}

}  // namespace qel::shell::settings
