#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fake_env.h"

namespace qel::expr {
namespace {

TEST(DateFunctions, TodayAndNowComeFromTheClock) {
  check({
      {"DATE()", D(2024, 2, 29)},
      {"DATETIME()", T(2024, 2, 29, 13, 45, 30)},  // whole seconds
      {"TIME()", "13:45:30"},
      {"TIME(1)", "13:45:30.25"},
      {"SECONDS()", N(49530.25)},
      {"DATE(2023, 12, 31)", D(2023, 12, 31)},
      {"DATETIME(2023, 12, 31, 8, 5)", T(2023, 12, 31, 8, 5, 0)},
  });
  FakeEnv env;
  env.clock().advance(3600 * 1000);
  EXPECT_TRUE(Gives(env, "HOUR(DATETIME())", N(14)));
}

TEST(DateFunctions, Parts) {
  check({
      {"YEAR({^2024-02-29})", N(2024)},
      {"MONTH({^2024-02-29})", N(2)},
      {"DAY({^2024-02-29})", N(29)},
      {"YEAR({})", N(0)},
      {"DAY({})", N(0)},
      {"YEAR({^2024-02-29 10:00})", N(2024)},
      {"HOUR({^2024-02-29 13:45:30})", N(13)},
      {"MINUTE({^2024-02-29 13:45:30})", N(45)},
      {"SEC({^2024-02-29 13:45:30})", N(30)},
      {"HOUR({^2024-02-29})", N(0)},
      {"DOW({^2024-02-25})", N(1)},  // a Sunday
      {"DOW({^2024-02-29})", N(5)},
      {"DOW({^2024-02-26}, 2)", N(1)},  // Monday first
      {"DOW({})", N(0)},
      {"CDOW({^2024-02-29})", "Thursday"},
      {"CMONTH({^2024-02-29})", "February"},
      {"CDOW({})", ""},
  });
}

TEST(DateFunctions, Conversions) {
  check({
      {"DTOS({^2024-02-29})", "20240229"},
      {"DTOS({})", "        "},
      {"DTOS({^2024-02-29 13:45})", "20240229"},
      {"DTOC({^2024-02-29})", "2024.02.29"},
      {"DTOC({^2024-02-29}, 1)", "20240229"},
      {"DTOC({})", "    .  .  "},
      {"CTOD('2024.02.29')", D(2024, 2, 29)},
      {"CTOD('2024-02-30')", Value(Date())},
      {"CTOD('nonsense')", Value(Date())},
      {"CTOD('')", Value(Date())},
      {"CTOT('2024.02.29 13:45:30')", T(2024, 2, 29, 13, 45, 30)},
      {"CTOT('')", Value(DateTime())},
      {"TTOC({^2024-02-29 13:45:30})", "2024.02.29 13:45:30"},
      {"TTOC({^2024-02-29 13:45:30}, 1)", "20240229134530"},
      {"TTOC({^2024-02-29 13:45:30}, 2)", "13:45:30"},
      {"TTOC({^2024-02-29 13:45:30}, 3)", "2024-02-29T13:45:30"},
      {"TTOC({^2024-02-29})", "2024.02.29 00:00:00"},
      {"TTOD({^2024-02-29 13:45:30})", D(2024, 2, 29)},
      {"DTOT({^2024-02-29})", T(2024, 2, 29, 0, 0, 0)},
      {"DTOT({})", Value(DateTime())},
  });
}

// DTOS() and the YYYYMMDD form of DTOC() give Date::dtos()'s text for every
// day of several years, the first and the last years with four digits too.
TEST(DateFunctions, EightDigitDatesAsTheDateWritesThem) {
  FakeEnv env;
  std::vector<Date> days;
  for (int y : {1, 99, 999, 1900, 2024, 9999})
    for (int m = 1; m <= 12; ++m)
      for (int d = 1; d <= 31; ++d)
        if (auto day = Date::from_ymd(y, m, d)) days.push_back(*day);
  ASSERT_GT(days.size(), 2000u);
  for (Date d : days) {
    env.set_variable("dzien", Value(d));
    ASSERT_TRUE(Gives(env, "DTOS(dzien)", d.dtos()));
    ASSERT_TRUE(Gives(env, "DTOC(dzien, 1)", d.dtos()));
  }
  for (int h : {0, 9, 10, 23})
    for (int m : {0, 7, 59}) {
      const DateTime t(*Date::from_ymd(2024, 2, 29), ((h * 60 + m) * 60 + m) * 1000);
      env.set_variable("chwila", Value(t));
      char want[9];
      std::snprintf(want, sizeof want, "%02d:%02d:%02d", h, m, m);
      ASSERT_TRUE(Gives(env, "TTOC(chwila, 2)", want));
      ASSERT_TRUE(Gives(env, "TTOC(chwila, 3)", "2024-02-29T" + std::string(want)));
    }
}

TEST(DateFunctions, GoMonth) {
  check({
      {"GOMONTH({^2024-01-31}, 1)", D(2024, 2, 29)},
      {"GOMONTH({^2023-01-31}, 1)", D(2023, 2, 28)},
      {"GOMONTH({^2024-03-15}, -3)", D(2023, 12, 15)},
      {"GOMONTH({^2024-03-15}, -15)", D(2022, 12, 15)},
      {"GOMONTH({^2024-03-15}, 0)", D(2024, 3, 15)},
      {"GOMONTH({}, 5)", Value(Date())},
  });
}

TEST(DateFunctions, NullAndBadArguments) {
  check({{"YEAR(.NULL.)", Value()}, {"DTOS(.NULL.)", Value()}, {"GOMONTH(.NULL., 1)", Value()}});
  FakeEnv env;
  for (const char* src : {"DTOS('20240101')", "YEAR(2024)", "DATE(2023, 2, 30)", "DATE(2023, 2)",
                          "CTOD(1)", "TTOC('x')", "DOW({^2024-01-01}, 9)", "GOMONTH({}, 'a')",
                          "DATETIME(2024, 1, 1, 25)", "DATE(1, 2, 3, 4)"})
    EXPECT_TRUE(FailsWith(env, src, err::kBadArgument)) << src;
}

}  // namespace
}  // namespace qel::expr
