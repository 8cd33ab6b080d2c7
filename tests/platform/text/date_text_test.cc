#include <gtest/gtest.h>

#include "platform/text/format.h"

namespace qel::text {
namespace {

Date ymd(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

TEST(DateText, Dtoc) {
  EXPECT_EQ(dtoc(ymd(2024, 2, 29)), "2024.02.29");
  EXPECT_EQ(dtoc(ymd(5, 1, 9)), "0005.01.09");
  EXPECT_EQ(dtoc(Date()), "    .  .  ");
}

TEST(DateText, CtodAcceptsTheEnvironmentForms) {
  const struct {
    const char* in;
    Date want;
  } cases[] = {
      {"2024.02.29", ymd(2024, 2, 29)},
      {"2024-02-29", ymd(2024, 2, 29)},
      {"2024/2/9", ymd(2024, 2, 9)},
      {"20240229", ymd(2024, 2, 29)},
      {" 2023.12.31 ", ymd(2023, 12, 31)},
      {"", Date()},
      {"    .  .  ", Date()},
      {"   ", Date()},
  };
  for (const auto& c : cases) {
    auto d = ctod(c.in);
    ASSERT_TRUE(d.has_value()) << '"' << c.in << '"';
    EXPECT_EQ(*d, c.want) << '"' << c.in << '"';
  }
}

TEST(DateText, CtodRejectsNonsense) {
  for (const char* in : {"2023.02.29", "2023.13.01", "2023.00.10", "2023.04.31", "2023.01.00",
                         "23.01.05", "2023.01-05", "2023.01.05x", "abcd.ef.gh", "2023..05",
                         "20230230", "2023.001.05", "0000.01.01", "2023 01 05"}) {
    EXPECT_EQ(ctod(in), std::nullopt) << '"' << in << '"';
  }
}

TEST(DateText, DateTimes) {
  const DateTime t = *DateTime::from_parts(2024, 3, 7, 9, 5, 2, 999);
  EXPECT_EQ(ttoc(t), "2024.03.07 09:05:02");
  EXPECT_EQ(ttoc14(t), "20240307090502");
  EXPECT_EQ(ttoc(*DateTime::from_parts(2024, 3, 7, 23, 59, 59)), "2024.03.07 23:59:59");
  EXPECT_EQ(ttoc(DateTime()), "    .  .     :  :  ");
  EXPECT_EQ(ttoc14(DateTime()), "              ");
}

}  // namespace
}  // namespace qel::text
