#include "shell/services/work_calendar.h"

#include <utility>
#include <vector>

#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/core/date.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"

namespace qel::shell::services {
namespace {

constexpr const char* kDay = "DAY";
constexpr int kSunday = 1;
constexpr int kSaturday = 7;

std::string key_of(int year, int month, std::string_view kind, double owner) {
  return text::str(year, 4) + text::str(month, 2) + std::string(kind) + text::str(owner, 8);
}

bool find_row(store::Session& s, int year, int month, std::string_view kind, double owner) {
  store::WorkArea* wa = s.area(kDay);
  return wa && lib::seek_in(s, *wa, Value(key_of(year, month, kind, owner)), 1);
}

std::string two(int n) {
  return data::strzero(n, 2);
}

bool append_firm_row(store::Session& s, int year, int month) {
  if (!s.append_blank(kDay)) return false;
  std::vector<std::pair<std::string, Value>> v = {
      {"rok", Value(year)}, {"miesiac", Value(month)}, {"typ_graf", Value("F")}, {"kod", Value(0)}};
  for (int d = 1; d <= data::dni_mies(year, month); ++d) {
    const CalendarDay day = firm_day(year, month, d);
    v.emplace_back("d_" + two(d), Value(day.type));
    v.emplace_back("od_" + two(d), Value(day.from));
    v.emplace_back("do_" + two(d), Value(day.to));
  }
  const bool ok = s.replace(kDay, v);
  s.unlock(kDay);
  return ok;
}

bool firm_row(store::Session& s, int year, int month) {
  return find_row(s, year, month, "F", 0) || append_firm_row(s, year, month);
}

}  // namespace

CalendarDay firm_day(int year, int month, int day) {
  static const std::vector<std::pair<int, int>> holidays = {{1, 1},  {5, 1},   {5, 3},
                                                            {11, 1}, {12, 25}, {12, 26}};
  for (const auto& [m, d] : holidays)
    if (m == month && d == day) return {"S", "00:00", "00:00"};
  const auto date = Date::from_ymd(year, month, day);
  const int dow = date ? date->dow() : 0;
  if (dow == kSunday) return {"S", "00:00", "00:00"};
  if (dow == kSaturday) return {"W", "10:00", "14:00"};
  return {"R", "08:00", "16:00"};
}

bool dod_kal_m(Context& cx, int year, int month, std::string_view kind, double owner) {
  if (!cx.session || cx.session->area_of(kDay) == 0) return true;
  store::Session& s = *cx.session;
  lib::AreaGuard keep(s);
  if (kind == "F") return firm_row(s, year, month);
  if (find_row(s, year, month, kind, owner)) return true;
  if (!firm_row(s, year, month) || !find_row(s, year, month, "F", 0)) return false;
  std::vector<std::pair<std::string, Value>> copy;
  store::WorkArea* wa = s.area(kDay);
  for (const store::FieldDef& f : wa->table->fields())
    if (auto v = s.field(kDay, f.name)) copy.emplace_back(f.name, *v);
  if (!s.append_blank(kDay)) return false;
  copy.emplace_back("typ_graf", Value(std::string(kind)));
  copy.emplace_back("kod", Value(owner, 0));
  const bool ok = s.replace(kDay, copy);
  s.unlock(kDay);
  return ok;
}

}  // namespace qel::shell::services
