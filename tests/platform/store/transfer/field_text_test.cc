#include "platform/store/transfer/transfer_field_text.h"

#include <gtest/gtest.h>

namespace qel::transfer {
namespace {

using store::FieldDef;

FieldDef field(char type, int len, int dec = 0) {
  return FieldDef{"F", type, len, dec};
}

Date ymd(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

TEST(FieldTextTest, FixedWidthTextHasTheFieldsWidth) {
  struct Case {
    Value v;
    FieldDef f;
    std::string want;
  } cases[] = {
      {Value("abc"), field('C', 5), "abc  "},
      {Value("abcdef"), field('C', 4), "abcd"},
      {Value("żółw"), field('C', 6), "żółw  "},  // widths count characters
      {Value(12.5), field('N', 7, 2), "  12.50"},
      {Value(-3), field('N', 4), "  -3"},
      {Value(123456), field('N', 3), "***"},
      {Value(7), field('I', 4), "          7"},
      {Value(ymd(2024, 1, 31)), field('D', 8), "20240131"},
      {Value(Date()), field('D', 8), "        "},
      {Value(*DateTime::from_parts(2024, 1, 31, 15, 45, 2)), field('T', 8), "20240131154502"},
      {Value(DateTime()), field('T', 8), std::string(14, ' ')},
      {Value(true), field('L', 1), "T"},
      {Value(false), field('L', 1), "F"},
      {Value(), field('N', 5, 1), "     "},
      {Value(), field('C', 3), "   "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fixed_width_text(c.v, c.f), c.want) << c.f.type << " " << c.want;
  }
}

TEST(FieldTextTest, DelimitedTextIsTrimmed) {
  struct Case {
    Value v;
    FieldDef f;
    std::string want;
  } cases[] = {
      {Value("  ab  "), field('C', 10), "  ab"},  // leading blanks are text
      {Value(12.5), field('N', 10, 2), "12.50"},
      {Value(-0.5), field('N', 6, 1), "-0.5"},
      {Value(ymd(2023, 12, 1)), field('D', 8), "20231201"},
      {Value(Date()), field('D', 8), ""},
      {Value(*DateTime::from_parts(2023, 12, 1, 8, 0, 9)), field('T', 8), "20231201080009"},
      {Value(true), field('L', 1), "T"},
      {Value(), field('N', 4), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(delimited_text(c.v, c.f), c.want) << c.want;
  EXPECT_TRUE(quoted_in_delimited(field('C', 3)));
  EXPECT_FALSE(quoted_in_delimited(field('N', 3)));
  EXPECT_FALSE(quoted_in_delimited(field('D', 8)));
}

TEST(FieldTextTest, ValueFromTextFollowsTheFieldType) {
  EXPECT_EQ(value_from_text("ab   ", field('C', 5), DateOrder::Ymd), Value("ab"));
  EXPECT_EQ(value_from_text("zażółć", field('C', 4), DateOrder::Ymd), Value("zażó"));
  EXPECT_EQ(value_from_text("   12.50", field('N', 8, 2), DateOrder::Ymd).number(), 12.5);
  EXPECT_EQ(value_from_text("abc", field('N', 8, 2), DateOrder::Ymd).number(), 0);
  EXPECT_EQ(value_from_text("", field('N', 8, 2), DateOrder::Ymd).number(), 0);
  EXPECT_EQ(value_from_text("20240229", field('D', 8), DateOrder::Ymd), Value(ymd(2024, 2, 29)));
  EXPECT_EQ(value_from_text("        ", field('D', 8), DateOrder::Ymd), Value(Date()));
  EXPECT_EQ(value_from_text("20230229", field('D', 8), DateOrder::Ymd), Value(Date()));
  EXPECT_EQ(value_from_text("20240131154502", field('T', 8), DateOrder::Ymd),
            Value(*DateTime::from_parts(2024, 1, 31, 15, 45, 2)));
  for (const char* yes : {"T", "t", "Y", ".T.", " y"})
    EXPECT_EQ(value_from_text(yes, field('L', 1), DateOrder::Ymd), Value(true)) << yes;
  for (const char* no : {"F", "N", "", "x"})
    EXPECT_EQ(value_from_text(no, field('L', 1), DateOrder::Ymd), Value(false)) << no;
  EXPECT_EQ(value_from_text("whatever", field('M', 4), DateOrder::Ymd), Value(std::string()));
}

TEST(FieldTextTest, DatesReadInTheGivenOrder) {
  struct Case {
    const char* text;
    DateOrder order;
    std::optional<Date> want;
  } cases[] = {
      {"2024.01.31", DateOrder::Ymd, ymd(2024, 1, 31)},
      {"2024-1-31", DateOrder::Ymd, ymd(2024, 1, 31)},
      {"31/01/2024", DateOrder::Dmy, ymd(2024, 1, 31)},
      {"31.01.24", DateOrder::Dmy, ymd(2024, 1, 31)},
      {"01/31/2024", DateOrder::Mdy, ymd(2024, 1, 31)},
      {"20240131", DateOrder::Dmy, ymd(2024, 1, 31)},  // digits only are always YYYYMMDD
      {"31/01/2024 10:15", DateOrder::Dmy, ymd(2024, 1, 31)},
      {"    .  .  ", DateOrder::Ymd, Date()},
      {"", DateOrder::Dmy, Date()},
      {"31/01/2024", DateOrder::Ymd, std::nullopt},
      {"2024.02.30", DateOrder::Ymd, std::nullopt},
      {"1.2", DateOrder::Ymd, std::nullopt},
      {"jutro", DateOrder::Ymd, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_date(c.text, c.order), c.want) << c.text;
}

TEST(FieldTextTest, DateTimesReadWithOrWithoutTime) {
  EXPECT_EQ(parse_datetime("2024-01-31 15:45:02", DateOrder::Ymd),
            DateTime::from_parts(2024, 1, 31, 15, 45, 2));
  EXPECT_EQ(parse_datetime("31.01.2024 15:45", DateOrder::Dmy),
            DateTime::from_parts(2024, 1, 31, 15, 45, 0));
  EXPECT_EQ(parse_datetime("2024.01.31", DateOrder::Ymd),
            DateTime::from_parts(2024, 1, 31, 0, 0, 0));
  EXPECT_EQ(parse_datetime("2024.01.31 25:00", DateOrder::Ymd), std::nullopt);
  EXPECT_EQ(parse_datetime("", DateOrder::Ymd), DateTime());
}

}  // namespace
}  // namespace qel::transfer
