// The reservation of a received delivery: proposals for the item itself and
// for the items it substitutes, offers, shortages, and what saving writes.
#include <gmock/gmock.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/core/registry.h"
#include "platform/interp/interpreter.h"
#include "platform/text/codepage.h"
#include "platform/ui/window_objects.h"
#include "platform/ui/windowless.h"

#include "stock/registration/check_rez.h"
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

// Item 8 names the code of item 7 in zamiennik, so an order for 8 can be met from a delivery of 7.
// Card 7 starts with 10 in stan_dp, and the tests read a saved reservation as the drop from that
// 10.
class CheckRezTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    // A fatal assertion in the base SetUp only leaves that function, so without this check the
    // records below would be added to a half-made fixture.
    if (HasFatalFailure()) return;
    goods(7, {{"kod_prod", Value("NEW-7")}, {"nazwa", Value("Nowy")}});
    goods(8, {{"kod_prod", Value("OLD-8")}, {"zamiennik", Value("NEW-7")}});
    card(7, {{"stan", Value(10.0)}, {"stan_dp", Value(10.0)}});
    take(1);
  }
  // A customer-order line with its header in ZAM_ARCO.
  void order_line(double ind, double qty, double customer, int order, const std::string& typ = "") {
    // The order number is also the day of March 2024, so it has to be 1 to 31: the result of
    // from_ymd is dereferenced unchecked. A higher number is thus a later order.
    const Date day = *Date::from_ymd(2024, 3, order);
    ASSERT_TRUE(s().append_blank("ZMP_O"));
    s().replace("ZMP_O", {{"indeks", Value(ind, 0)},
                          {"ilosc", Value(qty)},
                          {"kontrahent", Value(customer, 0)},
                          {"num_ewid", Value(order)},
                          {"data", Value(day)},
                          {"godzina", Value("10:00")},
                          {"typ_zam", Value(typ)}});
    ASSERT_TRUE(s().append_blank("ZMA_O"));
    // Line and header share num_ewid, customer, date and hour. The number, year, opis and zam_ktr
    // given here come back in the printed list as "zam.2/24/_01  REF2".
    s().replace("ZMA_O", {{"magazyn", Value(1)},
                          {"num_ewid", Value(order)},
                          {"zamowienie", Value(order)},
                          {"rok", Value(24)},
                          {"opis", Value("_01")},
                          {"zam_ktr", Value("REF" + std::to_string(order))},
                          {"kontrahent", Value(customer, 0)},
                          {"data", Value(day)},
                          {"godzina", Value("10:00")}});
  }
  // A field of row `rec` of a work cursor.
  double at(const char* alias, uint32_t rec, const char* field) {
    // Moves the cursor and leaves it on `rec`. The check is an EXPECT because an ASSERT returns
    // without a value and would not compile in a function that gives back a double.
    EXPECT_TRUE(s().go(rec, alias)) << alias << " " << rec;
    return trade::num(s(), alias, field);
  }
  std::string text_at(const char* alias, uint32_t rec, const char* field) {
    EXPECT_TRUE(s().go(rec, alias)) << alias << " " << rec;
    return text::rtrim(trade::txt(s(), alias, field));
  }
  // Takes the displayed text and not the stored number, so the window tests check the three
  // decimals as well.
  static QString cell(QAbstractItemView* g, int r, int c) {
    return g->model()->index(r, c).data().toString();
  }
  // The window opened for "PZ 1" as the clerk sees it, `at_keys` run on it
  // with its two grids once it is shown; the window is closed by `at_keys`.
  void on_window(
      const std::function<void(QWidget*, QAbstractItemView*, QAbstractItemView*)>& at_keys) {
    // The procedure is looked up by name below, so it has to be registered first.
    register_check_rez(cx_.registry());
    ui::set_windowless(false);
    // Queued before the call below, since that call holds control until the window is closed; the
    // timer fires while it waits. `at_keys` therefore has to close the window itself. Capturing by
    // reference is sound because the handler runs before this function returns.
    QTimer::singleShot(0, [&] {
      QWidget* w = nullptr;
      // Picked by name and visibility, as the application may hold other top-level widgets, hidden
      // ones among them.
      for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == "check_rez" && t->isVisible()) w = t;
      ASSERT_NE(w, nullptr);
      at_keys(w, w->findChild<QAbstractItemView*>("Grid1"),
              w->findChild<QAbstractItemView*>("Grid2"));
    });
    std::vector<Value> args{Value("PZ 1")};
    (*cx_.registry().find("check_rez"))(cx_, args);
    // Put back so that later tests in the same process do not open real windows.
    ui::set_windowless(true);
  }
  // Each call appends one more document line, also for an item already delivered; the tests use
  // that to split an item over two lines. Status "U" is given for a service.
  void delivered(double ind, const std::string& code, double qty, const std::string& status = "") {
    ASSERT_TRUE(s().append_blank("DOK"));
    s().replace("DOK", {{"indeks", Value(ind, 0)},
                        {"kod_prod", Value(code)},
                        {"ilosc", Value(qty)},
                        {"status", Value(status)}});
  }
};

