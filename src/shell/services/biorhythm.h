// The biorhythm pastimes' arithmetic: the three cycles (physical F 23 days,
// psychic P 28, intellectual I 33), the chart of one person around a day as
// a list of shapes in pixels of the drawing area, and the agreement of two
// persons' cycles today. Nothing here reads a table or a setting.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/date.h"

namespace qel::shell::services {

struct Cycle {
  char letter;
  int length;
  std::string_view name;
  uint32_t colour;  // 0xRRGGBB of its dots and bar
};
const std::array<Cycle, 3>& cycles();

// uklad(birth, day, typ): -150 × sin(2π × p / length), p the days from the
// birth to the day less their whole multiples of the length (cut towards
// zero); 0 for a letter that is no cycle. Negative lies above the axis.
double uklad(Date birth, Date day, char typ);

struct Shape {
  enum class Kind { Line, Dot, Tick };
  Kind kind;
  int x, y, w, h;  // pixels from the area's top left
  uint32_t colour;
  friend bool operator==(const Shape&, const Shape&) = default;
};

inline constexpr int kAxisY = 160;
inline constexpr int kChartDays = 50;
inline constexpr int kDaySpacing = 20;

// draw_bio: the axis across `width`, then for each of the 50 days (the
// chosen day the 20th) a dot per cycle and a tick, thick for the chosen day.
std::vector<Shape> bio_shapes(Date birth, Date day, int width);

// Whether the chart is drawn again after a change: both dates strictly
// between 1410.07.15 and 2099.12.31, the birth not after today, the day not
// before the birth.
bool bio_drawable(Date birth, Date day, Date today);

struct Agreement {
  double percent;    // 0 … 100
  int bar;           // pixels, of 936
  std::string line;  // name, " - ", the percentage right-aligned in 3, " %"
};

inline constexpr int kFullBar = 936;

// draw_pow: each cycle's agreement of two birth dates, counted to today.
std::array<Agreement, 3> agreements(Date birth1, Date birth2, Date today);
// Whether the bars are computed again: neither date after today.
bool pow_drawable(Date birth1, Date birth2, Date today);

}  // namespace qel::shell::services
