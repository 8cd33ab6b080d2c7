// DTOC()/CTOD()/TTOC() in the environment's date form YYYY.MM.DD.
#include "platform/text/format.h"

namespace qel::text {
namespace {

// Dates and times are put together in a buffer and made a string once: a
// key expression of DTOC()/TTOC() runs for every record a change touches.
char* put2(char* p, int v) {
  p[0] = static_cast<char>('0' + v / 10 % 10);
  p[1] = static_cast<char>('0' + v % 10);
  return p + 2;
}

char* put_date(char* p, Date d, char sep) {
  int y, m, dd;
  d.ymd(y, m, dd);
  p = put2(p, y / 100);
  p = put2(p, y % 100);
  if (sep) *p++ = sep;
  p = put2(p, m);
  if (sep) *p++ = sep;
  return put2(p, dd);
}

char* put_time(char* p, DateTime t, char sep) {
  p = put2(p, t.hour());
  if (sep) *p++ = sep;
  p = put2(p, t.minute());
  if (sep) *p++ = sep;
  return put2(p, t.second());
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
  char buf[10];
  return std::string(buf, put_date(buf, d, '.'));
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
  char buf[19];
  char* p = put_date(buf, t.date(), '.');
  *p++ = ' ';
  return std::string(buf, put_time(p, t, ':'));
}

std::string ttoc14(DateTime t) {
  if (t.empty()) return std::string(14, ' ');
  char buf[14];
  return std::string(buf, put_time(put_date(buf, t.date(), 0), t, 0));
}

}  // namespace qel::text
