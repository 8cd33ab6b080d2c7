/*
 * Covers an employee's daily schedule, from the table of days to the window that shows one day as
 * bars. build_days collects the days on which the given employee has tasks into kDays and returns
 * how many there are. DayScheduleWindow opens on a given day, draws its tasks on a time strip and
 * can hand them over to the client records through the registry. Dates are counted from the
 * fixture's clock, which stands at 5 March 2024.
 */
#include "crm/schedule/day_schedule_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "crm/schedule/day_schedule.h"
#include "crm/strip/time_strip.h"
#include "crm_fixture.h"
#include "platform/core/registry.h"
#include "platform/ui/grid_view.h"

namespace qel::crm {
namespace {

class DayScheduleTest : public testing::CrmTest {
 protected:
  Date today() { return clock_->now().date(); }
  // Follows whatever order kDays has at the moment, so the same helper gives a different list
  // after set_order.
  std::vector<std::string> days_listed() {
    std::vector<std::string> out;
    s().scan(*s().area(kDays), [&] {
      out.push_back(text::dtoc(trade::val(s(), kDays, "data").date()));
      return true;
    });
    return out;
  }
};

TEST_F(DayScheduleTest, DaysNewestFirstWithTheirCounts) {
  const Date d = today();
  // The dates fall on 24 February, 15 March and 8 March; 2024 is a leap year, so ten days before 5
  // March is 24 February. The fifth task belongs to employee 8 and must not add a day.
  task({{"status", Value("NEW")}, {"pracownik", Value(7)}, {"termin", Value(d.plus_days(-10))}});
  task({{"status", Value("AKT")}, {"pracownik", Value(7)}, {"termin", Value(d.plus_days(10))}});
  task({{"status", Value("OLD")}, {"pracownik", Value(7)}, {"termin", Value(d.plus_days(3))}});
  task({{"status", Value("DEL")}, {"pracownik", Value(7)}, {"termin", Value(d.plus_days(3))}});
  task({{"status", Value("NEW")}, {"pracownik", Value(8)}, {"termin", Value(d)}});
  ASSERT_EQ(build_days(cx_, 7), 3);
  EXPECT_EQ(days_listed(), (std::vector<std::string>{"2024.03.15", "2024.03.08", "2024.02.24"}));
  s().go_top(kDays);
  // Two steps down from the newest day is 24 February. Its one task is NEW and past its due date,
  // and it counts in both new and ter.
  s().skip(2, kDays);
  EXPECT_EQ(trade::num(s(), kDays, "new"), 1);
  EXPECT_EQ(trade::num(s(), kDays, "ter"), 1);
  // Order 2 lists the days that still have open work; 8 March has just an OLD and a DEL task.
  s().set_order(*s().area(kDays), 2);
  EXPECT_EQ(days_listed(), (std::vector<std::string>{"2024.03.15", "2024.02.24"}))
      << "a day of done and deleted tasks only is left out";
  EXPECT_EQ(priority_mark("5"), "!!");
  EXPECT_EQ(priority_mark("4"), "!");
  EXPECT_EQ(priority_mark("3"), "");
}

TEST_F(DayScheduleTest, OpensOnTheGivenDayAndStepsToEmptyDays) {
  row("ODB", {{"kod", Value(42)}, {"nazwa_1", Value("Firma")}, {"nazwa_2", Value("SA")}});
  const Date d = today();
  // A later day with a task is there to show that the window does not jump to the newest day.
  task({{"status", Value("NEW")}, {"pracownik", Value(7)}, {"termin", Value(d.plus_days(10))}});
  task({{"status", Value("NEW")},
        {"pracownik", Value(7)},
        {"termin", Value(d)},
        {"termin_g", Value("09:00")},
        {"kontrahent", Value(42)},
        {"tresc", Value("Oddzwonić")},
        {"osoba", Value("Jan")},
        {"tel_osoba", Value("600")}});
  DayScheduleWindow w(cx_, d, 7);
  w.open_modal();
  EXPECT_EQ(w.day(), d) << "today, not the latest day with tasks";
  EXPECT_EQ(w.findChild<QLabel*>("lbl_naglowek")->text().toStdString(),
            "2024.03.05 (nr: 7)  Imię  Nazwisko");
  ASSERT_EQ(w.strip()->bars().size(), 1u);
  // The task has no czas, so the planned time reads 0 min, yet the end is given as 09:10: an entry
  // without a length is shown as ten minutes.
  EXPECT_EQ(w.strip()->bars()[0].tip,
            "\r09:00   Planowany czas: 0 min  tj.do: 09:10\r\r---\rOddzwonić\r\r---\r"
            "Kontrahent: [42] - Firma SA\rKontakt: Jan tel: 600\r");
  EXPECT_TRUE(w.findChild<QPushButton*>("bt_kontrahent")->isEnabled());
  EXPECT_GT(w.selected(), 0u);
  // The button moves by calendar day, to 6 March, and not to the next day with tasks, 15 March.
  QTest::mouseClick(w.findChild<QPushButton*>("bt_next"), Qt::LeftButton);
  EXPECT_EQ(w.day(), d.plus_days(1));
  EXPECT_EQ(w.findChild<QLabel*>("lbl_pusty")->text().toStdString(), "brak zapisów w grafiku...");
  EXPECT_TRUE(w.strip()->bars().empty());
  QTest::mouseClick(w.findChild<QPushButton*>("bt_rozwin"), Qt::LeftButton);
  EXPECT_EQ(dialogs_->last().text, "Brak zapisów...");
}

TEST_F(DayScheduleTest, RozwinHandsTheDayToTheClientRecords) {
  std::vector<std::vector<Value>> calls;
  size_t rows = 0;
  // Takes the place of the client records window. The rows of TCR are counted inside the call,
  // while the table is as the schedule handed it over; the arguments are copied for the checks
  // below.
  cx_.registry().add("crm_one", [&](Context& cx, std::vector<Value>& a) {
    calls.push_back(a);
    rows = cx.session->reccount("TCR");
    return Value(true);
  });
  const uint32_t r = task({{"status", Value("NEW")},
                           {"pracownik", Value(7)},
                           {"termin", Value(today())},
                           {"tresc", Value("x")}});
  DayScheduleWindow w(cx_, today(), 7);
  w.open_modal();
  QTest::mouseClick(w.findChild<QPushButton*>("bt_rozwin"), Qt::LeftButton);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0][0].text(), "P");
  // The handed-over arguments include the employee at index 3 and the record number of the task at
  // index 4.
  EXPECT_EQ(calls[0][3].number(), 7);
  EXPECT_EQ(calls[0][4].number(), r);
  EXPECT_EQ(rows, 1u);
}

}  // namespace
}  // namespace qel::crm
