/*
 * Checks the picking of open order and issue-note lines, first on OpenLinesPick alone and then
 * through PokZamWindow driven by keys. A test builds the cursor with rows() before it makes the
 * pick, acts by row number, and reads the result back from the subkonto marks and from the
 * variables glob_rej and new_cen. glob_rej carries the outcome: 0 at the start, an entry number
 * after a double click has chosen one, -1 once the rows are taken. A question that the pick will
 * ask needs its answer scripted beforehand.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "orders/notes_fixture.h"
#include "orders/open_lines_pick.h"
#include "orders/pok_zam_window.h"
#include "platform/ui/grid_view.h"

namespace qel::orders::testing {
namespace {

using ui::Answer;

struct Row {
  double indeks, num_ewid;
};

class OpenLinesPickTest : public NotesTest {
 protected:
  // ROBZ as a caller makes it: the source table's fields, tags by index,
  // entry number and date, the rows unmarked; glob_rej and new_cen declared.
  void rows(const char* source, const std::vector<Row>& rows) {
    // The source table must be open, since its own field list shapes the cursor. An ASSERT that
    // fails in here ends this helper only, not the test that called it.
    store::Structure fields = s().area(s().area_of(source))->table->fields();
    ASSERT_TRUE(s().create_cursor(kPicked, fields));
    for (const Row& r : rows) {
      // The blank row becomes the current one, so replace() fills it and recno() gives its number:
      // rekord is 1 in the first row, 2 in the second.
      ASSERT_TRUE(s().append_blank(kPicked));
      ASSERT_TRUE(
          s().replace(kPicked, {{"indeks", Value(r.indeks, 0)},
                                {"num_ewid", Value(r.num_ewid, 0)},
                                {"ilosc", Value(2.0, 3)},
                                {"cenar", Value(12.345, 4)},
                                {"data", Value(day(2024, 3, 5))},
                                {"godzina", Value("10:20")},
                                {"rekord", Value(static_cast<double>(s().recno(kPicked)), 0)}}));
    }
    store::WorkArea* wa = s().area(s().area_of(kPicked));
    s().index_on(*wa, "z1", "STR(indeks,8)");
    s().index_on(*wa, "z2", "STR(num_ewid,6)");
    s().index_on(*wa, "z3", "DTOS(data)");
    // No index leads from here on, so the rows stand as they were added and row n of a test is
    // record n.
    s().set_order(*wa, 0);
    trade::set_var(cx_, "glob_rej", Value(0));
    trade::set_var(cx_, "new_cen", Value("T"));
  }
  // The marks of every row, hidden by a filter or not, in record order.
  std::vector<int> marks() {
    // go() addresses records by number and so reaches those a filter hides. The pointer is left on
    // the last record, so a test that looks at the current row must do it before calling this.
    std::vector<int> out;
    for (uint32_t r = 1; r <= s().reccount(kPicked); ++r) {
      s().go(r, kPicked);
      out.push_back(static_cast<int>(trade::num(s(), kPicked, "subkonto")));
    }
    return out;
  }
  double glob_rej() { return trade::var_num(cx_, "glob_rej"); }
};

TEST_F(OpenLinesPickTest, MarksOfTwoOrdersUnderAFilterAreTakenAfterTheQuestion) {
  rows("ZMP_O", {{100, 1}, {101, 1}, {102, 2}, {103, 2}});
  OpenLinesPick p(cx_, "ZM", 10);
  p.toggle(1);
  p.toggle(3);
  p.toggle(4);
  p.toggle(4);  // a second Enter takes the mark off
  // Row 3 belongs to order 2, so the filter now hides rows 1 and 2. The mark on row 1 was set
  // earlier and has to outlive the filter.
  p.double_click(3);
  EXPECT_TRUE(p.filtered());
  EXPECT_EQ(glob_rej(), 2);
  dialogs_->answer(Answer::Yes);
  EXPECT_TRUE(p.take(false));
  EXPECT_EQ(dialogs_->shown().back().text, "Przenieść zaznaczone pozycje  do bieżącej faktury?");
  EXPECT_EQ(glob_rej(), -1);
  EXPECT_EQ(marks(), (std::vector<int>{1, 0, 1, 0}));
  EXPECT_EQ(trade::var_text(cx_, "new_cen"), "T");
}

TEST_F(OpenLinesPickTest, PlusMinusAndCancelActOnTheRowsTheFilterShows) {
  struct Case {
    const char* what;
    bool filter;
    std::vector<int> after_plus, after_cancel;
  } cases[] = {{"no filter", false, {1, 1, 1}, {0, 0, 0}},
               {"order 2 filtered", true, {0, 1, 1}, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rows("ZMP_O", {{100, 1}, {101, 2}, {102, 2}});
    OpenLinesPick p(cx_, "ZM", 10);
    if (c.filter) p.double_click(2);
    // With the filter on order 2, plus reaches rows 2 and 3 alone, hence 0, 1, 1. The 2 passed in
    // is the row that must be current afterwards.
    p.mark_all(true, 2);
    EXPECT_EQ(s().recno(kPicked), 2u) << "the current row stays";
    EXPECT_EQ(marks(), c.after_plus);
    p.cancel();
    EXPECT_EQ(marks(), c.after_cancel);
    EXPECT_NE(glob_rej(), -1) << "nothing to take";
    // The next case creates the cursor again under the same alias, so this one has to go first.
    s().close(s().area_of(kPicked));
  }
}

TEST_F(OpenLinesPickTest, ADeclinedQuestionLeavesNoFilterButTheEntryNumber) {
  rows("WYP", {{100, 1}, {101, 2}});
  OpenLinesPick p(cx_, "WZ", 10);
  p.toggle(1);
  p.double_click(2);
  dialogs_->answer(Answer::No);
  // No drops the filter but keeps the 2 in glob_rej, and new_cen turns to N, from the true passed
  // in, although nothing was taken.
  EXPECT_FALSE(p.take(true));
  EXPECT_FALSE(p.filtered());
  EXPECT_EQ(glob_rej(), 2);
  EXPECT_EQ(trade::var_text(cx_, "new_cen"), "N");
  p.double_click(1);  // only back to 0
  EXPECT_EQ(glob_rej(), 0);
  EXPECT_FALSE(p.filtered());
  // With glob_rej at 0 a click chooses again, here entry number 1 of row 1. While it still held 2,
  // the same click only cleared it.
  p.double_click(1);
  EXPECT_EQ(glob_rej(), 1);
  const size_t asked = dialogs_->shown().size();
  dialogs_->answer(Answer::Yes);
  EXPECT_TRUE(p.take(false));
  EXPECT_EQ(dialogs_->shown().size(), asked + 1) << "asked again";
  EXPECT_EQ(glob_rej(), -1);
}

TEST_F(OpenLinesPickTest, CaptionsStockMessagesAndTheNoteNumberOfALine) {
  stock(100, 10, 4, {}, {{"jedn_miary", Value("szt")}});
  goods(101, {{"nazwa", Value("Montaż")}, {"kod_prod", Value("M1")}, {"uzup", Value("U")}});
  note(5, {{100, 2, 2}}, "T", 1, 42);
  rows("WYP", {{100, 5}, {101, 5}});
  OpenLinesPick p(cx_, "WZ", 10);
  EXPECT_EQ(p.caption(), "Niezafakturowane wydania do klienta - [10]   Klient Sp. z o.o. Wrocław ");
  EXPECT_EQ(p.price_box_caption(), "użyj cen z wydania WZ (a nie bieżących)");
  // Entry number 5 leads to the note numbered 42, which is set to the right on five places.
  EXPECT_EQ(p.source_text(5, day(2024, 3, 5), "10:20", false), "   42/24/_01");
  EXPECT_EQ(p.source_text(5, day(2024, 3, 5), "10:20", true), "");
  p.show_stock(1);
  EXPECT_EQ(dialogs_->shown().back().text,
            "aktualny stan:  księgowy: 10.000  dyspozycyjny: 4.000 szt");
  EXPECT_EQ(dialogs_->shown().back().title, "Towar 100 - KP100  (100)");
  EXPECT_EQ(dialogs_->shown().back().timeout_ms, 4000);
  // Goods 101 has U in uzup, which gives the message for a service in place of stock figures.
  p.show_stock(2);
  EXPECT_EQ(dialogs_->shown().back().text, "to jest usługa - sprzedawaj do woli...");
  EXPECT_EQ(OpenLinesPick(cx_, "ZM", 10).price_box_caption(),
            "użyj cen z zamówienia (a nie bieżących)");
}

TEST_F(OpenLinesPickTest, TheWindowMarksByKeysAndTakesWithTheStoredPrices) {
  rows("ZMP_O", {{100, 1}, {101, 2}});
  PokZamWindow w(cx_, "ZM", 10);
  EXPECT_EQ(w.grid()->model()->columnCount(), 14);
  // The stored price is 12.345; the grid shows it with two decimals.
  EXPECT_EQ(w.grid()->model()->index(0, 6).data().toString().trimmed(), "12.35");
  ASSERT_TRUE(w.grid()->go_to_row(1));
  QTest::keyClick(w.grid(), Qt::Key_Return);
  EXPECT_EQ(marks(), (std::vector<int>{0, 1}));
  EXPECT_EQ(w.grid()->model()->index(1, 10).data().toString(), "tak");
  QTest::keyClick(w.grid(), Qt::Key_Plus, Qt::NoModifier);
  EXPECT_EQ(marks(), (std::vector<int>{1, 1}));
  QTest::keyClick(w.grid(), Qt::Key_Minus, Qt::NoModifier);
  EXPECT_EQ(marks(), (std::vector<int>{0, 0}));
  // Plus and minus left the grid on its second row, so Return marks record 2 once more.
  QTest::keyClick(w.grid(), Qt::Key_Return);
  QTest::keyClick(w.check("ch_ceny"), Qt::Key_Space);
  QTest::keyClick(w.button("bt_pobierz"), Qt::Key_Space);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(glob_rej(), -1);
  EXPECT_EQ(trade::var_text(cx_, "new_cen"), "N");
  EXPECT_EQ(marks(), (std::vector<int>{0, 1}));
  // In the issue-note mode there is no comment column.
  s().close(s().area_of(kPicked));
  rows("WYP", {{100, 1}});
  PokZamWindow wz(cx_, "WZ", 10);
  EXPECT_EQ(wz.grid()->model()->columnCount(), 13);
  // rows() has put new_cen back to T after the N of the first window, so the last check can tell
  // that a ticked box writes nothing unless the rows are taken.
  QTest::keyClick(wz.check("ch_ceny"), Qt::Key_Space);
  QTest::keyClick(wz.button("bt_rez"), Qt::Key_Space);
  EXPECT_EQ(wz.result(), QDialog::Rejected);
  EXPECT_EQ(trade::var_text(cx_, "new_cen"), "T") << "ticked and cancelled";
}

}  // namespace
}  // namespace qel::orders::testing
