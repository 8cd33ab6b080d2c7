/*
 * Checks the work calendar from its date arithmetic up to its windows, on DAY and GRAF tables
 * built here as fixtures. DAY has one record per month and owner, with a mark and from-to hours
 * for every day, and GRAF has an employee's working time by date. The tests call the calendar's
 * functions or work its windows, then read the stored fields back by key. A test must open the
 * tables it needs before it asks for a tile, a form or a window.
 */
#include "crm/calendar/calendar_windows.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "crm/calendar/month_grid.h"
#include "crm/calendar/work_time.h"
#include "crm_fixture.h"
#include "platform/store/field.h"
#include "shell/services/calendar_tile.h"

namespace qel::crm {
namespace {

// Each test opens only the tables it works with. The owner in DAY is 0 with kind "F" for the firm,
// or an employee's code with kind "P".
class CalendarTest : public testing::CrmTest {
 protected:
  // The work calendar's tables the sibling keeps, as fixtures.
  void make(const std::string& name, store::Structure st, const char* tag, const char* key) {
    // The new table goes into a free work area, and the area current before is selected again at
    // the end, so a test can build tables without losing its place.
    const int back = s().current();
    s().select(0);
    ASSERT_TRUE(s().create(dir_ / name, st, name)) << name;
    ASSERT_TRUE(s().index_on(*s().area(name), tag, key));
    s().set_order(*s().area(name), 1);
    s().select(back);
  }
  void open_day() {
    store::Structure st{
        {"ROK", 'N', 4}, {"MIESIAC", 'N', 2}, {"TYP_GRAF", 'C', 1}, {"KOD", 'N', 8}};
    // Three fields a day with a two-digit number, D_01, OD_01, DO_01 up to D_31, so months shorter
    // than 31 days leave the last ones without a use.
    for (int d = 1; d <= 31; ++d) {
      const std::string nn = (d < 10 ? "0" : "") + std::to_string(d);
      st.push_back({"D_" + nn, 'C', 1});
      st.push_back({"OD_" + nn, 'C', 5});
      st.push_back({"DO_" + nn, 'C', 5});
    }
    make("DAY", st, "day1", "STR(rok,4)+STR(miesiac,2)+typ_graf+STR(kod,8)");
  }
  void open_graf() {
    make("GRAF", {{"PRACOWNIK", 'N', 6}, {"DATA", 'D', 8}, {"GODZINA", 'C', 5}, {"CZAS", 'N', 5}},
         "graf1", "STR(pracownik,6)+DTOC(data)");
  }
  Date d(int y, int m, int day) { return *Date::from_ymd(y, m, day); }
  // Builds the key with the widths of the day1 tag: 4 for the year, 2 for the month, the kind, 8
  // for the owner. "?" means there is no such month, which keeps it apart from an empty field.
  std::string day_field(int y, int m, const char* kind, double owner, const std::string& f) {
    if (!trade::seek_in(s(), "DAY", 1,
                        Value(text::str(y, 4) + text::str(m, 2) + kind + text::str(owner, 8))))
      return "?";
    return text::rtrim(trade::txt(s(), "DAY", f));
  }
};

TEST_F(CalendarTest, MonthsShownUpToTheMonthOfTheSpansEnd) {
  using M = std::vector<std::pair<int, int>>;
  // 31 January 2023 plus 90 days is 1 May, so May is shown for one day's sake. In 2024 the 29th of
  // February makes it end on 30 April, and four months are enough.
  EXPECT_EQ(months_shown(d(2023, 1, 31), 90),
            (M{{2023, 1}, {2023, 2}, {2023, 3}, {2023, 4}, {2023, 5}}));
  EXPECT_EQ(months_shown(d(2024, 1, 31), 90), (M{{2024, 1}, {2024, 2}, {2024, 3}, {2024, 4}}));
  EXPECT_EQ(months_shown(d(2024, 5, 15), 90), (M{{2024, 5}, {2024, 6}, {2024, 7}, {2024, 8}}));
  EXPECT_EQ(week_of(d(2023, 1, 1)), 1) << "a Sunday: week 1 holds 1 January";
  EXPECT_EQ(week_of(d(2023, 1, 2)), 2);
  // Weeks start on Monday and are counted on to the end of the year. 30 December 2024 is a Monday
  // and opens week 53, where ISO numbering would already say week 1.
  EXPECT_EQ(week_of(d(2024, 12, 30)), 53);
}

TEST_F(CalendarTest, NewFirmMonthTilesAndAnEmployeesCopy) {
  open_day();
  struct Case {
    int day;
    const char* text;
  };
  // In May 2023 the 1st and 3rd are public holidays, the 6th a Saturday, the 7th a Sunday and the
  // 8th a plain Monday. DAY starts empty, so asking for the tiles is what creates the firm's month
  // read below.
  for (const Case& c : {Case{1, "święto"}, Case{3, "święto"}, Case{6, "dzień wolny"},
                        Case{7, "święto"}, Case{8, "08:00 - 16:00"}})
    EXPECT_EQ(tile_text(cx_, d(2023, 5, c.day), "F", 0).text, c.text) << c.day;
  EXPECT_EQ(day_field(2023, 5, "F", 0, "d_06"), "W");
  // A free Saturday still stores hours, though its tile shows only the words for a day off.
  EXPECT_EQ(day_field(2023, 5, "F", 0, "od_06"), "10:00");
  EXPECT_EQ(day_field(2023, 5, "F", 0, "do_06"), "14:00");
  EXPECT_EQ(tile_text(cx_, d(2023, 5, 8), "P", 7).text, "08:00 - 16:00");
  EXPECT_EQ(day_field(2023, 5, "P", 7, "d_01"), "S") << "the employee's month copies the firm's";
}

TEST_F(CalendarTest, CalendarWindowPicksADateByClick) {
  open_day();
  // Set to another day first, so that the date read after the click can only come from the tile.
  cx_.vars->set("glob_data", Value(d(2024, 1, 1)));
  CalendarWindow w(cx_, d(2024, 1, 31), 90, "P", 7, "D");
  w.open_modal();
  EXPECT_EQ(w.months().size(), 4u);
  EXPECT_EQ(w.tiles().size(), 31u + 29 + 31 + 30);
  EXPECT_EQ(w.windowTitle().toStdString(), "Kalendarz") << "no staff table";
  shell::services::CalendarTile* tile = nullptr;
  for (auto* t : w.tiles())
    if (t->comment() == "2024.02.14") tile = t;
  ASSERT_NE(tile, nullptr);
  QTest::mouseClick(tile, Qt::LeftButton);
  EXPECT_EQ(cx_.vars->get("glob_data").date(), d(2024, 2, 14));
}

TEST_F(CalendarTest, WorkingTimeOfTheFirmAndOfAnEmployee) {
  open_day();
  open_graf();
  WorkTimeForm f = work_time_form(cx_, d(2024, 3, 6), "F", 0);  // a Wednesday
  EXPECT_EQ(f.kind, DayKind::Working);
  EXPECT_EQ(f.span, 7);
  EXPECT_TRUE(f.weekdays[2]);
  // Fourteen days from Wednesday 6 March reach the 19th. With only Monday ticked the 11th and 18th
  // change, and Wednesday the 13th keeps its hours. 24:00 is stored as 23:59.
  f.span = 14;
  f.weekdays = {true, false, false, false, false, false, false};
  f.from = "07:00";
  f.to = "24:00";
  ASSERT_EQ(save_work_time(cx_, f), WorkSaved::Done);
  EXPECT_EQ(day_field(2024, 3, "F", 0, "d_11"), "R");
  EXPECT_EQ(day_field(2024, 3, "F", 0, "od_11"), "07:00");
  EXPECT_EQ(day_field(2024, 3, "F", 0, "do_18"), "23:59");
  EXPECT_EQ(day_field(2024, 3, "F", 0, "od_13"), "08:00") << "a Wednesday left as it was";
  EXPECT_EQ(work_time_form(cx_, d(2024, 3, 10), "F", 0).kind, DayKind::Holiday) << "a Sunday";
  EXPECT_EQ(work_time_form(cx_, d(2024, 3, 10), "F", 0).span, 1);

  WorkTimeForm p = work_time_form(cx_, d(2024, 3, 5), "P", 7);
  p.span = 1;
  p.from = "09:00";
  p.to = "08:00";
  EXPECT_EQ(save_work_time(cx_, p), WorkSaved::EndBeforeStart);
  // An end before the start is refused before anything is written to GRAF.
  EXPECT_EQ(s().reccount("GRAF"), 0u);
  p.to = "13:30";
  ASSERT_EQ(save_work_time(cx_, p), WorkSaved::Done);
  ASSERT_TRUE(trade::seek_in(s(), "GRAF", 1, Value(text::str(7, 6) + "2024.03.05")));
  // From 09:00 to 13:30 is 270 minutes.
  EXPECT_EQ(trade::num(s(), "GRAF", "czas"), 270);
  const WorkTimeForm again = work_time_form(cx_, d(2024, 3, 5), "P", 7);
  EXPECT_EQ(again.from, "09:00");
  EXPECT_EQ(again.to, "13:30");
  WorkTimeForm nobody = work_time_form(cx_, d(2024, 3, 5), "P", 0);
  EXPECT_EQ(save_work_time(cx_, nobody), WorkSaved::NoEmployee);
  EXPECT_EQ(dialogs_->last().text, "Wskaż pracownika...");
}

TEST_F(CalendarTest, WorkTimeDialogTyped) {
  open_day();
  WorkTimeWindow w(cx_, d(2024, 3, 5), "F", 0);
  w.open_modal();
  auto* from = w.findChild<QLineEdit*>("pole_od");
  auto* span = w.findChild<QLineEdit*>("pole_dni");
  // The field opens filled, so its text is selected and the typed keys replace it. A span of 1
  // keeps the change to the 5th.
  from->selectAll();
  QTest::keyClicks(from, "06:30");
  span->selectAll();
  QTest::keyClicks(span, "1");
  w.findChild<QLineEdit*>("pole_do")->selectAll();
  QTest::keyClicks(w.findChild<QLineEdit*>("pole_do"), "12:00");
  QTest::mouseClick(w.findChild<QPushButton*>("bt_zapisz"), Qt::LeftButton);
  EXPECT_EQ(day_field(2024, 3, "F", 0, "od_05"), "06:30");
  EXPECT_EQ(day_field(2024, 3, "F", 0, "do_05"), "12:00");
}

}  // namespace
}  // namespace qel::crm
