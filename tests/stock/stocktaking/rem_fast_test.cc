// The quick count of one item: the RW or PW for the difference, what it
// writes to the card, the turnover and the register, and the window.
#include <gmock/gmock.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/window_objects.h"
#include "platform/ui/windowless.h"
#include "stock/stocktaking/rem_fast.h"
#include "trade/trade_fixture.h"

namespace qel::stock::testing {
namespace {

// Drives QuickCount the way a clerk would: pole_ref() loads a card, set_target() takes the counted
// stock and settles the kind and quantity of the document, and bt_save() asks for confirmation and
// posts it. The answer has to be queued before bt_save() is called. Results are read back from MG,
// OBR and REJ, so the position of those tables matters to the checks. The last two tests go
// through the registered "rem_fast" function instead, one with a real Qt window and one
// windowless.
class RemFastTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    ui::set_windowless(true);
    cx_.vars->set("has_user", Value("JAN"));
    cx_.vars->set("has_status", Value("R"));
    register_rem_fast(cx_.registry());
    goods(7, {{"kod_prod", Value("AB-7")}, {"nazwa", Value("Filtr")}});
  }
  // cenaz is 9 on the card, while stan_wz / stan gives 50 / 5 = 10 in the usual call. The two
  // differ, so a posting that took its cost from the wrong field would fail the checks for 10.
  void stock(double stan, double stan_wz, double stan_dp, double ind = 7) {
    card(ind, {{"stan", Value(stan, 3)},
               {"stan_wz", Value(stan_wz, 2)},
               {"stan_dp", Value(stan_dp, 3)},
               {"cenaz", Value(9.0, 2)},
               {"cenas", Value(15.0, 2)}});
  }
  std::string last_register_text(const char* field) {
    // This leaves REJ on its last record, so direct reads of REJ after a call see the same entry.
    s().go_bottom("REJ");
    return trade::txt(s(), "REJ", field);
  }
};

TEST_F(RemFastTest, TheDifferenceBecomesOneDocumentOnCardTurnoverAndRegister) {
  struct Case {
    double stan, stan_wz, stan_dp, target;
    const char* kind;
    double qty, stan_after, stan_dp_after;
  };
  // The first row goes from 5 to 3: an RW of 2, with 4 - 2 = 2 still available. In the second, 1 -
  // 2 would be -1 and is held at 0. The last raises -2 to 0, a PW of 2 at -20 / -2 = 10.
  const Case cases[] = {
      {5, 50, 4, 3, "RW", 2, 3, 2},  // an RW at the average cost 10
      {5, 50, 1, 3, "RW", 2, 3, 0},  // available stock not below 0
      {5, 50, 5, 8, "PW", 3, 8, 8},  // a PW at the cost shown
      {-2, -20, 0, 0, "PW", 2, 0, 2},
  };
  double ind = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stan) + " -> " + std::to_string(c.target));
    // Each case gets goods of its own, 11 to 14, so no case starts from stock another has changed.
    ++ind;
    goods(ind);
    stock(c.stan, c.stan_wz, c.stan_dp, ind);
    const size_t turnover = count("OBR");
    QuickCount w(cx_);
    w.pole_ref(ind);
    EXPECT_DOUBLE_EQ(w.cena_zak, 10);
    EXPECT_FALSE(w.can_issue());  // just opened: nothing to issue
    w.set_target(c.target);
    EXPECT_EQ(w.button_caption(), std::string("Wystaw ") + c.kind);
    dialogs_->answer(ui::Answer::Yes);
    ASSERT_TRUE(w.bt_save());
    EXPECT_EQ(dialogs_->last().title, "Na pewno?!");
    EXPECT_DOUBLE_EQ(mg(ind, "stan"), c.stan_after);
    EXPECT_DOUBLE_EQ(mg(ind, "stan_dp"), c.stan_dp_after);
    // The stock's value must move with its quantity at 10 a piece: an RW of 2 takes 20 from 50 and
    // leaves 30 for 3 pieces.
    EXPECT_NEAR(mg(ind, "stan_wz"), c.stan_after * 10, 1e-6);
    ASSERT_EQ(count("OBR"), turnover + 1);
    s().go_bottom("OBR");
    EXPECT_EQ(trade::txt(s(), "OBR", "rodzaj"), c.kind);
    EXPECT_DOUBLE_EQ(trade::num(s(), "OBR", "ilosc"), c.qty);
    EXPECT_DOUBLE_EQ(trade::num(s(), "OBR", "cenaz"), 10);
    EXPECT_DOUBLE_EQ(trade::num(s(), "OBR", "stan"), c.stan_after);
    EXPECT_DOUBLE_EQ(trade::num(s(), "OBR", "kontrahent"), 9999);
    // num_ewid ties the turnover line to its register entry. REJ has not been moved yet, so this
    // reads it where bt_save() left it.
    EXPECT_EQ(trade::num(s(), "OBR", "num_ewid"), trade::num(s(), "REJ", "num_ewid"));
    EXPECT_EQ(last_register_text("rodzaj"), c.kind);
    EXPECT_EQ(text::alltrim(last_register_text("dokument_k")), "SZYBKI REMANENT");
    EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_z"), c.qty * 10);
    EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_s"), c.qty * 15);
  }
}

