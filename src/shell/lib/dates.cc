#include "shell/lib/dates.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"

namespace qel::shell::lib {
namespace {

// The names without the blanks that pad them to their slots.
constexpr std::array<const char*, 12> kMonths = {"STYCZEŃ",  "LUTY",        "MARZEC",   "KWIECIEŃ",
                                                 "MAJ",      "CZERWIEC",    "LIPIEC",   "SIERPIEŃ",
                                                 "WRZESIEŃ", "PAŹDZIERNIK", "LISTOPAD", "GRUDZIEŃ"};
constexpr std::array<const char*, 7> kDaysPl = {"niedziela", "poniedziałek", "wtorek", "środa",
                                                "czwartek",  "piątek",       "sobota"};
constexpr std::array<const char*, 7> kDaysDe = {"Sonntag",   "Montag",  "Dienstag", "Mittwoch",
                                                "Donerstag", "Freitag", "Samstag"};
constexpr size_t kDaySlot = 12;

const Date kOldest = *Date::from_ymd(1410, 7, 15);

std::string two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n % 100);
  return b;
}

std::string four(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%04d", n % 10000);
  return b;
}

// Day, month and year joined by `sep` in the order `order` ("dmy", "mdy").
std::string joined(Date d, const char* order, std::string_view sep) {
  if (d.empty()) {
    std::string out;
    for (const char* o = order; *o; ++o) {
      if (o != order) out += sep;
      out += std::string(*o == 'y' ? 4 : 2, ' ');
    }
    return out;
  }
  std::string out;
  for (const char* o = order; *o; ++o) {
    if (o != order) out += sep;
    out += *o == 'd' ? two(d.day()) : *o == 'm' ? two(d.month()) : four(d.year());
  }
  return out;
}

std::string day_slot(Date d, const std::array<const char*, 7>& names) {
  if (d.empty()) return std::string(kDaySlot, ' ');
  return text::pad_right(names[static_cast<size_t>(d.dow() - 1)], kDaySlot);
}

// hh:mm of the minutes since midnight.
std::string hh_mm(int h, int m) {
  return two(h) + ":" + two(m);
}

}  // namespace

std::string mies(int month) {
  if (month < 1 || month > 12) return {};
  return kMonths[static_cast<size_t>(month - 1)];
}

std::string dzien(Date d) {
  return day_slot(d, kDaysPl);
}
std::string dzien_de(Date d) {
  return day_slot(d, kDaysDe);
}

std::string dto_(Date d) {
  return d.empty() ? "0000-00-00" : joined(d, "ymd", "-");
}

std::string dat8(Date d) {
  return d.empty() || d < kOldest ? std::string(8, ' ') : d.dtos();
}

std::string dat6(Date d) {
  return d.empty() ? std::string(6, ' ') : two(d.year()) + two(d.month()) + two(d.day());
}

int rto2(Date d) {
  return d.empty() ? 0 : d.year() % 100;
}

bool is_dat_ok(Context& cx, DateTime d, bool show) {
  std::string min = std::string(kMinOperationDate);
  if (cx.vars) {
    if (const Value* v = cx.vars->find("rtc_min_dat"); v && v->is_text()) min = v->text();
  }
  auto parse = [&](size_t at, size_t n) {
    return static_cast<int>(text::val(text::substr(min, at, n)));
  };
  const auto day = Date::from_ymd(parse(0, 4), parse(4, 2), parse(6, 2));
  if (!day) return true;  // no valid minimum: nothing is refused
  const DateTime minimum(*day, 0);
  if (!(minimum > d)) return true;
  if (show && cx.dialogs)
    cx.dialogs->tell("Minimalna data operacji to: " + text::dtoc(*day), "Problem!", 3);
  return false;
}

std::string datpl(Date d) {
  return joined(d, "dmy", ".");
}
std::string dtogr(Date d) {
  return datpl(d);
}
std::string datplk(Date d) {
  return joined(d, "dmy", "-");
}

std::string dat8pl(Date d) {
  return d.empty() || d < kOldest ? std::string(8, ' ') : joined(d, "dmy", "");
}

std::string dt6(Date d) {
  return dat6(d);
}

std::string dat_kres(Date d) {
  return joined(d, "ymd", "-");
}
std::string usdat(Date d) {
  return joined(d, "mdy", ".");
}
std::string usdat2(Date d) {
  return joined(d, "dmy", "/");
}

DateTime ctot1(std::string_view text) {
  if (text.size() != 14) return {};
  for (char c : text)
    if (c < '0' || c > '9') return {};
  auto part = [&](size_t at, size_t n) { return std::stoi(std::string(text.substr(at, n))); };
  auto t = DateTime::from_parts(part(0, 4), part(4, 2), part(6, 2), part(8, 2), part(10, 2),
                                part(12, 2));
  return t ? *t : DateTime();
}

// A start with a blank counts as 06:00, an hour above 21 as 6, minutes above
// 59 as 0; minutes beyond the hour carry into it; past 22 o'clock the day's
// work starts again at 06:00.
std::string new_godz(std::string_view time, int minutes) {
  if (time.find(' ') != time.npos) time = "06:00";
  int h = static_cast<int>(text::val(text::substr(time, 0, 2)));
  int m = static_cast<int>(text::val(text::substr(time, 3, 2)));
  if (h > 21) h = 6;
  if (m > 59) m = 0;
  const int total = m + minutes;
  const int carry = total >= 0 ? total / 60 : -((59 - total) / 60);
  h += carry;
  m = total - carry * 60;
  if (h > 22) return "06:00";
  return hh_mm(h, m);
}

std::string dif_time(DateTime t1, DateTime t2) {
  double secs = DateTime::seconds_between(t2, t1);  // t1 - t2
  std::string out;
  if (t1 < t2) {
    out = "po terminie - ";
    secs = -secs;
  }
  const auto whole = static_cast<long long>(std::floor(secs));
  out += "godzin: " + std::to_string(whole / 3600) + " minut: " + std::to_string(whole % 3600 / 60);
  return out;
}

bool test_first_c(DateTime t1, DateTime t2, DateTime t3, Date d) {
  if (t1.empty() && t2.empty() && t3.empty()) return false;
  for (DateTime t : {t1, t2, t3})
    if (!t.empty() && t.date() < d) return false;
  return true;
}

std::string sdat(Date d) {
  return text::substr(text::dtoc(d), 2, 8);
}

Date datuspl(std::string_view text) {
  std::string s(text);
  if (size_t at = s.find(','); at != s.npos) s.erase(at, 1);
  s = text::alltrim(s);
  int parts[3] = {0, 0, 0};
  size_t i = 0;
  for (int k = 0; k < 3; ++k) {
    const size_t start = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    if (i == start || i - start > 4) return {};
    parts[k] = std::stoi(s.substr(start, i - start));
    if (k < 2) {
      if (i >= s.size() || (s[i] != '/' && s[i] != '.' && s[i] != '-')) return {};
      ++i;
    }
  }
  if (i != s.size()) return {};
  const auto d = Date::from_ymd(parts[2], parts[0], parts[1]);
  return d ? *d : Date();
}

}  // namespace qel::shell::lib
