#include "platform/store/cdx/key_encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qel::cdx {
namespace {

std::string hex(const std::string& s) {
  static const char* d = "0123456789abcdef";
  std::string h;
  for (unsigned char c : s) {
    h += d[c >> 4];
    h += d[c & 15];
  }
  return h;
}

TEST(KeyEncoding, KnownBytes) {
  // Bytes seen in files of the original platform (date 1996-07-04, I field 10248).
  EXPECT_EQ(hex(encode_key(Value(*Date::from_ymd(1996, 7, 4)), KeyKind::Date, 8)),
            "c142b1ae80000000");
  EXPECT_EQ(hex(encode_key(Value(10248), KeyKind::Integer, 4)), "80002808");
  EXPECT_EQ(hex(encode_key(Value(-1), KeyKind::Integer, 4)), "7fffffff");
  EXPECT_EQ(encode_key(Value(true), KeyKind::Logical, 1), "T");
  EXPECT_EQ(encode_key(Value(), KeyKind::Logical, 1), "F");
}

TEST(KeyEncoding, CharacterKeysInCodePageFilledOrCut) {
  EXPECT_EQ(encode_key(Value("Łódź"), KeyKind::Character, 6),
            "\xA3\xF3"
            "d\x9F  ");
  EXPECT_EQ(encode_key(Value("ABCDEFGH"), KeyKind::Character, 3), "ABC");
  EXPECT_EQ(encode_key(Value(), KeyKind::Character, 2), "  ");
  EXPECT_EQ(decode_key("\xA3\xF3"
                       "d\x9F  ",
                       KeyKind::Character)
                .text(),
            "Łódź  ");
}

TEST(KeyEncoding, NumbersSortAsBytesAndComeBack) {
  const std::vector<double> ordered = {-1e300, -12345.678, -1, -0.5, -1e-300,   0,
                                       1e-300, 0.5,        1,  2,    12345.678, 1e300};
  for (size_t i = 0; i < ordered.size(); ++i) {
    const std::string k = numeric_key(ordered[i]);
    EXPECT_EQ(decode_numeric_key(k), ordered[i]);
    if (i) {
      EXPECT_LT(numeric_key(ordered[i - 1]), k) << ordered[i];
    }
  }
  EXPECT_EQ(numeric_key(-0.0), numeric_key(0.0));
}

TEST(KeyEncoding, IntegersSortAsBytes) {
  const std::vector<int32_t> ordered = {INT32_MIN, -70000, -1, 0, 1, 255, 256, INT32_MAX};
  for (size_t i = 1; i < ordered.size(); ++i)
    EXPECT_LT(integer_key(ordered[i - 1]), integer_key(ordered[i]));
  EXPECT_EQ(decode_key(integer_key(-70000), KeyKind::Integer).number(), -70000);
}

TEST(KeyEncoding, DatesAndDateTimesRoundTrip) {
  struct Case {
    Value v;
    KeyKind kind;
  };
  const std::vector<Case> cases = {
      {Value(*Date::from_ymd(2024, 2, 29)), KeyKind::Date},
      {Value(Date()), KeyKind::Date},
      {Value(*DateTime::from_parts(2024, 2, 29, 13, 45, 30)), KeyKind::DateTime},
      {Value(*DateTime::from_parts(1999, 12, 31, 23, 59, 59)), KeyKind::DateTime},
      {Value(DateTime()), KeyKind::DateTime},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decode_key(encode_key(c.v, c.kind, 8), c.kind), c.v);
  }
  EXPECT_LT(encode_key(Value(*DateTime::from_parts(2024, 1, 1, 0, 0, 1)), KeyKind::DateTime, 8),
            encode_key(Value(*DateTime::from_parts(2024, 1, 1, 0, 0, 2)), KeyKind::DateTime, 8));
}

}  // namespace
}  // namespace qel::cdx
