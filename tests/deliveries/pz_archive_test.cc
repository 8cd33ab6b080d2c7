/*
 * Checks the archive of PZ receipts at two levels: PzArchive alone, with its list in R_T, its
 * panel and its lines in DOK, and ArchPzWindow driven by mouse and key events. A receipt spans a
 * REJ entry, a DOST header and OBR lines tied together by number, date and time, so the tests
 * build these before build() or the window reads them. In the window a correction first has to be
 * unlocked by a question and a code, and is written when the field is left.
 */
#include "deliveries/pz_archive.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include "deliveries/arch_pz_window.h"
#include "deliveries/deliveries_fixture.h"
#include "deliveries/identity.h"
#include "platform/core/registry.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/windowless.h"

namespace qel::deliveries::testing {
namespace {

using trade::num;
using trade::txt;
using trade::val;

// Position 44 on: corrections of registered documents allowed.
const char* const kCorrectionsOn = "01110000000001110100000100000010101000000001010000001";

class PzArchiveTest : public DeliveriesTest {
 protected:
  void SetUp() override {
    DeliveriesTest::SetUp();
    if (HasFatalFailure()) return;
    // Answers the code prompt from code_given_, both as the return value and in glob_tak. The
    // member is read at call time, so a test can change the answer between two calls.
    cx_.registry().add("tak_nie", [this](Context& cx, std::vector<Value>& a) {
      codes_asked_.push_back(a.size() > 1 ? a[1].text() : "");
      cx.vars->set("glob_tak", Value(code_given_));
      return Value(code_given_);
    });
  }
  // A window closed by a test goes with its deferred delete, which uses the
  // test's tables: it must not be left for the next test's event loop.
  void TearDown() override {
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DeliveriesTest::TearDown();
  }
  // A register entry dated `back` days before today.
  uint32_t dated(double ne, int back, const std::string& kind = "PZ",
                 const trade::Fields& more = {}) {
    // A negative back gives a day after today. Adding ne to the time below gives entries of the
    // same day different times.
    const Date d = cx_.clock().today().plus_days(-back);
    trade::Fields f = {{"num_ewid", Value(ne, 0)},
                       {"rodzaj", Value(kind)},
                       {"data", Value(d)},
                       {"time_rej", Value(DateTime(d, 36000000 + static_cast<int>(ne)))},
                       {"dokument", Value(text::str(ne, 5) + "/24")},
                       {"data_rej", Value(d)},
                       {"godzina", Value("09:15:00")},
                       {"user", Value("ANNA")}};
    f.insert(f.end(), more.begin(), more.end());
    // EXPECT_ and not ASSERT_, because a gtest ASSERT_ can stand only in a function that returns
    // void.
    EXPECT_TRUE(s().append_blank("REJ"));
    EXPECT_TRUE(s().replace("REJ", f));
    return s().recno("REJ");
  }
  // Returns the numbers in the current order of R_T, so a comparison checks the sorting as well as
  // the content. R_T is left at its end.
  std::vector<double> listed() {
    std::vector<double> out;
    for (s().go_top("R_T"); !s().eof("R_T"); s().skip(1, "R_T"))
      out.push_back(num(s(), "R_T", "num_ewid"));
    return out;
  }
  bool code_given_ = true;
  std::vector<std::string> codes_asked_;
};

TEST_F(PzArchiveTest, TheListHoldsTheReceiptsAfterTheDayNDaysBack) {
  // Today is 2024-03-05 here, so 60 days back is 5 January. Entry 2, dated that very day, stays
  // out, and entry 3, one day later, is in.
  dated(1, 61);
  dated(2, 60);
  dated(3, 59);
  dated(4, 10, "WZ");
  dated(5, 3);
  dated(6, -2);  // dated after today
  dated(7, 0);
  PzArchive a(cx_);
  a.build(60);
  EXPECT_EQ(a.caption(), "Archiwum dokumentów PZ - magazyn: 01  (od dnia: 2024.01.05)");
  // Newest first, so the future entry 6 stands before today's 7. Entry 4 is within the days but is
  // a WZ.
  EXPECT_EQ(listed(), (std::vector<double>{6, 7, 5, 3}));
  a.build(0);
  // With 0 the limit is today itself, which drops today's entry 7 as well.
  EXPECT_EQ(listed(), (std::vector<double>{6}));
}

TEST_F(PzArchiveTest, ThePanelShowsTheHeaderTheSupplierTheUserAndTheLines) {
  goods(601, {{"nazwa", Value("Sprzęgło")}, {"kod_prod", Value("S-1")}});
  const uint32_t r = dated(5, 1, "PZ",
                           {{"wart_z", Value(90.0, 3)},
                            {"wart_r", Value(-120.0, 3)},
                            {"vat_23", Value(20.0, 3)},
                            {"vat_8", Value(3.0, 3)}});
  line(r, 601, 2, 12.3456);
  line(r, 0, 1, 1);  // a line without goods is left out
  PzArchive a(cx_);
  a.build(60);
  EXPECT_DOUBLE_EQ(a.panel().kwota, 90);  // no purchase header: the register's value
  EXPECT_FALSE(a.panel().kwota_bold);
  EXPECT_EQ(a.panel().rejestrowal, "Rejestrowała: Anna Nowak  (id:5)");
  EXPECT_EQ(a.panel().kiedy, "dnia: 2024.03.04 godz.09:15");
  EXPECT_TRUE(a.panel().potwierdz);
  EXPECT_FALSE(a.panel().rezerwacje);
  ASSERT_EQ(s().reccount("DOK"), 1u);
  s().go_top("DOK");
  EXPECT_DOUBLE_EQ(num(s(), "DOK", "cenaz"), 12.35);
  EXPECT_EQ(text::rtrim(txt(s(), "DOK", "nazwa")), "Sprzęgło");
  EXPECT_EQ(a.description(), "5/24 z dnia: 2024.03.04 wg:  z dnia:     .  .  ");

  // A header left at the negative realisation value is repaired once.
  header("DOST", r, {{"wartosc_z", Value(-120.0, 3)}, {"dostawca", Value(321)}});
  ASSERT_TRUE(s().append_blank("DST"));
  s().replace("DST", {{"kod", Value(321)}, {"nazwa_1", Value("Hurtownia Polna")}});
  a.refresh();
  // This refresh still shows the stored -120; the repaired value appears from the next one on.
  EXPECT_DOUBLE_EQ(a.panel().kwota, -120);
  EXPECT_TRUE(a.panel().kwota_bold);
  EXPECT_EQ(a.panel().nazwa[0], "Hurtownia Polna");
  a.refresh();
  // -120 plus the two tax sums, 20 and 3, is -97.
  EXPECT_DOUBLE_EQ(a.panel().kwota, -97);
  a.refresh();
  // Adding the tax a second time would give -74, so a header already repaired has to be left
  // alone.
  EXPECT_DOUBLE_EQ(a.panel().kwota, -97);
}

TEST_F(PzArchiveTest, EachCorrectionNeedsItsLetterThePositionAndTheCode) {
  dated(5, 1);
  // One archive object serves all the cases, so unlock() has to take has_status and std_param
  // afresh at each call.
  PzArchive a(cx_);
  a.build(60);
  // Letter D opens only the source document number, and A the other four fields. The last three
  // cases hold both letters, so each refusal there comes from one missing condition: the position,
  // the answer or the code.
  const struct {
    const char* status;
    const char* param;
    bool answer_yes;
    bool code;
    std::vector<bool> unlocks;  // data, dokument, kontrahent, dokument_k, z_dnia
  } cases[] = {
      {"D", kCorrectionsOn, true, true, {false, false, false, true, false}},
      {"A", kCorrectionsOn, true, true, {true, true, true, false, true}},
      {"AD",
       "01110000000001110100000100000010101000000000010000001",
       true,
       true,
       {false, false, false, false, false}},
      {"AD", kCorrectionsOn, false, true, {false, false, false, false, false}},
      {"AD", kCorrectionsOn, true, false, {false, false, false, false, false}},
  };
  // Same order as the unlocks vectors, since one index runs through both.
  const PzField fields[] = {PzField::data, PzField::dokument, PzField::kontrahent,
                            PzField::dokument_k, PzField::z_dnia};
  for (const auto& c : cases) {
    cx_.vars->set("has_status", Value(c.status));
    cx_.vars->set("std_param", Value(c.param));
    code_given_ = c.code;
    for (size_t i = 0; i < 5; ++i) {
      // An unlock refused before its question leaves the answer unused; clearing keeps it from
      // reaching the next field.
      dialogs_->clear();
      dialogs_->answer(c.answer_yes ? ui::Answer::Yes : ui::Answer::No);
      EXPECT_EQ(a.unlock(fields[i]), c.unlocks[i]) << c.status << " " << i;
    }
  }
}

TEST_F(PzArchiveTest, ADateCorrectionMovesTheEntryItsHeaderAndItsLines) {
  const uint32_t r = dated(5, 1);
  header("DOST", r, {{"dostawca", Value(321)}});
  line(r, 601, 2, 10);
  line(r, 602, 1, 5);
  PzArchive a(cx_);
  a.build(60);
  // The correction changes the date but not the time, so the time taken now still finds the moved
  // records.
  const DateTime tm = a.panel().tm;
  const Date moved = ymd(2024, 3, 1);
  // The date is part of the identity in REJ, DOST and OBR. If one table kept the old date, the
  // receipt would lose its header or its lines.
  ASSERT_TRUE(a.write(PzField::data, Value(moved)));
  EXPECT_TRUE(seek_entry(s(), 5, moved, tm));
  EXPECT_TRUE(seek_head(s(), 1, 5, moved, tm));
  EXPECT_EQ(s().reccount("DOK"), 2u);  // still its lines, at the new date
  EXPECT_EQ(val(s(), "R_T", "data").date(), moved);
  // A new supplier leaves the identity as it is, but has to reach DOST as dostawca and the OBR
  // lines as kontrahent.
  ASSERT_TRUE(a.write(PzField::kontrahent, Value(444.0, 0)));
  EXPECT_TRUE(seek_head(s(), 1, 5, moved, tm));
  EXPECT_EQ(num(s(), "DOST", "dostawca"), 444);
  int lines = 0;
  // Selects by number alone, so a line left at the old date is still counted and then fails the
  // date check.
  for (s().go_top("OBR"); !s().eof("OBR"); s().skip(1, "OBR"))
    if (num(s(), "OBR", "num_ewid") == 5) {
      ++lines;
      EXPECT_EQ(num(s(), "OBR", "kontrahent"), 444);
      EXPECT_EQ(val(s(), "OBR", "data").date(), moved);
    }
  EXPECT_EQ(lines, 2);
}

TEST_F(PzArchiveTest, ASourceDocumentIsCorrectedAtTheKeyboard) {
  const uint32_t r = dated(5, 1, "PZ", {{"dokument_k", Value("FA 1")}, {"dost_nf", Value("T")}});
  header("DOST", r, {{"dokument", Value("FA 1")}});
  cx_.vars->set("has_status", Value("D"));
  cx_.vars->set("std_param", Value(kCorrectionsOn));
  // The focus and key events below need a window that is really shown. The setting outlives the
  // window, so it is put back at the end.
  ui::set_windowless(false);
  // The window deletes itself once closed, so the test holds a plain pointer and never frees it.
  auto* w = new ArchPzWindow(cx_, 0);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  QApplication::setActiveWindow(w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w, 2000));
  ASSERT_EQ(w->list()->rowCount(), 1);
  EXPECT_EQ(w->list()->item(0, 3)->text(), "dostawa niefakt.FA 1");
  auto* box = w->findChild<QLineEdit*>("pole_dok_k");
  ASSERT_TRUE(box->isReadOnly());
  dialogs_->answer(ui::Answer::Yes);
  QTest::mouseClick(box, Qt::RightButton);
  EXPECT_EQ(dialogs_->last().text, "Czy na pewno chcesz zmienić dokument źródłowy?!");
  ASSERT_FALSE(box->isReadOnly());
  box->selectAll();
  QTest::keyClick(box, Qt::Key_Delete);
  // Sent as text with an unknown key, because keyClick takes a key code or a single char and Ż is
  // neither.
  for (const QChar ch : QString::fromUtf8("FA 1/Ż"))
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  // Leaving the field is what writes it. The register, the header and the row in the list all have
  // to follow.
  QTest::keyClick(box, Qt::Key_Tab);
  EXPECT_TRUE(box->isReadOnly());
  s().go(r, "REJ");
  EXPECT_EQ(text::rtrim(txt(s(), "REJ", "dokument_k")), "FA 1/Ż");
  ASSERT_TRUE(
      seek_head(s(), 1, 5, val(s(), "REJ", "data").date(), val(s(), "REJ", "time_rej").datetime()));
  EXPECT_EQ(text::rtrim(txt(s(), "DOST", "dokument")), "FA 1/Ż");
  EXPECT_EQ(w->list()->item(0, 3)->text(), QString::fromUtf8("dostawa niefakt.FA 1/Ż"));
  w->close();
  ui::set_windowless(true);
}

// The focus through the corrections: an unlocked field takes it; leaving the
// field, by Tab or by a click in the list, changed or not, locks it again
// and writes what it holds. Asked for while it is open, the archive only
// puts the focus on "Rezygnacja"; Esc closes it.
TEST_F(PzArchiveTest, TheFocusThroughTheCorrectionsAndASecondOpening) {
  const uint32_t r = dated(5, 1, "PZ", {{"kontrahent", Value(321)}});
  header("DOST", r, {{"dostawca", Value(321)}});
  cx_.vars->set("has_status", Value("A"));
  cx_.vars->set("std_param", Value(kCorrectionsOn));
  register_arch_pz(cx_.registry());
  // As the main window's right click asks for it; 0 opens it modeless here.
  auto arch_pz = [this](int type) {
    // The registered function takes its arguments by non-const reference, so they need a named
    // vector.
    std::vector<Value> a{Value(type)};
    return (*cx_.registry().find("arch_pz"))(cx_, a).logical();
  };
  ui::set_windowless(false);
  ASSERT_TRUE(arch_pz(0));
  auto* w = qobject_cast<ArchPzWindow*>(cx_.windows->find("arch_obj"));
  ASSERT_NE(w, nullptr);
  QApplication::setActiveWindow(w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(w, 2000));
  const Date moved = cx_.clock().today().plus_days(-3);
  const struct {
    const char* box;
    QString typed;  // empty: left as it was
    bool by_tab;    // else by a click in the list
  } cases[] = {{"pole_ktr", "", true},
               {"pole_ktr", "", false},  // unchanged since it was last left
               {"pole_z_dnia", QString::fromStdString(text::dtoc(moved)), false},
               {"pole_data", "", true}};
  for (const auto& c : cases) {
    auto* box = w->findChild<QLineEdit*>(c.box);
    ASSERT_NE(box, nullptr) << c.box;
    // Each unlocking asks again, so every round needs an answer of its own.
    dialogs_->answer(ui::Answer::Yes);
    QTest::mouseClick(box, Qt::RightButton);
    ASSERT_FALSE(box->isReadOnly()) << c.box;
    EXPECT_EQ(QApplication::focusWidget(), box) << c.box;
    if (!c.typed.isEmpty()) {
      box->selectAll();
      QTest::keyClick(box, Qt::Key_Delete);
      for (const QChar ch : c.typed)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    if (c.by_tab)
      QTest::keyClick(box, Qt::Key_Tab);
    else
      QTest::mouseClick(w->list()->viewport(), Qt::LeftButton, {},
                        w->list()->visualItemRect(w->list()->item(0, 0)).center());
    // Lets whatever the change of focus has posted run before the state is checked.
    QApplication::processEvents();
    EXPECT_NE(QApplication::focusWidget(), box) << c.box;
    EXPECT_TRUE(box->isReadOnly()) << c.box;
  }
  s().go(r, "REJ");
  EXPECT_EQ(num(s(), "REJ", "kontrahent"), 321);
  EXPECT_EQ(val(s(), "REJ", "z_dnia").date(), moved);
  // Typing into pole_z_dnia moved z_dnia alone; the entry's own date is still yesterday, also
  // after pole_data was opened and left.
  EXPECT_EQ(val(s(), "REJ", "data").date(), cx_.clock().today().plus_days(-1));

  // The focus is put elsewhere first, so finding it on bt_koniec proves that the second call moved
  // it there.
  w->findChild<QLineEdit*>("pole_dni")->setFocus();
  ASSERT_TRUE(arch_pz(1));
  QApplication::processEvents();
  // The same object is still registered, so the second call has not replaced the window.
  EXPECT_EQ(cx_.windows->find("arch_obj"), w);
  EXPECT_EQ(QApplication::focusWidget(), w->findChild<QPushButton*>("bt_koniec"));
  // Esc may delete the window while events are processed. The QPointer then turns null, and the
  // check does not touch a dead object.
  QPointer<ArchPzWindow> alive(w);
  QTest::keyClick(w, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(alive.isNull() || !alive->isVisible());
  ui::set_windowless(true);
}

}  // namespace
}  // namespace qel::deliveries::testing