TEST_F(RemFastTest, APwPostsWithTheCountsDateWithoutTheStockWindow) {
  const Date today = cx_.clock().today();
  const Date other = *Date::from_ymd(2020, 1, 2);
  // mm_data undeclared (the stock window never opened), then held by it.
  for (const bool declared : {false, true}) {
    SCOPED_TRACE(declared ? "mm_data held by the stock window" : "no mm_data");
    // Released first, so the first pass really runs without the variable; the second declares it
    // with a date far from today's.
    cx_.vars->release("mm_data");
    if (declared) cx_.vars->declare("mm_data", Value(other));
    const double ind = declared ? 12 : 11;
    goods(ind);
    stock(5, 50, 5, ind);
    const int errors = cx_.errors().count();
    QuickCount w(cx_);
    w.pole_ref(ind);
    w.set_target(8);
    dialogs_->answer(ui::Answer::Yes);
    ASSERT_TRUE(w.bt_save());
    EXPECT_EQ(cx_.errors().count(), errors) << cx_.errors().last().message;
    ASSERT_TRUE(trade::seek_index(s(), "MG", ind));
    // A posting dated from mm_data would write 2 January 2020 here in the second pass. Afterwards
    // the variable must be as it was: absent, or still holding that date.
    EXPECT_EQ(trade::val(s(), "MG", "last_dost"), Value(today));
    EXPECT_EQ(cx_.vars->exists("mm_data"), declared);
    if (declared) {
      EXPECT_EQ(cx_.vars->get("mm_data"), Value(other));
    }
  }
}

TEST_F(RemFastTest, AWorkstationsLineTableAtItsEndStaysThere) {
  stock(5, 50, 5);
  // The quick count's own work line uses the alias DOK too, so a DOK that is already open must
  // survive it with its position unchanged.
  ASSERT_TRUE(s().create_cursor("DOK", {{"INDEKS", 'N', 8, 0}, {"CENAZ", 'N', 12, 2}}));
  s().append_blank("DOK");
  for (const bool at_end : {true, false}) {
    SCOPED_TRACE(at_end ? "at its end" : "on its line");
    s().go_top("DOK");
    // The table has one record, so one step from the top puts it past the end.
    if (at_end) s().skip(1, "DOK");
    const int errors = cx_.errors().count();
    QuickCount w(cx_);
    w.pole_ref(7);
    // Relative to the current stock because both passes share goods 7: 5 becomes 6, then 6 becomes
    // 7. A fixed target of 6 would leave the second pass nothing to issue.
    w.set_target(w.stan + 1);
    dialogs_->answer(ui::Answer::Yes);
    ASSERT_TRUE(w.bt_save());
    EXPECT_EQ(cx_.errors().count(), errors) << cx_.errors().last().message;
    EXPECT_EQ(s().eof("DOK"), at_end);
    if (!at_end) {
      EXPECT_EQ(s().recno("DOK"), 1u);
    }
  }
}

TEST_F(RemFastTest, TheNumberTakesTheWarehouseSeriesAndTheSuffix) {
  stock(5, 50, 5);
  for (const char* suffix : {"ABC", ""}) {
    cx_.vars->set("pex_cent_dop", Value(suffix));
    QuickCount w(cx_);
    w.pole_ref(7);
    w.set_target(w.stan - 1);
    dialogs_->answer(ui::Answer::Yes);
    ASSERT_TRUE(w.bt_save());
    const std::string doc = text::alltrim(last_register_text("dokument"));
    // The pattern must match the whole number, so with an empty suffix even a trailing slash would
    // fail.
    EXPECT_THAT(doc,
                ::testing::MatchesRegex("[0-9]{5}/24/_01" + std::string(*suffix ? "/ABC" : "")));
  }
}

