#include "service/part_lists/part_list_lines.h"

#include <vector>

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/text/rounding.h"

namespace qel::service {

namespace {

std::vector<std::string> split(std::string_view s, size_t at_most) {
  std::vector<std::string> out;
  size_t from = 0;
  while (out.size() + 1 < at_most) {
    const size_t bar = s.find('|', from);
    if (bar == std::string_view::npos) break;
    out.emplace_back(s.substr(from, bar - from));
    from = bar + 1;
  }
  std::string last(s.substr(from));
  if (out.size() + 1 == at_most) last = last.substr(0, last.find('|'));
  out.push_back(last);
  return out;
}

std::string unquoted(std::string f) {
  f = text::alltrim(f);
  if (f.size() >= 2 && f.front() == '"' && f.back() == '"') return f.substr(1, f.size() - 2);
  return f;
}

}  // namespace

std::optional<XfrLine> parse_xfr_line(std::string_view raw) {
  const std::string line = text::alltrim(text::left(raw, 250));
  if (text::upper(text::left(line, 30)).find(".XFR") != std::string::npos) return std::nullopt;
  const std::vector<std::string> f = split(line, 3);
  XfrLine out;
  out.flag = text::left(f[0], 1);
  if (out.flag == "@") return std::nullopt;
  const std::string code = text::alltrim(text::left(text::substr(f[0], 1), 30));
  const bool carried = out.flag == "B" || out.flag == "Q";
  out.code = text::pad_right(text::left((carried ? out.flag : "") + code, 20), 20);
  out.nazwa = f.size() > 1 ? text::rtrim(text::left(text::alltrim(f[1]), 50)) : "";
  out.ilosc = f.size() > 2 ? text::r3(text::val(text::alltrim(f[2]))) : 0;
  return out;
}

std::optional<RwLine> parse_rw_line(std::string_view raw) {
  if (text::alltrim(raw).empty()) return std::nullopt;
  const std::vector<std::string> f = split(raw, 99);
  auto field = [&](size_t i) { return i < f.size() ? unquoted(f[i]) : std::string(); };
  RwLine out;
  out.indeks = text::val(field(0));
  out.kod_prod = text::pad_right(text::left(field(1), 20), 20);
  out.ilosc = text::r3(text::val(field(2)));
  out.nazwa = text::left(field(7), 50);
  if (out.indeks == 0 && out.ilosc == 0 && text::alltrim(out.kod_prod).empty()) return std::nullopt;
  return out;
}

}  // namespace qel::service
