// DTOC()/CTOD()/TTOC() in the environment's date form YYYY.MM.DD.
#include "platform/text/format.h"

namespace qel::text {
namespace {

void put2(std::string& out, int v) {
  out.push_back(static_cast<char>('0' + v / 10 % 10));
  out.push_back(static_cast<char>('0' + v % 10));
}

void put_date(std::string& out, Date d, char sep) {
  int y, m, dd;
  d.ymd(y, m, dd);
  put2(out, y / 100);
  put2(out, y % 100);
  if (sep) out.push_back(sep);
  put2(out, m);
  if (sep) out.push_back(sep);
  put2(out, dd);
}

void put_time(std::string& out, DateTime t, char sep) {
  put2(out, t.hour());
  if (sep) out.push_back(sep);
  put2(out, t.minute());
  if (sep) out.push_back(sep);
  put2(out, t.second());
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Reads 1..max_len digits at `i`.
bool read_number(std::string_view s, size_t& i, size_t max_len, int& out) {
  const size_t start = i;
  out = 0;
  while (i < s.size() && is_digit(s[i]) && i - start < max_len) out = out * 10 + (s[i++] - '0');
  return i > start;
}

}  // namespace

std::string dtoc(Date d) {
  if (d.empty()) return "    .  .  ";
  std::string out;
  out.reserve(10);
  put_date(out, d, '.');
  return out;
}

std::optional<Date> ctod(std::string_view s) {
  const size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return Date();
  s = s.substr(b, s.find_last_not_of(' ') - b + 1);
  if (s.find_first_not_of(" ./-") == std::string_view::npos) return Date();  // "    .  .  "
  int y = 0, m = 0, d = 0;
  size_t i = 0;
  if (s.size() == 8 && s.find_first_not_of("0123456789") == std::string_view::npos) {
    read_number(s, i, 4, y), read_number(s, i, 2, m), read_number(s, i, 2, d);
    return Date::from_ymd(y, m, d);
  }
  if (!read_number(s, i, 4, y) || i != 4 || i >= s.size()) return std::nullopt;
  const char sep = s[i++];
  if (sep != '.' && sep != '-' && sep != '/') return std::nullopt;
  if (!read_number(s, i, 2, m) || i >= s.size() || s[i++] != sep) return std::nullopt;
  if (!read_number(s, i, 2, d) || i != s.size()) return std::nullopt;
  return Date::from_ymd(y, m, d);
}

std::string ttoc(DateTime t) {
  if (t.empty()) return "    .  .     :  :  ";
  std::string out;
  out.reserve(19);
  put_date(out, t.date(), '.');
  out.push_back(' ');
  put_time(out, t, ':');
  return out;
}

std::string ttoc14(DateTime t) {
  if (t.empty()) return std::string(14, ' ');
  std::string out;
  out.reserve(14);
  put_date(out, t.date(), 0);
  put_time(out, t, 0);
  return out;
}

}  // namespace qel::text
