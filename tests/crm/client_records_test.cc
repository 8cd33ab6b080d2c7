/*
 * Drives the window that shows one client's or one employee's tasks and checks what its buttons
 * write. The window works on kClientList, a cursor of task copies, while changes go to the records
 * in kCrm, so the tests compare both sides after a click. A test adds its tasks, builds the cursor
 * with list, and then opens the window on it. The last test also follows a finished visit into the
 * bookings in SCH.
 */
#include "crm/client/client_records_window.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "crm/records/task_copy.h"
#include "crm_fixture.h"
#include "platform/core/registry.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/option_group.h"

namespace qel::crm {
namespace {

class ClientRecordsTest : public testing::CrmTest {
 protected:
  // TCR as the contractor picker builds it: copies of the given tasks.
  void list(const std::vector<uint32_t>& recs) {
    // The visit test calls this once per case, so a cursor left by the case before is closed
    // first.
    if (const int a = s().area_of(kClientList)) s().close(a);
    // select(0) moves to a free work area for the new cursor. The former area is selected again
    // afterwards, so the caller's current area does not change.
    const int back = s().current();
    s().select(0);
    // The cursor takes its fields from kCrm, so a copied task finds the same columns there.
    ASSERT_TRUE(s().create_cursor(kClientList, s().area(kCrm)->table->fields()));
    s().select(back);
    for (uint32_t r : recs) {
      // copy_task takes the record kCrm stands on, hence the move before it. After the loop kCrm
      // stays on the last task listed.
      s().go(r, kCrm);
      ASSERT_TRUE(copy_task(cx_, kCrm, kClientList));
    }
    s().go_top(kClientList);
  }
  QPushButton* bt(QWidget* w, const char* n) { return w->findChild<QPushButton*>(n); }
  // Reads the row kClientList stands on, so the answer depends on where the window or the test
  // left that cursor.
  std::string cell(const char* field) { return text::rtrim(trade::txt(s(), kClientList, field)); }
};

TEST_F(ClientRecordsTest, TakeRealiseAndButtonsByAuthorOrRightD) {
  // The client's card holds X in not_flup. The box is left untouched below, and the finished task
  // must then carry this X.
  row("ODB", {{"kod", Value(42)}, {"not_flup", Value("X")}});
  const uint32_t mine = task({{"status", Value("NEW")},
                              {"kontrahent", Value(42)},
                              {"user_rej", Value("JK")},
                              {"kategoria", Value(6)}});
  const uint32_t other =
      task({{"status", Value("NEW")}, {"kontrahent", Value(42)}, {"user_rej", Value("AB")}});
  list({mine, other});
  // The right D is not among the user's rights here, so deletion depends on authorship alone: JK's
  // own task allows it, AB's does not.
  cx_.vars->set("has_status", Value("S"));
  ClientRecordsWindow w(cx_, "O", "Firma", "", 42, other);
  w.open_modal();
  // The field rekord of a copy holds the number of its task in kCrm, which ties a row to the
  // record the buttons change.
  EXPECT_EQ(trade::num(s(), kClientList, "rekord"), other) << "starts at the given task";
  EXPECT_FALSE(bt(&w, "bt_skasuj")->isEnabled()) << "another user's task without right D";
  // The test moves the cursor itself, so it asks the window to set the buttons for the new row.
  s().go_top(kClientList);
  w.refresh_panel();
  EXPECT_TRUE(bt(&w, "bt_skasuj")->isEnabled());
  EXPECT_TRUE(bt(&w, "bt_pobierz")->isEnabled());
  QTest::mouseClick(bt(&w, "bt_pobierz"), Qt::LeftButton);
  EXPECT_EQ(at(mine, "status"), "AKT");
  EXPECT_EQ(cell("status"), "AKT") << "the row is read again";
  EXPECT_EQ(cell("stamp_upd"), "20240305102030");
  ASSERT_TRUE(bt(&w, "bt_zrealizowano")->isEnabled());
  QTest::mouseClick(bt(&w, "bt_zrealizowano"), Qt::LeftButton);
  auto* komentarz = w.findChild<QPlainTextEdit*>("pole_komentarz");
  ASSERT_TRUE(komentarz->isVisible());
  komentarz->setFocus();
  // Characters are sent as event text with an unknown key code, because Polish letters such as ą
  // or ż have no plain key of their own to click.
  for (QChar ch : QString::fromUtf8("jazda, oferta wydana"))
    QTest::sendKeyEvent(QTest::Click, komentarz, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  w.findChild<QCheckBox*>("ch_oferta")->setChecked(true);
  QTest::mouseClick(w.findChild<QPushButton*>("bt_gotowe"), Qt::LeftButton);
  EXPECT_EQ(at(mine, "status"), "OLD");
  EXPECT_EQ(at(mine, "tresc_kon"), "jazda, oferta wydana");
  EXPECT_EQ(at(mine, "poziom"), "3");
  EXPECT_EQ(at(mine, "not_flup"), "X") << "an undetermined box keeps what the card had";
  // Two tasks were added above, so the third record is the one that saving with ch_oferta ticked
  // has appended; the next check reads it by that number.
  EXPECT_EQ(s().reccount(kCrm), 3u) << "the offer record";
  EXPECT_EQ(at(3, "kat_opis"), "sporządzono i wydano ofertę");
  EXPECT_EQ(cell("status"), "OLD");
}

TEST_F(ClientRecordsTest, DeletionRestoresTheOldPredecessorAndDropsTheRow) {
  // The two tasks are linked by one moment: time_next of the earlier equals time_prev of the
  // later.
  const DateTime link = moment(2024, 3, 1, 8, 0, 0);
  const uint32_t p = task({{"status", Value("OLD")},
                           {"pracownik", Value(12)},
                           {"tresc_akt", Value("X")},
                           {"time_next", Value(link)}});
  const uint32_t f = task({{"status", Value("NEW")},
                           {"user_rej", Value("JK")},
                           {"time_prev", Value(link)},
                           {"kontrahent", Value(42)}});
  // The predecessor is left out of the list, so its restoration has to be found in kCrm through
  // the link and not among the rows shown.
  list({f});
  ClientRecordsWindow w(cx_, "O", "Firma", "", 42, 0);
  w.open_modal();
  // The answer is set before the click, because the question is asked and answered while the click
  // is handled.
  dialogs_->answer(ui::Answer::Yes);
  QTest::mouseClick(bt(&w, "bt_skasuj"), Qt::LeftButton);
  EXPECT_NE(dialogs_->last().text.find("przywrócenie statusu"), std::string::npos);
  EXPECT_EQ(at(f, "status"), "DEL");
  EXPECT_EQ(at(f, "stamp_upd"), "20240305102030") << "the deletion is a change";
  EXPECT_EQ(at(p, "status"), "AKT");
  // Restoring also changes the employee, from 12 to 7, and not just the status.
  EXPECT_EQ(num_at(p, "pracownik"), 7);
  EXPECT_EQ(count(kClientList), 0u);
}

TEST_F(ClientRecordsTest, TakenElsewhereIsToldAndNewTaskFromADayHasNoClient) {
  std::vector<std::vector<Value>> calls;
  cx_.registry().add("crm_new", [&](Context&, std::vector<Value>& a) {
    calls.push_back(a);
    return Value(true);
  });
  const uint32_t r = task({{"status", Value("NEW")}, {"pracownik", Value(7)}});
  list({r});
  ClientRecordsWindow w(cx_, "P", "", "", 7, r);
  w.open_modal();
  // The change is made straight in kCrm after the window has opened. The copy in kClientList still
  // says NEW, so the button can be pressed although the task is already AKT.
  s().go(r, kCrm);
  s().replace(kCrm, {{"status", Value("AKT")}, {"tresc_akt", Value("tamten")}});
  QTest::mouseClick(bt(&w, "bt_pobierz"), Qt::LeftButton);
  EXPECT_EQ(dialogs_->last().text,
            "Zadanie zmieniło status na innym stanowisku - nic nie zapisano...");
  EXPECT_EQ(at(r, "tresc_akt"), "tamten");
  EXPECT_EQ(cell("status"), "AKT") << "the row shows what the table holds";
  QTest::mouseClick(bt(&w, "bt_nowe"), Qt::LeftButton);
  ASSERT_EQ(calls.size(), 1u);
  // The window was opened in mode P with the number 7. That 7 is not a client, so the new task
  // must get 0 in its place.
  EXPECT_EQ(calls[0][1].number(), 0);
}

TEST_F(ClientRecordsTest, VisitBoxesConfirmOrCancelTheVisitsBookings) {
  open_bookings();
  const char* key = "2024030512345";
  struct Case {
    bool clear_confirm;     // Space on "zaznacz potwierdzenie w grafiku"
    int cancel_presses;     // then Space on "skasuj zapis w grafiku" this often
    const char* last_line;  // the comment's last line
    const char* status;     // the bookings' status after saving
    bool cancelled;         // time_sks set
  };
  const std::string when = "Wizyta została potwierdzona - 2024.03.05 10:20:30   JK";
  // Clearing the confirmation ticks the cancellation by itself. One press on the second box
  // therefore unticks it and keeps the booking, and two presses tick it again: the last case must
  // end cancelled like the second, but with its own closing line.
  for (const Case& c :
       {Case{false, 0, "Wizyta została potwierdzona - 2024.03.05 10:20:30   JK", "P", false},
        Case{true, 0, "Wizyta została odwołana - 2024.03.05 10:20:30   JK", "", true},
        Case{true, 1, "Pozostawiono zapis w grafiku", "", false},
        Case{true, 2, "Zapis w grafiku usunięto", "", true}}) {
    SCOPED_TRACE(::testing::PrintToString(c.clear_confirm) + " " +
                 std::to_string(c.cancel_presses));
    std::vector<uint32_t> bookings;
    // The first and third bookings share the task's visit key and the middle one has another.
    // Saving must change both matching bookings, not just the first found, and leave index 1
    // alone. Bookings of earlier cases stay in SCH, so the record numbers are kept to check those
    // of this case.
    for (const char* k : {key, "2024030500001", key})
      bookings.push_back(row("SCH", {{"wizyta", Value(k)}, {"pracownik", Value(3)}}));
    const uint32_t r = task({{"status", Value("AKT")},
                             {"kategoria", Value(6)},
                             {"sub_kat", Value(2)},
                             {"wizyta", Value(key)},
                             {"user_rej", Value("JK")}});
    list({r});
    ClientRecordsWindow w(cx_, "O", "Firma", "", 0, r);
    w.open_modal();
    QTest::mouseClick(bt(&w, "bt_zrealizowano"), Qt::LeftButton);
    auto* pot = w.findChild<QCheckBox*>("ch_grafik_pot");
    auto* sks = w.findChild<QCheckBox*>("ch_grafik_sks");
    auto* komentarz = w.findChild<QPlainTextEdit*>("pole_komentarz");
    ASSERT_TRUE(pot->isVisible() && pot->isChecked());
    EXPECT_FALSE(sks->isChecked() || sks->isEnabled()) << "locked while confirmed";
    EXPECT_EQ(komentarz->toPlainText().toStdString(), when);
    if (c.clear_confirm) {
      QTest::keyClick(pot, Qt::Key_Space);
      EXPECT_TRUE(sks->isChecked() && sks->isEnabled());
    }
    for (int i = 0; i < c.cancel_presses; ++i) QTest::keyClick(sks, Qt::Key_Space);
    EXPECT_TRUE(komentarz->toPlainText().endsWith(QString::fromUtf8(c.last_line)))
        << komentarz->toPlainText().toStdString();
    QTest::mouseClick(w.findChild<QPushButton*>("bt_gotowe"), Qt::LeftButton);
    EXPECT_EQ(at(r, "status"), "OLD");
    EXPECT_FALSE(pot->isVisible()) << "hidden again after saving";
    for (size_t i = 0; i < bookings.size(); ++i) {
      const bool mine = i != 1;
      EXPECT_EQ(at(bookings[i], "status", "SCH"), mine ? c.status : "") << i;
      // trade::val reads the current record, so SCH has to stand on the booking first.
      s().go(bookings[i], "SCH");
      // *c.status is the first character of the expected status and is zero for "". The
      // confirmation time is thus expected just where the status is "P".
      EXPECT_EQ(!trade::val(s(), "SCH", "time_pot").datetime().empty(), mine && *c.status) << i;
      EXPECT_EQ(!trade::val(s(), "SCH", "time_sks").datetime().empty(), mine && c.cancelled) << i;
      EXPECT_EQ(at(bookings[i], "user_sks", "SCH"), mine && c.cancelled ? "JK" : "") << i;
    }
  }
}

}  // namespace
}  // namespace qel::crm
