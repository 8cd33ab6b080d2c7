#include "platform/store/transfer/excel_dates.h"

#include <gtest/gtest.h>

namespace qel::transfer {
namespace {

Date ymd(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

TEST(ExcelDatesTest, SerialsOfTheNineteenHundredSystem) {
  struct Case {
    Date d;
    double serial;
  } cases[] = {
      {ymd(1900, 1, 1), 1},     {ymd(1900, 2, 28), 59},    {ymd(1900, 3, 1), 61},
      {ymd(2000, 1, 1), 36526}, {ymd(2024, 1, 31), 45322}, {ymd(9999, 12, 31), 2958465},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(excel_serial(c.d), c.serial) << c.d.dtos();
    EXPECT_EQ(date_from_serial(c.serial), c.d) << c.serial;
  }
  EXPECT_EQ(excel_serial(Date()), std::nullopt);
  EXPECT_EQ(excel_serial(ymd(1899, 12, 31)), std::nullopt);
  EXPECT_EQ(date_from_serial(60), ymd(1900, 2, 28));  // the day that never was
  EXPECT_EQ(date_from_serial(0), Date());
  EXPECT_EQ(date_from_serial(-5), Date());
}

TEST(ExcelDatesTest, TimeIsTheFractionOfTheDay) {
  DateTime t = *DateTime::from_parts(2024, 1, 31, 18, 0, 0);
  EXPECT_DOUBLE_EQ(*excel_serial(t), 45322.75);
  EXPECT_EQ(datetime_from_serial(45322.75), t);
  // A value a hair below midnight rounds to the next day, not to 24:00.
  EXPECT_EQ(datetime_from_serial(45322.9999999999), DateTime(ymd(2024, 2, 1), 0));
  EXPECT_EQ(date_from_serial(45322.9), ymd(2024, 1, 31));
}

}  // namespace
}  // namespace qel::transfer
