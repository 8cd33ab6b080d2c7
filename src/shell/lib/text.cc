#include "shell/lib/text.h"

#include <cmath>

#include "data/library/cnv_nip.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/win_text.h"

namespace qel::shell::lib {
namespace {

bool is_digit(std::string_view c) {
  return c.size() == 1 && c[0] >= '0' && c[0] <= '9';
}

bool is_latin(std::string_view c) {
  return c.size() == 1 && ((c[0] >= 'a' && c[0] <= 'z') || (c[0] >= 'A' && c[0] <= 'Z'));
}

bool contains(std::string_view set, std::string_view c) {
  return set.find(c) != set.npos;
}

}  // namespace

Value if_(const Value& cond, const Value& a, const Value& b) {
  return cond.logical() ? a : b;
}

std::string cnv_nip(std::string_view text) {
  return data::cnv_nip(text);
}

std::string only_asc(std::string_view text, std::string_view extra) {
  static constexpr std::string_view kDevice =
      "1234567890*@?!:,.-()abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ _/\"";
  if (extra == "N") extra = {};
  std::string out;
  for (std::string_view c : chars(text)) {
    const bool keep =
        (c.size() == 1 && contains(kDevice, c)) || (!extra.empty() && contains(extra, c));
    out += keep ? std::string(c) : "_";
  }
  return out;
}

std::string del_space(std::string_view text) {
  return del_znak(text, " ");
}

std::string del_znak(std::string_view text, std::string_view ch) {
  if (ch.empty()) return std::string(text);
  std::string out;
  for (std::string_view c : chars(text))
    if (c != ch) out += c;
  return out;
}

std::string trans_9(std::string_view text) {
  std::string out;
  for (size_t i = text.size(); i-- > 0 && out.size() < 9;)
    if (text[i] >= '0' && text[i] <= '9') out += text[i];
  return out;
}

std::string fk_dop(std::string_view suffix) {
  return text::alltrim(suffix).empty() ? std::string() : "/" + std::string(suffix);
}

double vals(std::string_view text) {
  std::string s(text);
  if (size_t at = s.find(','); at != s.npos) s[at] = '.';
  return text::val(text::alltrim(s));
}

std::string val_coma(double n, int width, int dec) {
  std::string s = text::alltrim(text::str(n, width, dec));
  if (size_t at = s.find('.'); at != s.npos) s[at] = ',';
  return s;
}

std::string no_krop(std::string_view text) {
  std::string s(text);
  while (s.size() > 1 && (s.back() == ' ' || s.back() == '.')) s.pop_back();
  return s;
}

std::string only_dig(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

std::string check_letters(std::string_view text) {
  static constexpr std::string_view kKeep =
      "1234567890qwertyuiopasdfghjklzxcvbnmQWERTYUIOPASDFGHJKLZXCVBNM =_/\\|[]{}()!@#$%&^*-+,.'`";
  std::string out;
  for (std::string_view c : chars(text))
    if (c.size() == 1 && contains(kKeep, c)) out += c;
  out = text::rtrim(out);
  const size_t want = text::length(text);
  const size_t have = text::length(out);
  if (want > have) out.append(std::min<size_t>(want - have, 100), ' ');
  return out;
}

bool test_dos(std::string_view text) {
  const size_t n = text::length(text::alltrim(text));
  if (n == 0) return false;
  const auto cs = chars(text);
  for (size_t i = 0; i < n && i < cs.size(); ++i)
    if (!is_digit(cs[i]) && !is_latin(cs[i])) return false;
  return true;
}

std::string del_ch13(std::string_view text) {
  std::vector<std::string> lines;
  std::string cur;
  bool any = false;
  for (size_t i = 0; i < text.size(); ++i) {
    any = true;
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.push_back(std::move(cur));
      cur.clear();
      any = false;
    } else {
      cur += text[i];
    }
  }
  if (any) lines.push_back(std::move(cur));
  while (!lines.empty() && text::alltrim(lines.back()).empty()) lines.pop_back();
  std::string out;
  for (const std::string& l : lines) out += l + "\r";
  return out;
}

std::string rep_znak(std::string_view text, std::string_view c1, std::string_view c2) {
  std::string s(text);
  if (c1.empty()) return s;
  const bool endless = c2.find(c1) != c2.npos;
  size_t from = 0;
  for (size_t at = s.find(c1); at != s.npos; at = s.find(c1, endless ? from : 0)) {
    s.replace(at, c1.size(), c2);
    from = at + c2.size();
  }
  return s;
}

std::string fill_space(std::string_view text) {
  std::string s(text);
  for (char& c : s)
    if (c == ' ') c = '_';
  return s;
}

std::string add_zero(std::string_view text) {
  std::string s(text);
  if (text::alltrim(s).empty()) return s;
  for (char& c : s) {
    if (c != ' ') break;
    c = '0';
  }
  return s;
}

std::string to_tel(std::string_view text) {
  std::string d = only_dig(text::alltrim(text));
  return d.size() == 9 ? "48" + d : d;
}

std::string kw_krop(double n, int width, int dec) {
  return val_coma(n, width, dec);
}

double round_spec(double n, int dec) {
  const std::string four = text::number_text(n, 4);
  int places = 4;
  for (int zeros = 4; zeros >= 1; --zeros) {
    if (four.size() >= static_cast<size_t>(zeros) &&
        four.compare(four.size() - zeros, zeros, std::string(zeros, '0')) == 0) {
      places = 4 - zeros;
      break;
    }
  }
  return text::round_half(n, std::max(places, dec));
}

bool por_kod(std::string_view code, std::string_view pattern, int n) {
  const auto cc = chars(code);
  const auto pc = chars(pattern);
  for (size_t i = 0; i < static_cast<size_t>(std::max(n, 0)); ++i) {
    if (i >= pc.size() || pc[i] == "?") continue;  // nothing left to compare, or any character
    if (i >= cc.size() || cc[i] != pc[i]) return false;
  }
  return true;
}

std::string ko_yop(std::string_view line) {
  const auto cs = chars(line);
  size_t at = 0;
  while (at < cs.size() && cs[at] != "#") ++at;
  if (at == cs.size()) return {};
  for (size_t gap : {size_t{18}, size_t{11}}) {
    if (at + gap < cs.size() && cs[at + gap] == "#") {
      std::string out;
      for (size_t i = at + 1; i < at + gap; ++i) out += cs[i];
      return out;
    }
  }
  return {};
}

double char_to_bin(std::string_view text) {
  const std::string bytes = win_bytes(text);
  double sum = 0, weight = 1;
  for (unsigned char b : bytes) {
    sum += b * weight;
    weight *= 256;
  }
  return sum;
}

}  // namespace qel::shell::lib
