#include "shell/services/biorhythm.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/text/format.h"

namespace qel::shell::services {
namespace {

constexpr int kSwing = 150;
constexpr int kDot = 8;
constexpr int kChosenPoint = 20;

const Cycle* cycle_of(char typ) {
  for (const Cycle& c : cycles())
    if (c.letter == typ) return &c;
  return nullptr;
}

// The gap between two phases around a cycle, from 0 to half its length.
double distance(long w1, long w2, int length) {
  const double h = length / 2.0;
  const double direct = std::abs(static_cast<double>(w1 - w2));
  if ((w1 <= h) == (w2 <= h)) return direct;
  auto fold = [&](long w) { return w > h ? length - w : static_cast<double>(w); };
  return std::min(fold(w1) + fold(w2), direct);
}

}  // namespace

const std::array<Cycle, 3>& cycles() {
  static const std::array<Cycle, 3> all = {{{'F', 23, "Cykl fizyczny", 0x00A000},
                                            {'P', 28, "Cykl psychiczny", 0x0000FF},
                                            {'I', 33, "Cykl intelektualny", 0xFF0000}}};
  return all;
}

double uklad(Date birth, Date day, char typ) {
  const Cycle* c = cycle_of(typ);
  if (!c) return 0;
  const long d = static_cast<long>(day.jdn()) - birth.jdn();
  const long p = d % c->length;  // cut towards zero, as the platform's INT does
  return -kSwing * std::sin(2 * std::numbers::pi * static_cast<double>(p) / c->length);
}

std::vector<Shape> bio_shapes(Date birth, Date day, int width) {
  std::vector<Shape> out;
  out.push_back({Shape::Kind::Line, 0, kAxisY, width, 2, 0x000000});
  for (int i = 1; i <= kChartDays; ++i) {
    const Date at = day.plus_days(i - kChosenPoint);
    const int x = kDaySpacing * i;
    for (const Cycle& c : cycles())
      out.push_back({Shape::Kind::Dot, x,
                     kAxisY + static_cast<int>(std::lround(uklad(birth, at, c.letter))), kDot, kDot,
                     c.colour});
    if (i == kChosenPoint)
      out.push_back({Shape::Kind::Tick, x, kAxisY - 30, 3, 60, 0x000000});
    else
      out.push_back({Shape::Kind::Tick, x, kAxisY - 5, 1, 10, 0x000000});
  }
  return out;
}

bool bio_drawable(Date birth, Date day, Date today) {
  const Date low = *Date::from_ymd(1410, 7, 15);
  const Date high = *Date::from_ymd(2099, 12, 31);
  auto inside = [&](Date d) { return !d.empty() && d > low && d < high; };
  return inside(birth) && inside(day) && birth <= today && day >= birth;
}

std::array<Agreement, 3> agreements(Date birth1, Date birth2, Date today) {
  std::array<Agreement, 3> out{};
  const long k1 = static_cast<long>(today.jdn()) - birth1.jdn();
  const long k2 = static_cast<long>(today.jdn()) - birth2.jdn();
  for (size_t i = 0; i < cycles().size(); ++i) {
    const Cycle& c = cycles()[i];
    auto phase = [&](long k) { return ((k % c.length) + c.length) % c.length; };
    const double pct = 100 - distance(phase(k1), phase(k2), c.length) / (c.length / 2.0) * 100;
    out[i].percent = pct;
    out[i].bar = static_cast<int>(std::lround(pct * kFullBar / 100));
    out[i].line = std::string(c.name) + " - " + text::str(text::round_half(pct, 0), 3) + " %";
  }
  return out;
}

bool pow_drawable(Date birth1, Date birth2, Date today) {
  return !birth1.empty() && !birth2.empty() && birth1 <= today && birth2 <= today;
}

}  // namespace qel::shell::services