// Both orders are offers. The one for item 7 itself yields no proposal; the one for 8, served by 7
// as its substitute, yields 4. Of the 5 delivered 1 stays free, so nothing is contested.
TEST_F(CheckRezTest, AnOfferIsSkippedForItselfAndProposedForASubstitute) {
  order_line(7, 3, 500, 1, "O");
  order_line(8, 4, 501, 2, "O");
  delivered(7, "NEW-7", 5);
  CheckRez r(cx_, "PZ 1");
  r.open();
  ASSERT_EQ(s().reccount("DZ"), 1u);
  EXPECT_EQ(at("DZ", 1, "indeks_z"), 8);
  EXPECT_EQ(at("DZ", 1, "dopisz"), 4);
  // On opening, dop_old equals the proposal; an edit later carries it along to the new quantity.
  EXPECT_EQ(at("DZ", 1, "dop_old"), 4);
  ASSERT_EQ(s().reccount("DK"), 1u);
  EXPECT_EQ(text_at("DK", 1, "zmk"), "T");
  EXPECT_EQ(at("DK", 1, "zam"), 4);
  EXPECT_EQ(at("DK", 1, "pozostaje"), 1);
  EXPECT_FALSE(r.vud_ok());
  EXPECT_EQ(r.info(), "Nie było żadnych, kontrowersyjnych rezerwacji - można rejestrować");
}

// The order for 4 of item 8 is met with item 7: row 1 drops to 0 and an appended row 2 orders 7
// with 4 reserved, its remark naming the old code. The card of 7 goes from 10 to 6.
TEST_F(CheckRezTest, SavingASubstituteLineMovesItsQuantityToANewLine) {
  order_line(8, 4, 501, 2);
  delivered(7, "NEW-7", 5);
  CheckRez r(cx_, "PZ 1");
  r.open();
  ASSERT_TRUE(r.save());
  ASSERT_EQ(s().reccount("ZMP_O"), 2u);
  s().go(1, "ZMP_O");
  EXPECT_DOUBLE_EQ(trade::num(s(), "ZMP_O", "ilosc"), 0);
  s().go(2, "ZMP_O");
  EXPECT_TRUE(trade::txt(s(), "ZMP_O", "komentarz").starts_with("zamienność: OLD-8"));
  EXPECT_DOUBLE_EQ(trade::num(s(), "ZMP_O", "rezerwacja"), 4);
  EXPECT_DOUBLE_EQ(trade::num(s(), "ZMP_O", "indeks"), 7);
  EXPECT_DOUBLE_EQ(mg(7, "stan_dp"), 6);
  // The list: the reservation with its order and the delivery's remainder is not listed apart.
  EXPECT_EQ(count("RZ_TMP"), 1u);
  s().go_top("RZ_TMP");
  // The text takes 25 characters, so comparing 30 also checks that blanks follow it.
  EXPECT_EQ(trade::txt(s(), "RZ_TMP", "opis").substr(0, 30), "zam.2/24/_01  REF2  (501)     ");
}

