#include "shell/lib/dates.h"

#include <gtest/gtest.h>

#include "lib_fixture.h"
#include "shell/lib/firm_header.h"

namespace qel::shell::lib {
namespace {

Date d(int y, int m, int dd) {
  return *Date::from_ymd(y, m, dd);
}
DateTime t(int y, int m, int dd, int h, int mi, int s = 0) {
  return *DateTime::from_parts(y, m, dd, h, mi, s);
}

TEST(DateTexts, EveryFormatWithCenturyEdges) {
  struct Case {
    Date date;
    const char *dto, *d8, *d6, *pl, *plk, *pl8, *kres, *us, *us2, *sd;
    int r2;
  } cases[] = {
      {d(2023, 3, 14), "2023-03-14", "20230314", "230314", "14.03.2023", "14-03-2023", "14032023",
       "2023-03-14", "03.14.2023", "14/03/2023", "23.03.14", 23},
      {d(2000, 1, 1), "2000-01-01", "20000101", "000101", "01.01.2000", "01-01-2000", "01012000",
       "2000-01-01", "01.01.2000", "01/01/2000", "00.01.01", 0},
      {d(1999, 12, 31), "1999-12-31", "19991231", "991231", "31.12.1999", "31-12-1999", "31121999",
       "1999-12-31", "12.31.1999", "31/12/1999", "99.12.31", 99},
      {d(2100, 2, 28), "2100-02-28", "21000228", "000228", "28.02.2100", "28-02-2100", "28022100",
       "2100-02-28", "02.28.2100", "28/02/2100", "00.02.28", 0},
      {d(1410, 7, 15), "1410-07-15", "14100715", "100715", "15.07.1410", "15-07-1410", "15071410",
       "1410-07-15", "07.15.1410", "15/07/1410", "10.07.15", 10},
      {d(1410, 7, 14), "1410-07-14", "        ", "100714", "14.07.1410", "14-07-1410", "        ",
       "1410-07-14", "07.14.1410", "14/07/1410", "10.07.14", 10},
      {Date(), "0000-00-00", "        ", "      ", "  .  .    ", "  -  -    ", "        ",
       "    -  -  ", "  .  .    ", "  /  /    ", "  .  .  ", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dto);
    EXPECT_EQ(dto_(c.date), c.dto);
    EXPECT_EQ(dat8(c.date), c.d8);
    EXPECT_EQ(dat6(c.date), c.d6);
    EXPECT_EQ(dt6(c.date), c.d6);
    EXPECT_EQ(datpl(c.date), c.pl);
    EXPECT_EQ(dtogr(c.date), c.pl);
    EXPECT_EQ(datplk(c.date), c.plk);
    EXPECT_EQ(dat8pl(c.date), c.pl8);
    EXPECT_EQ(dat_kres(c.date), c.kres);
    EXPECT_EQ(usdat(c.date), c.us);
    EXPECT_EQ(usdat2(c.date), c.us2);
    EXPECT_EQ(sdat(c.date), c.sd);
    EXPECT_EQ(rto2(c.date), c.r2);
  }
}

TEST(Names, MonthsAndWeekdays) {
  EXPECT_EQ(mies(0), "");
  EXPECT_EQ(mies(13), "");
  EXPECT_EQ(mies(10), "PAŹDZIERNIK");
  EXPECT_EQ(mies(5), "MAJ");
  EXPECT_EQ(mies(1), "STYCZEŃ");
  EXPECT_EQ(dzien(d(2024, 1, 15)), "poniedziałek");  // a Monday, the slot full
  EXPECT_EQ(dzien(d(2024, 1, 19)), "piątek      ");
  EXPECT_EQ(dzien(d(2024, 1, 14)), "niedziela   ");
  EXPECT_EQ(dzien_de(d(2024, 1, 18)), "Donerstag   ");
  EXPECT_EQ(dzien_de(d(2024, 1, 20)), "Samstag     ");
  EXPECT_EQ(dzien(Date()), std::string(12, ' '));
}

TEST(Times, Table) {
  EXPECT_EQ(ctot1("20230314153045"), t(2023, 3, 14, 15, 30, 45));
  EXPECT_TRUE(ctot1("20230230120000").empty());
  EXPECT_TRUE(ctot1("2023031415304").empty());
  EXPECT_TRUE(ctot1("abc").empty());
  struct Case {
    const char* start;
    int add;
    const char* out;
  } cases[] = {
      {"08:30", 45, "09:15"}, {"08:30", 0, "08:30"},  {"12 00", 30, "06:30"},  // blank: 06:00
      {"23:10", 5, "06:15"},  {"08:75", 10, "08:10"}, {"21:50", 75, "06:00"},  // past 22
      {"21:30", 20, "21:50"}, {"21:30", 90, "06:00"}, {"22:30", 20, "06:50"},
  };
  for (const Case& c : cases) EXPECT_EQ(new_godz(c.start, c.add), c.out) << c.start << "+" << c.add;
  EXPECT_EQ(dif_time(t(2024, 1, 15, 12, 0), t(2024, 1, 15, 9, 30)), "godzin: 2 minut: 30");
  EXPECT_EQ(dif_time(t(2024, 1, 15, 9, 0), t(2024, 1, 16, 10, 5, 59)),
            "po terminie - godzin: 25 minut: 5");
  const Date day = d(2024, 1, 15);
  EXPECT_FALSE(test_first_c({}, {}, {}, day));
  EXPECT_TRUE(test_first_c({}, t(2024, 1, 15, 0, 0), {}, day));
  EXPECT_FALSE(test_first_c(t(2024, 1, 16, 0, 0), {}, t(2024, 1, 14, 23, 59), day));
}

TEST(SmallProcedures, DateOfMonthDayYearText) {
  EXPECT_EQ(datuspl("03/14/2023"), d(2023, 3, 14));
  EXPECT_EQ(datuspl("03/14,/2023"), d(2023, 3, 14));  // the first comma goes
  EXPECT_TRUE(datuspl("14/03/2023").empty());
  EXPECT_TRUE(datuspl("nonsense").empty());
}

class MinimumDate : public LibTest {};

TEST_F(MinimumDate, WithoutRtcMemOnlyDatesBefore2001AreRefused) {
  EXPECT_TRUE(is_dat_ok(cx, DateTime(d(2001, 1, 1), 0), true));
  EXPECT_TRUE(is_dat_ok(cx, t(2024, 1, 15, 10, 0), true));
  EXPECT_TRUE(dialogs->shown().empty());
  EXPECT_FALSE(is_dat_ok(cx, DateTime(d(2000, 12, 31), 0), false));
  EXPECT_TRUE(dialogs->shown().empty());  // refused silently
  EXPECT_FALSE(is_dat_ok(cx, t(2000, 12, 31, 23, 59), true));
  ASSERT_EQ(dialogs->shown().size(), 1u);
  EXPECT_EQ(dialogs->last().text, "Minimalna data operacji to: 2001.01.01");
  EXPECT_EQ(dialogs->last().title, "Problem!");
  EXPECT_EQ(dialogs->last().timeout_ms, 3000);
}

TEST_F(MinimumDate, TheSettingMovesTheMinimum) {
  v().declare("rtc_min_dat", Value("20240101"));
  EXPECT_TRUE(is_dat_ok(cx, DateTime(d(2024, 1, 1), 0), true));  // exactly the minimum passes
  EXPECT_FALSE(is_dat_ok(cx, DateTime(d(2023, 12, 31), 0), false));
  EXPECT_FALSE(is_dat_ok(cx, DateTime(), false));  // an empty date is before any minimum
}

class FirmHeader : public LibTest {};

TEST_F(FirmHeader, TheThreeHeaderLines) {
  EXPECT_EQ(firm_header(cx), std::string(8, ' '));  // 3 + 3 + 2 blanks
  v().declare("line_adr1", Value(" A "));
  v().declare("line_adr2", Value("B"));
  v().declare("line_adr3", Value("C  "));
  EXPECT_EQ(firm_header(cx), "   A   B  C");
}

}  // namespace
}  // namespace qel::shell::lib
