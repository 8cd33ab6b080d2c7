#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "platform/text/format.h"

namespace qel::text {
namespace {

struct FixedCase {
  double v;
  int width, dec;
  const char* want;
};

TEST(Fixed, FieldText) {
  const FixedCase cases[] = {
      {12.5, 6, 2, " 12.50"},       {-5, 4, 0, "  -5"},           {123, 2, 0, "**"},
      {123, 3, 0, "123"},           {-123, 3, 0, "***"},          {2.675, 6, 2, "  2.68"},
      {-2.675, 6, 2, " -2.68"},     {0.5, 3, 2, ".50"},           {-0.5, 4, 2, "-.50"},
      {0.5, 4, 2, "0.50"},          {-0.001, 5, 2, " 0.00"},      {99.995, 6, 2, "100.00"},
      {99.995, 5, 2, "*****"},      {1e300, 10, 2, "**********"}, {7, 5, -1, "    7"},
      {12.34, 10, 4, "   12.3400"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fixed(c.v, c.width, c.dec), c.want) << c.v << " N(" << c.width << "," << c.dec << ")";
  }
  EXPECT_EQ(fixed(NAN, 4, 1), "****");
  EXPECT_EQ(fixed(1, 0, 0), "");
}

// Field text is put together from the rounded digits; it must be what
// printing the rounded value gives, for any value and decimals.
TEST(Fixed, DigitsAreThoseOfTheRoundedValue) {
  auto printed = [](double v, int dec) {
    double r = round_half(v, dec);
    if (r == 0.0) r = 0.0;
    char buf[400];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, dec).ptr);
  };
  std::mt19937_64 rng(7);
  std::vector<double> values = {0.005, -0.005, 0.0049999, 1.005, 2.675, -2.675, 0.5, -0.5,
                                1e-9, -1e-9, 123456789.125, 2251799813685247.0,
                                2251799813685248.0, 4.4e15, 9.3e15, 1e19, -0.0, 0.0};
  for (int i = 0; i < 200000; ++i) {
    const double mag = std::pow(10.0, static_cast<int>(rng() % 24) - 8);
    double v = static_cast<double>(rng() % 1000000007) / 1000000007.0 * mag;
    if (i % 3 == 0) v = static_cast<double>(rng() % 10000000) / 100.0;  // prices
    if (i % 5 == 0) v = static_cast<double>(rng() % 100000) / 1000.0 + 0.0005;  // near ties
    values.push_back(rng() % 2 ? -v : v);
  }
  for (double v : values)
    for (int dec : {0, 1, 2, 3, 4, 6, 9, 18}) {
      std::string want = printed(v, dec);
      ASSERT_EQ(fixed(v, 40, dec), std::string(40 - want.size(), ' ') + want)
          << v << " with " << dec;
    }
}

TEST(Str, DropsDecimalsBeforeAsterisks) {
  const FixedCase cases[] = {
      {123.456, 5, 2, "123.5"},  {123.456, 4, 2, " 123"},      {1234567, 5, 0, "*****"},
      {42, 10, 0, "        42"}, {-42.5, 10, 0, "       -43"}, {3.14159, 8, 3, "   3.142"},
      {-99.96, 5, 2, " -100"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(str(c.v, c.width, c.dec), c.want) << c.v << " STR(" << c.width << "," << c.dec << ")";
  }
  EXPECT_EQ(str(5), "         5");
}

TEST(NumberText, Unpadded) {
  EXPECT_EQ(number_text(12.5, 2), "12.50");
  EXPECT_EQ(number_text(-5, 0), "-5");
  EXPECT_EQ(number_text(0.1 + 0.2), "0.3");
  EXPECT_EQ(number_text(123.45), "123.45");
  EXPECT_EQ(number_text(-0.0), "0");
  EXPECT_EQ(number_text(1e-4), "0.0001");
  EXPECT_EQ(number_text(1.0 / 3.0), "0.333333333333333");
}

TEST(Val, ReadsLeadingNumber) {
  const struct {
    const char* in;
    double want;
  } cases[] = {
      {"  -12.50abc", -12.5},
      {"+7", 7},
      {"1,5", 1},
      {".5", 0.5},
      {"5.", 5},
      {"abc", 0},
      {"", 0},
      {"   ", 0},
      {"-", 0},
      {".", 0},
      {"12.3.4", 12.3},
      {"1e3", 1},
      {"0012", 12},
      {"- 5", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(val(c.in), c.want) << '"' << c.in << '"';
}

}  // namespace
}  // namespace qel::text