// The lines deliver 2 + 3 = 5 against orders for 3 + 4 = 7. The first order gets its full 3, the
// second the 2 that are left, so 2 are lacking and nothing remains. A shortage is what makes the
// delivery controversial.
TEST_F(CheckRezTest, ShortageGoesToTheLinesReachedFirst) {
  order_line(7, 3, 500, 1);
  order_line(7, 4, 500, 2);
  delivered(7, "NEW-7", 2);
  delivered(7, "NEW-7", 3);
  CheckRez r(cx_, "PZ 1");
  r.open();
  ASSERT_EQ(s().reccount("DZ"), 2u);
  EXPECT_EQ(at("DZ", 1, "dopisz"), 3);
  EXPECT_EQ(at("DZ", 2, "dopisz"), 2);
  ASSERT_EQ(s().reccount("DOK_T"), 1u) << "an item on two lines is one row";
  EXPECT_EQ(at("DOK_T", 1, "ilosc"), 5);
  EXPECT_EQ(at("DK", 1, "ilosc"), 5);
  EXPECT_EQ(at("DK", 1, "brakuje"), 2);
  EXPECT_EQ(at("DK", 1, "pozostaje"), 0);
  EXPECT_TRUE(r.controversial());
}

// An edit beyond the delivery is taken into the row and shown as a negative remainder, 5 - 6 = -1;
// it is save() that refuses it. The line's own remark judges the quantity against the order, so 6
// of 6 passes and -1 does not.
TEST_F(CheckRezTest, AProposalBeyondTheDeliveryIsRefusedAndWritesNothing) {
  order_line(7, 6, 500, 1);
  delivered(7, "NEW-7", 5);
  CheckRez r(cx_, "PZ 1");
  r.open();
  // edit() is given no row, so DZ is placed on the wanted line before each call.
  s().go_top("DZ");
  r.edit(false, 6);
  EXPECT_EQ(at("DK", 1, "pozostaje"), -1);
  EXPECT_EQ(at("DK", 1, "zam"), 6);
  EXPECT_EQ(at("DZ", 1, "dop_old"), 6);
  EXPECT_EQ(text_at("DZ", 1, "uwagi"), "") << "6 of 6 ordered is no fault of the line";
  s().go_top("DZ");
  r.edit(false, -1);
  EXPECT_EQ(text_at("DZ", 1, "uwagi"), "błąd");
  s().go_top("DZ");
  // Replaces the -1 before saving, so what stops the save is the excess over the delivery and not
  // the negative quantity.
  r.edit(false, 6);
  EXPECT_FALSE(r.save());
  EXPECT_THAT(shown_texts(),
              ::testing::Contains(
                  "Znalazłem niekonsekwentne propozycje na liście propozycji nowych rezerwacji... "
                  "Indeks: 7"));
  // The refusal comes before any write: the card still has its 10 and the order line its zero
  // reservation.
  EXPECT_DOUBLE_EQ(mg(7, "stan_dp"), 10);
  EXPECT_EQ(column("ZMP_O", "rezerwacja"), (std::vector<Value>{Value(0.0, 3)}));
  EXPECT_EQ(count("RZ_TMP"), 1u);  // the list is made all the same
}

// With no orders there is nothing to propose, yet save() succeeds and makes the list: 2 + 3 = 5
// for item 7 on one row, and the service on a row of its own.
TEST_F(CheckRezTest, AnUnreservedItemIsListedOnceWithItsLinesSum) {
  delivered(7, "NEW-7", 2);
  delivered(7, "NEW-7", 3);
  delivered(9, "USL", 1, "U");
  CheckRez r(cx_, "PZ 1");
  r.open();
  ASSERT_TRUE(r.save());
  EXPECT_EQ(column("RZ_TMP", "ilosc"), (std::vector<Value>{Value(5.0, 2), Value(1.0, 2)}));
}

// Item 7 has 5 for an order of 3, item 9 only 2 for an order of 8, so 9 alone is contested. That
// lets the row filter on DZ and the controversial filter on DK be told apart.
TEST_F(CheckRezTest, TheProposalsFollowTheDeliveryRowAndTheControversialFilter) {
  goods(9, {{"kod_prod", Value("OTH-9")}});
  card(9, {{"stan", Value(10.0)}, {"stan_dp", Value(10.0)}});
  order_line(7, 3, 500, 1);
  order_line(9, 8, 501, 2);
  delivered(7, "NEW-7", 5);
  delivered(9, "OTH-9", 2);
  CheckRez r(cx_, "PZ 1");
  r.open();
  EXPECT_TRUE(r.controversial()) << "9 lacks 6";
  EXPECT_EQ(count("DZ"), 1u) << "the first item's proposals only";
  // Switches DZ from the proposals of 7 to those of 9; the count stays 1, so the index read below
  // is what shows the change.
  r.filtr(9);
  ASSERT_EQ(count("DZ"), 1u);
  s().go_top("DZ");
  EXPECT_EQ(trade::num(s(), "DZ", "indeks"), 9);
  // The toggle returns its new state: true leaves only the contested rows in DK, false brings both
  // back.
  EXPECT_TRUE(r.toggle_controversial());
  EXPECT_EQ(count("DK"), 1u);
  s().go_top("DK");
  EXPECT_EQ(trade::num(s(), "DK", "indeks"), 9);
  EXPECT_FALSE(r.toggle_controversial());
  EXPECT_EQ(count("DK"), 2u);
  ASSERT_TRUE(r.save());
  EXPECT_EQ(column("ZMP_O", "rezerwacja"), (std::vector<Value>{Value(3.0, 3), Value(2.0, 3)}))
      << "saving sees every item's proposals, whatever the filter";
}

