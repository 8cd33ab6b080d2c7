// An N/F field's bytes read as the value from_chars gives, bit for bit,
// whichever way the reading goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "number_reference.h"
#include "platform/store/field_codec.h"

namespace qel::store {
namespace {


uint64_t bits(double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  return u;
}

// Both readings, the field's with `dec` decimals (the form may not match).
void expect_same(const std::string& s, int dec = 3) {
  const double want = reference(s);
  const double got = number_of_text(s), field = number_of_field(s, dec);
  EXPECT_EQ(bits(got), bits(want)) << '"' << s << "\" gives " << got << ", from_chars " << want;
  EXPECT_EQ(bits(field), bits(want))
      << '"' << s << "\" with " << dec << " decimals gives " << field << ", from_chars " << want;
}

TEST(NumberText, ReadsAsFromCharsReads) {
  struct Case {
    const char* text;
    double value;
  };
  const Case cases[] = {
      {"       0.000", 0},
      {"      12.345", 12.345},
      {"     -12.345", -12.345},
      {"  +7.5", 7.5},
      {"-0.00", -0.0},
      {"   .5", 0.5},
      {"  5.  ", 5},
      {"0.1", 0.1},
      {"9007199254740993", 9007199254740993.0},  // past 2^53: rounds as from_chars does
      {"9007199254740992", 9007199254740992.0},
      {"123456789012345.67", 123456789012345.67},
      {"0.00000000000000000000001", 1e-23},  // 23 digits after the point
      {"1.5e3", 1500},
      {"1e", 1},
      {"12 34", 12},
      {"1.5.", 1.5},
      {"**********", 0},
      {"-", 0},
      {".", 0},
      {"-.", 0},
      {"+-5", -5},
      {"--5", 0},
      {"          ", 0},
      {"", 0},
      {"99999999999999999999", 1e20},
      // fields as written: blanks, sign, digits, the point where the field has it
      {"      10.000", 10},
      {"     -10.500", -10.5},
      {"    -0.000", -0.0},
      {"12345678.123", 12345678.123},
      {"-1234567.12", -1234567.12},
      {"       1.2345", 1.2345},
      {"  999999999999.9999", 999999999999.9999},
      {"12345678", 12345678},
      {"      -1", -1},
      {"       -", 0},
      {"  -  1.000", 0},
      {"   1- 1.000", 1},
      {"  1 2.000", 1},
      {"   12.0 0", 12},
      {"  12.0001", 12.0001},
      {"\xb9 12.000", 0},
      {"  :2.000", 0},
      // fields shorter than eight bytes
      {"  1.5", 1.5},
      {" -3", -3},
      {"99.99", 99.99},
      {"1234567", 1234567},
      {"-.125", -0.125},
      {" 0.0", 0},
      {"7", 7},
      {"***", 0},
  };
  for (const Case& c : cases) {
    for (int dec = 0; dec <= 5; ++dec) expect_same(c.text, dec);
    EXPECT_EQ(number_of_text(c.text), c.value) << c.text;
  }
  // NULs around, as some writers pad.
  expect_same(std::string("\0\0  42\0", 7));
  EXPECT_EQ(number_of_text(std::string("\0\0  42\0", 7)), 42);
}

TEST(NumberText, RandomFieldsReadAsFromCharsReads) {
  std::mt19937_64 rng(18);
  const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<uint64_t>(n)); };
  // Numbers as a field holds them: a sign, up to 20 digits, a point, blanks.
  for (int i = 0; i < 200000; ++i) {
    std::string s(static_cast<size_t>(pick(4)), ' ');
    if (pick(3) == 0) s += "-+"[pick(2)];
    for (int n = pick(18); n > 0; --n) s += static_cast<char>('0' + pick(10));
    if (pick(4) != 0) {
      s += '.';
      for (int n = pick(24); n > 0; --n) s += static_cast<char>('0' + pick(10));
    }
    s.append(static_cast<size_t>(pick(3)), ' ');
    expect_same(s, pick(6));
  }
  // Fields as this store writes them, some with a byte spoilt.
  const char spoil[] = " 0123456789.-+*eE\0x\xb9\xff:/";
  for (int i = 0; i < 200000; ++i) {
    const int len = 1 + pick(20), dec = pick(std::min(len, 10));
    char buf[64];
    const double v = static_cast<double>(static_cast<int64_t>(rng() % 4000000000) - 2000000000) /
                     (pick(3) ? 1000.0 : 7.0);
    std::snprintf(buf, sizeof buf, "%*.*f", len, dec, v);
    std::string s = buf;
    if (pick(3) == 0)
      s[static_cast<size_t>(pick(static_cast<int>(s.size())))] = spoil[pick(sizeof spoil - 1)];
    expect_same(s, dec);
    expect_same(s, pick(6));
  }
  // Any bytes a damaged or foreign field may hold.
  const char alphabet[] = " 0123456789.-+*eE\0x";
  for (int i = 0; i < 200000; ++i) {
    std::string s;
    for (int n = 1 + pick(20); n > 0; --n) s += alphabet[pick(sizeof alphabet - 1)];
    expect_same(s, pick(6));
  }
}

}  // namespace
}  // namespace qel::store
