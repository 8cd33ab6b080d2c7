/*
 * Drives the task entry window as a user would, with keys and clicks on widgets found by object
 * name, and then checks the CRM record that the save wrote. A window is built with mode "N" for a
 * new task or "K" for a correction and opened with open_modal(); after bt_zapisz the record number
 * is read from w.form().rec. The time strip is tested both through its plain functions and by a
 * click in an open window. The last test never opens the window and checks only its layout.
 */
#include "crm/entry/task_entry_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "crm/strip/time_strip.h"
#include "crm_fixture.h"
#include "platform/ui/option_group.h"

namespace qel::crm {
namespace {

class TaskEntryWindowTest : public testing::CrmTest {
 protected:
  void SetUp() override {
    CrmTest::SetUp();
    // Names that the window puts into its texts; the tests expect them back, as kt_kat4 = "k4" in
    // the saved "kontakt - k4".
    cx_.vars->set("op_kat3", Value("oferta"));
    for (int i = 1; i <= 15; ++i)
      cx_.vars->set("kt_kat" + std::to_string(i), Value("k" + std::to_string(i)));
  }
  // Sends the text one character at a time, so the box reacts to each key as it does to typing.
  // Letters such as "ż" travel as the event's text under Key_unknown; a line break needs the real
  // Return key.
  static void type(QWidget* box, const QString& text) {
    box->setFocus();
    for (QChar ch : text) {
      const int key = ch == '\n' ? Qt::Key_Return : Qt::Key_unknown;
      QTest::sendKeyEvent(QTest::Click, box, static_cast<Qt::Key>(key), QString(ch),
                          Qt::NoModifier);
    }
  }
  // Searches at any depth under w, by type as well as by name, and reports a missing widget by the
  // name asked for.
  template <class T>
  T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
};

TEST_F(TaskEntryWindowTest, NewContactTypedAndSavedWithItsKind) {
  row("ODB", {{"kod", Value(42)}, {"nazwa_1", Value("Firma")}, {"nip", Value("123")}});
  TaskEntryWindow w(cx_, "N", 0, 1);
  w.open_modal();
  EXPECT_EQ(child<QLabel>(&w, "lbl_naglowek")->text().toStdString(), "Nowe zadanie / zdarzenie");
  type(child<QLineEdit>(&w, "pole_ktr"), "42");
  // Typing the number is enough to fill the description: name, blank lines and tax number of
  // client 42 from the ODB row above.
  EXPECT_EQ(child<QPlainTextEdit>(&w, "pole_opis")->toPlainText().toStdString(), "Firma \n \n123");
  // The list index counts from 0 and the item's data holds the kind's number, so index 3 is kind
  // 4, the one saved in sub_kat.
  child<QComboBox>(&w, "pole_subkat")->setCurrentIndex(3);
  EXPECT_EQ(child<QComboBox>(&w, "pole_subkat")->currentData().toInt(), 4);
  QTest::mouseClick(child<QPushButton>(&w, "bt_t2"), Qt::LeftButton);  // "jutro"
  EXPECT_FALSE(child<QCheckBox>(&w, "ch_wyk")->isChecked()) << "due tomorrow: not done";
  type(child<QPlainTextEdit>(&w, "pole_tresc"), QString::fromUtf8("Zadzwonić\nżółw"));
  QPushButton* save = child<QPushButton>(&w, "bt_zapisz");
  EXPECT_EQ(save->text().toStdString(), "Zapisz zadanie");
  // Saves from the keyboard: Space presses the button that has the focus.
  save->setFocus();
  QTest::keyClick(save, Qt::Key_Space);
  // The checks below read this record, so the test stops here if nothing was saved.
  ASSERT_GT(w.form().rec, 0u);
  const uint32_t r = w.form().rec;
  // Line breaks are "\n" in the text boxes and "\r" in the table, here and in ktr_opis.
  EXPECT_EQ(at(r, "tresc"), "Zadzwonić\rżółw");
  EXPECT_EQ(at(r, "status"), "NEW");
  EXPECT_EQ(num_at(r, "kontrahent"), 42);
  EXPECT_EQ(num_at(r, "sub_kat"), 4);
  EXPECT_EQ(at(r, "kat_opis"), "kontakt - k4");
  EXPECT_EQ(at(r, "ktr_opis"), "Firma \r \r123");
  s().go(r, kCrm);
  EXPECT_EQ(trade::val(s(), kCrm, "termin").date(), clock_->now().date().plus_days(1));
  EXPECT_FALSE(w.isVisible());
}

TEST_F(TaskEntryWindowTest, OfferDefaultsToItsCompletionAndCorrectionOfAComplaintKeepsIt) {
  TaskEntryWindow w(cx_, "N", 0, 1);
  w.open_modal();
  // The option number is the category code, 3 for the offer. The text and sub_kat = 1 saved below
  // come without any further choice in the window.
  w.group("opc_kat")->option(3)->click();
  EXPECT_TRUE(child<QCheckBox>(&w, "ch_strac")->isVisible()) << "done mark ticked, offer";
  QTest::mouseClick(child<QPushButton>(&w, "bt_zapisz"), Qt::LeftButton);
  EXPECT_EQ(at(w.form().rec, "kat_opis"), "oferta - uzupełnienie");
  EXPECT_EQ(num_at(w.form().rec, "sub_kat"), 1);

  // A complaint still waiting, so the correction shows its tresc. The category buttons are
  // disabled and the presets hidden, which leaves category 5 as it was.
  const uint32_t c =
      task({{"status", Value("NEW")}, {"kategoria", Value(5)}, {"tresc", Value("x")}});
  TaskEntryWindow k(cx_, "K", c, 1);
  k.open_modal();
  EXPECT_EQ(child<QLabel>(&k, "lbl_naglowek")->text().toStdString(), "Korekta zadania");
  EXPECT_FALSE(k.group("opc_kat")->isEnabled());
  EXPECT_FALSE(child<QWidget>(&k, "box_presets")->isVisible());
  EXPECT_EQ(child<QPlainTextEdit>(&k, "pole_tresc")->toPlainText().toStdString(), "x");
}

TEST_F(TaskEntryWindowTest, NineThreadsInSevenRowsAndATickedOneClosed) {
  std::vector<uint32_t> recs;
  // Five waiting threads, then four taken ones, each due a day after the one before. The seven
  // rows get numbers 0 to 4 ("NEW") and then 5 and 6 ("AKT"); 7 and 8 find no row.
  for (int i = 0; i < 9; ++i)
    recs.push_back(task({{"status", Value(i < 5 ? "NEW" : "AKT")},
                         {"kontrahent", Value(42)},
                         {"termin", Value(clock_->now().date().plus_days(i))},
                         {"tresc", Value("wątek " + std::to_string(i))}}));
  TaskEntryWindow w(cx_, "N", 42, 1);
  w.open_modal();
  for (int r = 1; r <= 7; ++r) {
    auto* tick = child<QCheckBox>(&w, ("ch_w" + std::to_string(r)).c_str());
    EXPECT_TRUE(tick->isEnabled()) << r;
  }
  EXPECT_EQ(child<QLabel>(&w, "lbl_w1_3")->text().toStdString(), "wątek 0");
  EXPECT_EQ(child<QLabel>(&w, "lbl_w6_2")->text().toStdString(), "AKT") << "waiting threads first";
  EXPECT_EQ(child<QLabel>(&w, "lbl_w7_3")->text().toStdString(), "wątek 6");
  // Row 2 shows recs[1]. Saving the new task closes that thread and leaves the unticked ones in
  // their status.
  child<QCheckBox>(&w, "ch_w2")->setChecked(true);
  child<QCheckBox>(&w, "ch_wyk")->setChecked(false);
  QTest::mouseClick(child<QPushButton>(&w, "bt_zapisz"), Qt::LeftButton);
  EXPECT_EQ(at(recs[1], "status"), "OLD");
  EXPECT_EQ(at(recs[1], "tresc_kon"), "Zakończenie wątku - nowe zadanie");
  EXPECT_EQ(at(recs[0], "status"), "NEW");
  EXPECT_EQ(at(recs[7], "status"), "AKT") << "the eighth thread had no row";
}

TEST_F(TaskEntryWindowTest, TimeStripBarsAndClick) {
  const Date d = clock_->now().date();
  struct Case {
    const char* due;
    int czas;
    const char* status;
    int from, to;
  };
  // Bars count minutes from 06:00, so 08:00 starts at 120, and a planned time of 0 is drawn as ten
  // minutes. The strip ends at 22:00, minute 960: 05:50 plus 15 minutes is cut to 0..5, and 21:55
  // plus 30 to 955..960. A bar starting right at 960 still gets five minutes.
  for (const Case& c : {Case{"08:00", 0, "NEW", 120, 130}, Case{"05:50", 15, "AKT", 0, 5},
                        Case{"22:00", 30, "OLD", 960, 965}, Case{"21:55", 30, "NEW", 955, 960}}) {
    const StripBar b = strip_bar(cx_, c.due, c.czas, c.status, d, "t");
    EXPECT_EQ(b.from, c.from) << c.due;
    EXPECT_EQ(b.to, c.to) << c.due;
  }
  EXPECT_EQ(strip_bar(cx_, "08:00", 0, "NEW", d, "Tekst").tip,
            "\r08:00   Planowany czas: 0 min  tj.do: 08:10\r\r---\rTekst\r---\r");
  // Still waiting and due the day before: the bar is pure red.
  const StripBar late = strip_bar(cx_, "08:00", 0, "NEW", d.plus_days(-1), "");
  EXPECT_EQ(late.red, 255);
  EXPECT_EQ(late.green, 0);
  // Half of the 960 minutes is 480, eight hours after 06:00.
  EXPECT_EQ(strip_time(0.5), "14:00");

  task({{"status", Value("NEW")},
        {"pracownik", Value(7)},
        {"termin", Value(d)},
        {"termin_g", Value("12:00")},
        {"czas", Value(60)}});
  TaskEntryWindow w(cx_, "N", 0, 1);
  w.resize(1200, 700);
  w.open_modal();
  ASSERT_EQ(w.strip()->bars().size(), 1u);
  EXPECT_EQ(child<QLabel>(&w, "lbl_grafik")->text().toStdString(), "Grafik - 2024.03.05 (nr: 7)");
  TimeStrip* strip = w.strip();
  // The expected time comes from the same whole pixel as the click, so an odd strip width, where
  // the middle is rounded down, gives no difference.
  QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, QPoint(strip->width() / 2, 10));
  EXPECT_EQ(child<QLineEdit>(&w, "pole_godz")->text().toStdString(),
            strip_time(static_cast<double>(strip->width() / 2) / strip->width()));
}

// The form at the size it asks for fits a 1366×768 screen under its title
// bar, with the time strip and the thread list on it (nothing scrolls).
TEST_F(TaskEntryWindowTest, FitsASmallScreenWithItsStripInSight) {
  const QSize room(1366 - 8, 768 - 30);
  for (bool own : {false, true}) {
    SCOPED_TRACE(own ? "crm_qeln" : "crm_new");
    TaskEntryWindow w(cx_, "N", 0, 1, own);
    const QSize hint = w.sizeHint();
    EXPECT_LE(hint.width(), room.width());
    EXPECT_LE(hint.height(), room.height());
    w.resize(hint);
    // The window is not shown here, and Qt puts off the layout of a hidden window; without this
    // call the children would not have their final places.
    w.layout()->activate();
    for (const char* n : {"box_strip", "box_watki", "bt_zapisz", "pole_tresc"}) {
      QWidget* c = child<QWidget>(&w, n);
      // A child's position is relative to its own parent, so it is mapped to the window before the
      // two rectangles are compared.
      const QRect at(c->mapTo(&w, QPoint(0, 0)), c->size());
      EXPECT_TRUE(w.rect().contains(at)) << n;
      EXPECT_GT(c->height(), 0) << n;
    }
  }
}

}  // namespace
}  // namespace qel::crm