// The same work driven by script statements: the proposal of 3 out of 5 leaves 2, then 2.5 leaves
// 2.5. Command2 closes DK but keeps RZ_TMP open, which the last statement prints as .F. .T.
TEST_F(CheckRezTest, AScriptCreatesTheClassSeesTheCursorsAndSaves) {
  order_line(7, 3, 500, 1);
  delivered(7, "NEW-7", 5);
  register_check_rez(cx_.registry());
  ui::attach_objects(cx_);
  std::string out;
  interp::Interpreter in{cx_, [&](std::string_view t) { out += t; }};
  std::vector<int> errors;
  // Continue lets the script run on past an error, and the collected numbers are printed with the
  // output if the check below fails.
  cx_.errors().set_handler([&](const ErrorEvent& e) {
    errors.push_back(e.number);
    return ErrorAction::Continue;
  });
  for (const char* st :
       {"o = CREATEOBJECT('check_rez', 'PZ 00001/24/_01')", "? o.Caption",
        "? DK.zam, DK.pozostaje, DZ.dopisz", "o.dopisz(2, 2.5)",
        "? DK.zam, DK.pozostaje, DZ.dop_old", "o.Command2.Click()", "? USED('DK'), USED('RZ_TMP')"})
    in.run(st);
  // Ends the last printed line, which gives the expected text its final line break.
  in.end_line();
  // No event loop runs here, and Qt destroys an object given to deleteLater only when that event
  // is delivered, so it is delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors) << out;
  EXPECT_EQ(out,
            "Magazyn nr: 1  -  Rezerwacja dostawy\n"
            "3.000 2.000 3.000\n"
            "2.500 2.500 2.500\n"
            ".F. .T.\n");
  EXPECT_EQ(column("ZMP_O", "rezerwacja"), (std::vector<Value>{Value(2.5, 3)}));
  EXPECT_DOUBLE_EQ(mg(7, "stan_dp"), 7.5);
}

TEST_F(CheckRezTest, TheWindowShowsTheProposalAndSavesWhatWasTypedIntoIt) {
  order_line(7, 3, 500, 1);
  delivered(7, "NEW-7", 5);
  // Filled in while the window is open and checked after it has closed. The -1 makes the test fail
  // if the handler never ran.
  struct Seen {
    int delivery_rows = -1;
    QString proposed, left_before, left_after;
  } seen;
  on_window([&](QWidget* w, QAbstractItemView* grid1, QAbstractItemView* grid2) {
    seen.delivery_rows = grid1->model()->rowCount();
    // Column 8 of Grid2 is the proposed quantity, column 7 of Grid1 what remains of the delivery.
    seen.proposed = cell(grid2, 0, 8);
    seen.left_before = cell(grid1, 0, 7);
    // The clerk types into the row: the first key opens the cell.
    grid2->setFocus();
    // The key that opens the cell also counts as typed and replaces the old 3.000, so 2, comma and
    // 5 make 2.5.
    QTest::keyClick(grid2, Qt::Key_2, Qt::NoModifier);
    auto* editor = grid2->findChild<QLineEdit*>("Text1");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Comma, Qt::NoModifier);  // a comma is the decimal point
    QTest::keyClick(editor, Qt::Key_5, Qt::NoModifier);
    // Read before Return: the remainder follows the typing, 5 - 2.5 = 2.5, without waiting for the
    // cell to be left.
    seen.left_after = cell(grid1, 0, 7);
    QTest::keyClick(editor, Qt::Key_Return, Qt::NoModifier);
    w->findChild<QPushButton*>("Command2")->click();
  });
  EXPECT_EQ(seen.delivery_rows, 1);
  EXPECT_EQ(seen.proposed, "3.000");
  EXPECT_EQ(seen.left_before, "2.000");
  EXPECT_EQ(seen.left_after, "2.500");
  EXPECT_EQ(column("ZMP_O", "rezerwacja"), (std::vector<Value>{Value(2.5, 3)}));
  EXPECT_DOUBLE_EQ(mg(7, "stan_dp"), 7.5);
}