TEST_F(RemFastTest, NoAnswerOrNothingToCountWritesNothing) {
  stock(5, 50, 5);
  goods(8, {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}});
  card(8, {{"stan", Value(4.0, 3)}});
  const size_t turnover = count("OBR");
  {
    // The block ends the window's life before the checks below, as DOK is expected to be gone only
    // then.
    QuickCount w(cx_);
    w.pole_ref(7);
    w.set_target(1.5);
    dialogs_->answer(ui::Answer::No);
    EXPECT_FALSE(w.bt_save());
    // The question states the difference, not the target: 5 - 1.5 = 3.50.
    EXPECT_THAT(dialogs_->last().text, ::testing::EndsWith("ilość sztuk:         3.50"));
    w.set_target(-1);
    // No answer is queued for this call: a negative count is turned down with a message, not put
    // to the clerk as a question.
    EXPECT_FALSE(w.bt_save());
    EXPECT_EQ(dialogs_->last().text, "Ilość nie może być ujemna...");
    w.pole_ref(8);  // a kit whose stock follows its parts
    EXPECT_FALSE(w.counted);
    w.pole_ref(9);  // no stock card
    EXPECT_FALSE(w.counted);
    // A target alone is not enough: while counted is false, bt_save() must still refuse.
    w.set_target(3);
    EXPECT_FALSE(w.bt_save());
  }
  EXPECT_EQ(count("OBR"), turnover);
  EXPECT_DOUBLE_EQ(mg(7, "stan"), 5);
  EXPECT_EQ(s().area_of("DOK"), 0);  // the work line goes with the window
}

TEST_F(RemFastTest, TheWindowTakesTheTypedCountWithACommaAndIssues) {
  stock(5, 50, 5);
  ui::set_windowless(false);
  struct Seen {
    // Starts as true, so the check for false also fails if the timer's code never ran.
    bool save_enabled_at_open = true;
    QString kind, caption, qty;
  } seen;
  // Queued before the window opens, since the call below returns only once the window has closed;
  // the window's own event loop runs this. Values are copied into seen while the widgets still
  // exist.
  QTimer::singleShot(0, [&] {
    QWidget* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->objectName() == "rem_fast" && t->isVisible()) w = t;
    ASSERT_NE(w, nullptr);
    auto* save = w->findChild<QPushButton*>("bt_save");
    seen.save_enabled_at_open = save->isEnabled();
    auto* edit = w->findChild<QLineEdit*>("pole_stan_new");
    // Selecting the old figure makes the typed text replace it. "7,5" is read as 7.5, which
    // against a stock of 5 gives a PW of 2.500.
    edit->selectAll();
    QTest::keyClicks(edit, "7,5");
    seen.kind = w->findChild<QWidget*>("lab_rw")->property("text").toString();
    seen.caption = save->text();
    seen.qty = w->findChild<QLineEdit*>("pole_rw")->text();
    dialogs_->answer(ui::Answer::Yes);
    save->click();
  });
  std::vector<Value> args{Value(7.0, 0)};
  cx_.registry().find("rem_fast")->operator()(cx_, args);
  // The windowless setting outlives this call, so it is put back for the code that follows.
  ui::set_windowless(true);
  EXPECT_FALSE(seen.save_enabled_at_open);
  EXPECT_EQ(seen.kind, "PW");
  EXPECT_EQ(seen.caption, "Wystaw PW");
  EXPECT_EQ(seen.qty, "2.500");
  EXPECT_DOUBLE_EQ(mg(7, "stan"), 7.5);
}

TEST_F(RemFastTest, TheWindowNeedsTheRightRorD) {
  stock(5, 50, 5);
  std::vector<Value> args{Value(7.0, 0)};
  // AZM contains neither letter and must be refused with a message; D alone is enough. R is the
  // fixture's own status, under which the window test above opens the window.
  for (const char* status : {"AZM", "D"}) {
    SCOPED_TRACE(status);
    // Emptied on each pass, so the check on shown() sees only this pass's messages.
    dialogs_->clear();
    cx_.vars->set("has_status", Value(status));
    const Value shown = cx_.registry().find("rem_fast")->operator()(cx_, args);
    const bool allowed = std::string(status) == "D";
    EXPECT_EQ(shown.logical(), allowed);
    EXPECT_EQ(dialogs_->shown().empty(), allowed);
  }
}

}  // namespace
}  // namespace qel::stock::testing
