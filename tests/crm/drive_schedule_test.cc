/*
 * Checks the test-drive schedule, first as data and then as a window. drive_schedule gives one
 * DriveSlot for each slot, with the vehicle from the grf_nrp variables, its description from PJ
 * and that day's bookings from SCH, clipped to the drawn bar. DriveScheduleWindow shows the slots
 * as rows and puts the vehicle the user picks into nr_poj. The last test follows that variable
 * into the task dialog, which calls the schedule through the registry. SetUp has to prepare the
 * tables and variables before any of these run.
 */
#include "crm/vehicle/drive_schedule.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "crm/entry/task_entry_window.h"
#include "crm/vehicle/drive_schedule_window.h"
#include "crm_fixture.h"
#include "shell/settings/var_decl.h"

namespace qel::crm {
namespace {

class DriveScheduleTest : public testing::CrmTest {
 protected:
  void SetUp() override {
    CrmTest::SetUp();
    open_bookings();
    make_table("PJ",
               {{"POZYCJA", 'N', 6}, {"MODEL", 'C', 30}, {"WERSJA", 'C', 30}, {"KLASA", 'C', 2}},
               {{"pj1", "STR(pozycja,6)"}});
    // The stray spaces are deliberate: the description must still come out as "Corsa GT".
    row("PJ", {{"pozycja", Value(501)}, {"model", Value("Corsa ")}, {"wersja", Value(" GT")}});
    // Turns the user code JK into the name "Jan Kos" at the end of the tooltip.
    row("KODY", {{"kod", Value("JK")}, {"imie", Value("Jan")}, {"nazwisko", Value("Kos")}});
    // Zeroes the slots first, so that just slots 1 and 3 have a vehicle and slot 2 stands for an
    // unused one.
    for (int n = 1; n <= kSlots; ++n) cx_.vars->set("grf_nrp" + std::to_string(n), Value(0));
    cx_.vars->set("grf_nrp1", Value(501));
    cx_.vars->set("grf_nrp3", Value(777));  // not in PJ
    // The cut-off for cancelled bookings: one cancelled later than this moment is left out, one
    // cancelled exactly at it is still listed.
    cx_.vars->set("glob_del", Value(moment(2024, 3, 5, 12, 0, 0)));
  }
  uint32_t booking(int slot, const char* hour, int minutes, const Fields& more = {}) {
    Fields f{{"pracownik", Value(slot)},
             {"data", Value(day_)},
             {"godzina", Value(hour)},
             {"czas", Value(minutes)},
             {"oznaczenie", Value("JT")},
             {"opis", Value(" jazda ")},
             {"uwagi", Value("uw")},
             {"klient", Value(42)},
             {"kln_opis", Value("Kowalski")},
             {"user_rej", Value("JK")},
             {"time_rej", Value(moment(2024, 3, 1, 9, 0, 0))}};
    // Extra fields are appended and do not replace the defaults, unlike in the export tests' rec,
    // so pass just fields that are not listed above.
    f.insert(f.end(), more.begin(), more.end());
    return row("SCH", f);
  }
  Date day_ = *Date::from_ymd(2024, 3, 6);
};

TEST_F(DriveScheduleTest, BookingsClippedToTheBarWithTheirTooltips) {
  booking(1, "05:30", 60);
  booking(1, "21:30", 90);
  booking(1, "10:00", 3, {{"vip", Value(1)}});
  booking(1, "11:00", 30, {{"time_sks", Value(moment(2024, 3, 5, 13, 0, 0))}});  // after glob_del
  booking(1, "12:00", 30, {{"time_sks", Value(moment(2024, 3, 5, 12, 0, 0))}});  // at it
  booking(2, "10:00", 30);  // slot 2 is not used
  // The same slot a day later, which must not appear among the bookings of day_.
  row("SCH", {{"pracownik", Value(1)},
              {"data", Value(*Date::from_ymd(2024, 3, 7))},
              {"godzina", Value("10:00")}});
  const std::vector<DriveSlot> s = drive_schedule(cx_, day_);
  ASSERT_EQ(s.size(), static_cast<size_t>(kSlots));
  EXPECT_EQ(s[0].description, "Corsa GT");
  EXPECT_EQ(s[2].description, "") << "a vehicle missing from PJ";
  EXPECT_EQ(s[1].vehicle, 0);
  EXPECT_TRUE(s[1].bookings.empty());
  struct Drawn {
    int from, length;
    const char* end;
    const char* hours;
  };
  // In SCH's order by slot and day: record order within the day.
  const Drawn want[] = {{0, 30, "06:30", "1.0"},
                        {15 * 60 + 30, 30, "23:00", "1.5"},
                        {4 * 60, 5, "10:03", "0.1"},
                        {6 * 60, 30, "12:30", "0.5"}};
  ASSERT_EQ(s[0].bookings.size(), 4u) << "the booking cancelled after glob_del is left out";
  for (size_t i = 0; i < 4; ++i) {
    const DriveBooking& b = s[0].bookings[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(b.from, want[i].from);
    EXPECT_EQ(b.length, want[i].length);
    EXPECT_NE(b.tooltip.find(std::string("Planowany czas: ") + want[i].hours +
                             " godz.  tj.do: " + want[i].end + "\r"),
              std::string::npos)
        << b.tooltip;
  }
  EXPECT_TRUE(s[0].bookings[2].vip);
  // opis and uwagi appear at their full width of 60: " jazda" is 6 characters plus 54 spaces, "uw"
  // 2 plus 58.
  EXPECT_EQ(s[0].bookings[1].tooltip,
            "\r21:30   JT           Planowany czas: 1.5 godz.  tj.do: 23:00\r jazda" +
                std::string(54, ' ') + "\r---\ruw" + std::string(58, ' ') + "\r" +
                std::string(30, '~') + "\rZarejestrowano: 2024.03.01 09:00:00  Jan Kos");
  EXPECT_EQ(booking_tag(s[0].bookings[1], 100), "      2" + std::string("2024.03.06") +
                                                    "       116" +
                                                    "2024.03.06 JT 21:30  ok.1.5 h   "
                                                    "(42) Kowalski");
}

TEST_F(DriveScheduleTest, EntryColourFollowsItsCrmRecord) {
  // The booking and the task are joined by the visit key in wizyta. The AKT task gives its booking
  // its own colour; an unmatched or blank key gets the default one.
  task({{"status", Value("AKT")}, {"wizyta", Value("2024030600001")}});
  booking(1, "10:00", 30, {{"wizyta", Value("2024030600001")}});
  booking(1, "11:00", 30, {{"wizyta", Value("2024030600999")}});
  booking(1, "12:00", 30);
  const auto s = drive_schedule(cx_, day_);
  ASSERT_EQ(s[0].bookings.size(), 3u);
  EXPECT_EQ(s[0].bookings[0].background, shell::settings::rgb(255, 128, 0));
  EXPECT_EQ(s[0].bookings[1].background, shell::settings::rgb(245, 222, 179)) << "no record";
  EXPECT_EQ(s[0].bookings[2].background, shell::settings::rgb(245, 222, 179)) << "no key";
}

TEST_F(DriveScheduleTest, WindowRowsAndTheChosenVehicle) {
  booking(1, "10:00", 60);
  cx_.vars->set("nr_poj", Value(0));
  {
    // This window is destroyed at the end of the block, before a second one opens to test the
    // choice.
    DriveScheduleWindow w(cx_, day_);
    w.open_modal();
    EXPECT_EQ(w.findChild<QLineEdit*>("pole_nrp1")->text().toStdString(), "501");
    EXPECT_EQ(w.findChild<QLineEdit*>("pole_opis1")->text().toStdString(), "Corsa GT");
    EXPECT_EQ(w.findChild<QLineEdit*>("pole_nrp2")->text(), "");
    // A slot without a vehicle cannot be chosen, so its button is off and its number box is blank
    // instead of 0.
    EXPECT_FALSE(w.findChild<QPushButton*>("bt_2")->isEnabled());
    EXPECT_TRUE(w.findChild<QPushButton*>("bt_22") != nullptr);
    EXPECT_NE(w.bar(1)->findChild<LiniaZlec*>("lz1_1"), nullptr);
    // One mark for each full hour inside the bar, 07:00 to 21:00, which makes 15; the two ends get
    // none.
    EXPECT_EQ(w.hour_marks(), 15);
    // Redrawing replaces the booking bars, so slot 1 still has one entry and not two, while the
    // hour marks stay.
    w.redraw();
    EXPECT_EQ(w.hour_marks(), 15) << "the marks are drawn once";
    EXPECT_EQ(w.bar(1)->findChildren<LiniaZlec*>().size(), 1) << "the earlier entries removed";
    QTest::keyClick(w.findChild<QPushButton*>("bt_rezygnacja"), Qt::Key_Space);
    EXPECT_EQ(cx_.vars->get("nr_poj").number(), 0) << "Rezygnacja leaves nr_poj";
  }
  DriveScheduleWindow w(cx_, day_);
  w.open_modal();
  QTest::keyClick(w.findChild<QPushButton*>("bt_1"), Qt::Key_Space);
  EXPECT_EQ(cx_.vars->get("nr_poj").number(), 501);
  EXPECT_FALSE(w.isVisible());
}

// The shared task dialog's vehicle button: the schedule's choice, looked up in PJ.
TEST_F(DriveScheduleTest, TaskDialogTakesTheChosenVehicle) {
  // replace writes to the current record, so PJ is put on its one row first. Class B1 is set both
  // there and in kls_1, and the dialog is expected to select it.
  s().go_top("PJ");
  s().replace("PJ", {{"klasa", Value("B1")}});
  cx_.vars->set("kls_1", Value("B1"));
  // The answers of two visits to the schedule: vehicle 501, then 0 for leaving without a choice.
  std::vector<double> picks = {501, 0};
  cx_.registry().add("poj_graf", [&](Context& cx, std::vector<Value>&) {
    // Holds on the second call too, although the first one left 501 behind: the dialog sets nr_poj
    // to 0 before each opening, so an old choice cannot pass for a new one.
    EXPECT_EQ(cx.vars->get("nr_poj").number(), 0) << "pre-set before the schedule opens";
    cx.vars->set("nr_poj", Value(picks.front(), 0));
    picks.erase(picks.begin());
    return Value(true);
  });
  TaskEntryWindow w(cx_, "N", 0, 1);
  w.open_modal();
  QTest::keyClick(w.findChild<QPushButton*>("bt_poj"), Qt::Key_Space);
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_poj")->text().toStdString(), "501");
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_poj_opis")->text().toStdString(), "Corsa GT");
  EXPECT_EQ(w.findChild<QComboBox*>("pole_kl1")->currentText().toStdString(), "B1");
  QTest::keyClick(w.findChild<QPushButton*>("bt_poj"), Qt::Key_Space);
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_poj")->text(), "") << "Rezygnacja clears the vehicle";
  EXPECT_EQ(w.findChild<QLineEdit*>("pole_poj_opis")->text(), "");
}

}  // namespace
}  // namespace qel::crm
