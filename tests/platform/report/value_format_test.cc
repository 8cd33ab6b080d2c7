#include "platform/report/value_format.h"

#include <gtest/gtest.h>

#include "platform/report/totals.h"

namespace qel::report {
namespace {

TEST(ValueFormat, ByKindAndFormat) {
  const Date d = *Date::from_ymd(2024, 3, 7);
  const DateTime t(d, (13 * 3600 + 5 * 60 + 9) * 1000);
  const struct {
    Value v;
    const char* format;
    char point, separator;
    const char* want;
  } cases[] = {
      {Value(1234.5, 2), "", '.', ',', "1234.50"},
      {Value(1234.5, 2), "", ',', ' ', "1234,50"},
      {Value(1234567.891), "9,999,999.99", ',', ' ', "1 234 567,89"},
      {Value(-5.0), "99,999.99", ',', '.', "    -5,00"},
      {Value(0.0), "@Z 999.99", ',', ' ', "      "},
      {Value(12), "999", '.', ',', " 12"},
      {Value("zażółć"), "", '.', ',', "zażółć"},
      {Value("zażółć"), "@!", ',', ' ', "ZAŻÓŁĆ"},
      {Value("abc,def."), "", ',', ' ', "abc,def."},  // text keeps its points
      {Value(d), "", '.', ',', "2024.03.07"},
      {Value(d), "DD.MM.YYYY", '.', ',', "07.03.2024"},
      {Value(d), "YYYY-MM-DD", '.', ',', "2024-03-07"},
      {Value(d), "DD/MM/YY", '.', ',', "07/03/24"},
      {Value(Date()), "DD.MM.YYYY", '.', ',', ""},
      {Value(t), "DD.MM.YYYY HH:MI:SS", '.', ',', "07.03.2024 13:05:09"},
      {Value(t), "", '.', ',', "2024.03.07 13:05:09"},
      {Value(true), "", '.', ',', ".T."},
      {Value(), "999.99", '.', ',', ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(format_value(c.v, c.format, c.point, c.separator), c.want) << c.format;
}

TEST(Totals, KindsOverValuesOfOneKind) {
  const Date a = *Date::from_ymd(2024, 1, 2), b = *Date::from_ymd(2023, 12, 31);
  Total sum(Calc::Sum), count(Calc::Count), avg(Calc::Avg), min(Calc::Min), max(Calc::Max),
      first(Calc::Min);
  EXPECT_EQ(avg.value(), Value(0.0));
  EXPECT_TRUE(min.value().is_null());
  for (double v : {2.5, -1.0, 4.0}) {
    for (Total* t : {&sum, &count, &avg, &min, &max}) t->add(Value(v, 2));
  }
  EXPECT_EQ(sum.value(), Value(5.5));
  EXPECT_EQ(sum.value().decimals(), 2);
  EXPECT_EQ(count.value(), Value(3));
  EXPECT_DOUBLE_EQ(avg.value().number(), 5.5 / 3);
  EXPECT_EQ(min.value(), Value(-1.0));
  EXPECT_EQ(max.value(), Value(4.0));
  first.add(Value(a));
  first.add(Value());
  first.add(Value(b));
  EXPECT_EQ(first.value(), Value(b));
  sum.reset();
  EXPECT_EQ(sum.value(), Value(0.0));
}

}  // namespace
}  // namespace qel::report
