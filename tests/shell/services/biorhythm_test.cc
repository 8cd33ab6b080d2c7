#include "shell/services/biorhythm.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qel::shell::services {
namespace {

Date ymd(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

TEST(Biorhythm, CycleHeights) {
  const Date birth = ymd(1980, 6, 1);
  EXPECT_NEAR(uklad(birth, birth, 'F'), 0, 1e-9);
  EXPECT_NEAR(uklad(birth, birth.plus_days(7), 'P'), -150, 1e-9) << "a quarter of 28 days";
  EXPECT_NEAR(uklad(birth, birth.plus_days(21), 'P'), 150, 1e-9);
  EXPECT_NEAR(uklad(birth, birth.plus_days(23 * 40), 'F'), 0, 1e-9);
  EXPECT_NEAR(uklad(birth, birth.plus_days(-7), 'P'), 150, 1e-9) << "counted backwards";
  EXPECT_EQ(uklad(birth, birth.plus_days(3), 'X'), 0);
}

TEST(Biorhythm, ChartHasTheAxisFiftyDaysAndTheChosenDayAtTheTwentiethPoint) {
  const Date birth = ymd(2024, 1, 10), day = ymd(2024, 1, 15);
  const auto shapes = bio_shapes(birth, day, 1040);
  ASSERT_EQ(shapes.size(), 1u + 50 * 4);
  EXPECT_EQ(shapes[0].kind, Shape::Kind::Line);
  EXPECT_EQ(shapes[0].y, 160);
  EXPECT_EQ(shapes[0].w, 1040);
  EXPECT_EQ(shapes[0].h, 2);
  int thick = 0;
  for (const Shape& s : shapes) {
    if (s.kind != Shape::Kind::Tick) continue;
    if (s.w == 3) {
      ++thick;
      EXPECT_EQ(s.x, 400);
      EXPECT_EQ(s.h, 60);
      EXPECT_EQ(s.y, 130);
    } else {
      EXPECT_EQ(s.h, 10);
      EXPECT_EQ(s.y, 155);
    }
  }
  EXPECT_EQ(thick, 1);
  // The first point lies 19 days before the chosen day, before the birth: still drawn.
  const Shape& first_dot = shapes[1];
  EXPECT_EQ(first_dot.kind, Shape::Kind::Dot);
  EXPECT_EQ(first_dot.x, 20);
  EXPECT_EQ(first_dot.y, 160 + std::lround(uklad(birth, day.plus_days(-19), 'F')));
}

TEST(Biorhythm, ChartIsRedrawnOnlyForSensibleDates) {
  const Date today = ymd(2024, 1, 15);
  EXPECT_TRUE(bio_drawable(ymd(1980, 1, 1), today, today));
  EXPECT_FALSE(bio_drawable(today.plus_days(1), today.plus_days(2), today)) << "born after today";
  EXPECT_FALSE(bio_drawable(ymd(1980, 1, 1), ymd(1979, 12, 31), today)) << "day before birth";
  EXPECT_FALSE(bio_drawable(ymd(1410, 7, 15), today, today));
  EXPECT_FALSE(bio_drawable(Date(), today, today));
  EXPECT_TRUE(bio_drawable(ymd(1980, 1, 1), ymd(2099, 12, 30), today));
  EXPECT_FALSE(bio_drawable(ymd(1980, 1, 1), ymd(2099, 12, 31), today));
}

TEST(Biorhythm, AgreementOfTwoPersons) {
  const Date today = ymd(2024, 1, 15);
  const auto same = agreements(ymd(1990, 3, 3), ymd(1990, 3, 3), today);
  for (const Agreement& a : same) {
    EXPECT_EQ(a.percent, 100);
    EXPECT_EQ(a.bar, 936);
  }
  EXPECT_EQ(same[0].line, "Cykl fizyczny - 100 %");
  const auto apart = agreements(ymd(1990, 3, 3), ymd(1990, 3, 17), today);
  EXPECT_EQ(apart[1].percent, 0) << "14 days apart in the 28-day cycle";
  EXPECT_EQ(apart[1].bar, 0);
  EXPECT_EQ(apart[1].line, "Cykl psychiczny -   0 %");
  // 14 days in the 23-day cycle are 9 days the other way round: 100 - 9 / 11.5 * 100.
  EXPECT_NEAR(apart[0].percent, 100 - 9 / 11.5 * 100, 1e-9);
  EXPECT_EQ(apart[0].line, "Cykl fizyczny -  22 %");
  EXPECT_EQ(apart[0].bar, std::lround(apart[0].percent * 936 / 100));
  EXPECT_TRUE(pow_drawable(ymd(1990, 1, 1), today, today));
  EXPECT_FALSE(pow_drawable(ymd(1990, 1, 1), today.plus_days(1), today));
}

}  // namespace
}  // namespace qel::shell::services
