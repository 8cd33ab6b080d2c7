#include <gtest/gtest.h>

#include <cmath>

#include "platform/text/format.h"

namespace qel::text {
namespace {

struct RoundCase {
  double v;
  int dec;
  double want;
};

TEST(RoundHalf, HalfAwayFromZeroOnWrittenFigures) {
  const RoundCase cases[] = {
      {2.675, 2, 2.68},
      {-2.675, 2, -2.68},
      {1.005, 2, 1.01},
      {1.115, 2, 1.12},
      {0.125, 2, 0.13},
      {-0.125, 2, -0.13},
      {2.5, 0, 3.0},
      {-2.5, 0, -3.0},
      {0.5, 0, 1.0},
      {1.15 * 3, 1, 3.5},
      {0.1 + 0.2, 1, 0.3},
      {8.325, 2, 8.33},
      {1234567.125, 2, 1234567.13},
      {19.99 * 0.23, 2, 4.6},
      {2.674999, 2, 2.67},
      {2.67, 2, 2.67},
      {123.456, 0, 123.0},
      {1250.0, -2, 1300.0},
      {-1249.0, -2, -1200.0},
      {0.0004, 3, 0.0},
      {7.0, 2, 7.0},
      {1e17, 2, 1e17},
      {0.045, 2, 0.05},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(round_half(c.v, c.dec), c.want) << c.v << " to " << c.dec;
  }
}

TEST(RoundHalf, NonFiniteAndZeroPassThrough) {
  EXPECT_TRUE(std::isnan(round_half(NAN, 2)));
  EXPECT_EQ(round_half(INFINITY, 2), INFINITY);
  EXPECT_EQ(round_half(0.0, 2), 0.0);
}

TEST(RoundHalf, MoneyCentsAreExact) {
  // Every n + 0.5 cent must round up, whatever its binary form.
  for (int cents = 0; cents < 20000; ++cents) {
    const double half = (cents + 0.5) / 100.0;
    ASSERT_EQ(round_half(half, 2), (cents + 1) / 100.0) << half;
    ASSERT_EQ(round_half(-half, 2), -(cents + 1) / 100.0) << half;
  }
}

}  // namespace
}  // namespace qel::text