// Esc in the typed cell gives the edit up at the first press: the cell and
// the delivery's figures are back as they stood, the window stays open and
// saving writes the proposal.
TEST_F(CheckRezTest, EscGivesUpTheTypedCellAtTheFirstPress) {
  order_line(7, 3, 500, 1);
  delivered(7, "NEW-7", 5);
  // The flags start at the values that fail, so a handler that stops early cannot pass. Typing 1
  // shows 5 - 1 = 4 as remaining; Esc brings back 2.
  struct Seen {
    QString typed_left, cell, left;
    bool editing = true, open = false;
  } seen;
  on_window([&](QWidget* w, QAbstractItemView* grid1, QAbstractItemView* grid2) {
    grid2->setFocus();
    QTest::keyClick(grid2, Qt::Key_1, Qt::NoModifier);
    auto* editor = grid2->findChild<QLineEdit*>("Text1");
    ASSERT_NE(editor, nullptr);
    seen.typed_left = cell(grid1, 0, 7);
    QTest::keyClick(editor, Qt::Key_Escape, Qt::NoModifier);
    QApplication::processEvents();
    // Looked up afresh, because Esc may have destroyed the editor and the earlier pointer would
    // then dangle.
    editor = grid2->findChild<QLineEdit*>("Text1");
    seen.editing = editor && editor->isVisible();
    seen.cell = cell(grid2, 0, 8);
    seen.left = cell(grid1, 0, 7);
    seen.open = w->isVisible();
    w->findChild<QPushButton*>("Command2")->click();
  });
  EXPECT_EQ(seen.typed_left, "4.000");
  EXPECT_FALSE(seen.editing);
  EXPECT_EQ(seen.cell, "3.000");
  EXPECT_EQ(seen.left, "2.000");
  EXPECT_TRUE(seen.open);
  EXPECT_EQ(column("ZMP_O", "rezerwacja"), (std::vector<Value>{Value(3.0, 3)}));
}

// A cell opened and left untouched closes when the clerk clicks elsewhere,
// and the next key opens it again.
TEST_F(CheckRezTest, ACellLeftUntouchedClosesAndOpensAgain) {
  order_line(7, 3, 500, 1);
  delivered(7, "NEW-7", 5);
  struct Seen {
    bool closed = false, again = false;
  } seen;
  on_window([&](QWidget* w, QAbstractItemView* grid1, QAbstractItemView* grid2) {
    // Qt gives keyboard focus only within the active window, and the editor closes here by losing
    // focus.
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    grid2->setFocus();
    QTest::keyClick(grid2, Qt::Key_3, Qt::NoModifier);
    // A QPointer turns null when its widget is destroyed, so the closed check holds whether the
    // editor was deleted or just hidden.
    QPointer<QLineEdit> editor = grid2->findChild<QLineEdit*>("Text1");
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(grid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid1->visualRect(grid1->model()->index(0, 0)).center());
    QApplication::processEvents();
    seen.closed = !editor || !editor->isVisible();
    grid2->setFocus();
    QTest::keyClick(grid2, Qt::Key_2, Qt::NoModifier);
    QPointer<QLineEdit> next;
    // The first editor may still be among the children, so it is passed over; only another,
    // visible one counts as the cell opened again.
    for (auto* e : grid2->findChildren<QLineEdit*>("Text1"))
      if (e != editor && e->isVisible()) next = e;
    seen.again = next != nullptr;
    if (next) QTest::keyClick(next, Qt::Key_Escape, Qt::NoModifier);
    w->findChild<QPushButton*>("Command2")->click();
  });
  EXPECT_TRUE(seen.closed);
  EXPECT_TRUE(seen.again);
}

}  // namespace
}  // namespace qel::stock::testing
