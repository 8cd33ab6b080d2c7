// Numeric field bytes as the store reads them: every shape a field of
// 1 to 24 bytes can hold (any count of digits on either side of the point,
// a sign, leading zeros, a byte that is no digit anywhere) reads bit for bit
// as the plain reading of its text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "number_reference.h"
#include "platform/store/field_codec.h"

namespace qel::store {
namespace {

uint64_t bits(double v) {
  uint64_t u;
  std::memcpy(&u, &v, sizeof u);
  return u;
}

// A field as the store writes it: right aligned, `whole` digits, a point
// and `dec` digits when dec > 0, a '-' before them when asked.
std::string field_text(size_t width, int whole, int dec, bool minus, std::mt19937_64& rng) {
  std::string t = minus ? "-" : "";
  for (int i = 0; i < whole; ++i) t += static_cast<char>('0' + rng() % 10);
  if (dec > 0) {
    t += '.';
    for (int i = 0; i < dec; ++i) t += static_cast<char>('0' + rng() % 10);
  }
  return std::string(width - t.size(), ' ') + t;
}

TEST(FieldCodecDigits, EveryShapeReadsAsItsText) {
  std::mt19937_64 rng(45);
  for (size_t width = 1; width <= 24; ++width) {
    for (int dec = 0; dec <= 10 && static_cast<size_t>(dec) < width; ++dec) {
      const int room = static_cast<int>(width) - (dec ? dec + 1 : 0);
      for (int whole = 1; whole <= room; ++whole) {
        for (bool minus : {false, true}) {
          if (minus && whole == room) continue;
          for (int k = 0; k < 6; ++k) {
            const std::string s = field_text(width, whole, dec, minus, rng);
            ASSERT_EQ(bits(number_of_field(s, dec)), bits(reference(s)))
                << '"' << s << "\" dec " << dec;
          }
        }
      }
    }
  }
}

TEST(FieldCodecDigits, AByteThatIsNoDigitReadsAsTheTextDoes) {
  std::mt19937_64 rng(46);
  // Bytes on either side of '0'..'9' and of the point, and ones a damaged file holds.
  const char odd[] = {'/', ':', '.', ' ', '-', '+', '*', '\0', 'e', 'E', '\x80', '\xff', '\x39' + 6};
  for (size_t width = 1; width <= 24; ++width) {
    for (int dec = 0; dec <= 9 && static_cast<size_t>(dec) < width; ++dec) {
      const int room = static_cast<int>(width) - (dec ? dec + 1 : 0);
      for (int whole = 1; whole <= room; ++whole) {
        const std::string s = field_text(width, whole, dec, false, rng);
        // Anywhere: among the leading blanks too, where a wide read counts zeros.
        for (size_t at = 0; at < width; ++at) {
          for (char c : odd) {
            std::string t = s;
            t[at] = c;
            ASSERT_EQ(bits(number_of_field(t, dec)), bits(reference(t)))
                << '"' << t << "\" dec " << dec;
          }
        }
      }
    }
  }
}

TEST(FieldCodecDigits, LeadingZerosAndTheLargestExactFiguresRead) {
  const struct {
    const char* text;
    int dec;
  } cases[] = {
      {"00000000", 0},          {"00000001", 0},          {"99999999", 0},
      {"-9999999", 0},          {"   0.000", 3},          {"  -0.000", 3},
      {"0000.0001", 4},         {"99999999.99999999", 8}, {"-9999999.99999999", 8},
      {"  9007199.254740992", 9}, {"  9007199254740993", 0}, {"12345678.1234567", 7},
      {"       1.5", 1},        {"      -1.25", 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bits(number_of_field(c.text, c.dec)), bits(reference(c.text))) << c.text;
}

// Where the figures meet the edges of a field's last eight places (the
// point taken out): a sign or digit just before them, a blank among the
// decimals, a sign with no digit, and forms left to the general reading.
TEST(FieldCodecDigits, FiguresAtTheEdgesOfTheLastEightPlacesReadAsTheirText) {
  using namespace std::string_literals;
  const struct {
    std::string text;
    int dec;
  } cases[] = {
      {"        ", 0},           {"       -", 0},           {"-1234567", 0},
      {"12345678", 0},           {" 123456789", 0},        {"-12345678", 0},
      {"        -1", 0},         {"       - 1", 0},         {"00000000000000000007", 0},
      {"99999999999999999999", 0}, {"1234567890123456789", 0}, {"   +5", 0},
      {"  *****", 0},            {"  12\0\0"s, 0},         {"\0\0\0\0\0\0\0\0\0"s "7", 0},
      {" . 7", 2},               {"  .  7", 3},            {"   . 50", 2},
      {"    .500", 3},           {"   -.500", 3},           {"-.5", 1},
      {"-1234.567", 3},          {"-12345.678", 3},        {"12345678.9", 1},
      {"  1234567.8", 1},        {"  -123456.7", 1},       {"     12.000", 3},
      {"      12.0000", 4},      {" 1.2345678", 7},        {"-1.2345678", 7},
      {"12.34567890", 8},        {"   0.123456789012345678", 18},
      {"     12.00 ", 3},        {"     12 000", 3},         {"     1.2000", 3},
      {"     12.0-0", 3},        {"  -  12.000", 3},         {"     12.000", 2},
      {"       +12.000", 4},     {"  12.000", 0},            {"   1e5", 0},
  };
  for (const auto& c : cases)
    for (int dec : {c.dec, 0, 3})
      EXPECT_EQ(bits(number_of_field(c.text, dec)), bits(reference(c.text)))
          << '"' << c.text << "\" dec " << dec;
}

}  // namespace
}  // namespace qel::store
