// hist_kor: the opening walk (TRK, the opening figures by history, when the
// start from the beginning is offered), the recomputation from the
// beginning with its costs and from the year and month openings, show mode
// changing nothing, and the window offscreen with its gate (rights A, D, O,
// the question and the confirmation code). The test clock stands at
// 2024-03-05.
#include "catalogue/detail/stock_history.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "catalogue/detail/stock_history_window.h"
#include "catalogue/picker/picker_fixture.h"
#include "platform/ui/grid_view.h"

namespace qel::catalogue {
namespace {

// One OBR line to write. The last two members default to 0, so a row may stop after cenaz; a test
// that checks stored balances has to give stan itself.
struct Line {
  const char* date;  // YYYYMMDD
  const char* kind;
  double ilosc, cenaz, cenar = 0, stan = 0;
};

// The tests build a product with product(), open its history and recompute it. OBR and MG then
// hold what a save wrote and kHistoryLines what the recomputation shows, and the helpers read the
// two sides separately.
class StockHistoryTest : public testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    goods(5, {{"kod_prod", Value("AB-5")}, {"nazwa", Value("Pasek")}});
    goods(6);
  }
  // The product's card, its lines in OBR, and CN and MG standing on it.
  std::vector<uint32_t> product(const std::vector<Line>& lines, const trade::Fields& more = {},
                                double ind = 5) {
    card(ind, more);
    std::vector<uint32_t> out;
    for (const Line& l : lines) {
      // EXPECT and not ASSERT, because gtest's fatal assertions can't stand in a function that
      // returns a value.
      EXPECT_TRUE(s().append_blank("OBR"));
      s().replace("OBR", {{"indeks", Value(ind, 0)},
                          {"data", Value(*Date::from_dtos(l.date))},
                          {"rodzaj", Value(l.kind)},
                          {"ilosc", Value(l.ilosc)},
                          {"cenaz", Value(l.cenaz)},
                          {"cenar", Value(l.cenar)},
                          {"stan", Value(l.stan)}});
      // Taken while OBR still stands on the appended line; obr() finds the line again by this
      // number after a save.
      out.push_back(s().recno("OBR"));
    }
    // Another product's line between, which no walk may take.
    s().append_blank("OBR");
    s().replace("OBR", {{"indeks", Value(6)},
                        {"data", Value(*Date::from_dtos("20240301"))},
                        {"rodzaj", Value("PZ")},
                        {"ilosc", Value(100)}});
    // The seeks come last because open_stock_history is given no product number and relies on
    // where the tables stand.
    trade::seek_index(s(), "CN", ind);
    trade::seek_index(s(), "MG", ind);
    return out;
  }
  double obr(uint32_t rec, const char* field) {
    s().go(rec, "OBR");
    return trade::num(s(), "OBR", field);
  }
  // stan_new of the TRK rows in record order.
  std::vector<double> recomputed() {
    std::vector<double> out;
    // The area pointer is dereferenced unchecked, so the work table must be open: call this after
    // open_stock_history.
    store::WorkArea* wa = s().area(kHistoryLines);
    s().set_order(*wa, 2);
    // push_back returns nothing, so the comma operator supplies the true that the scan callback
    // hands back for each row.
    s().scan(*wa, [&] { return out.push_back(trade::num(s(), kHistoryLines, "stan_new")), true; });
    return out;
  }
  std::vector<std::string> statuses() {
    std::vector<std::string> out;
    for (const Value& v : column(kHistoryLines, "status")) out.push_back(v.text());
    return out;
  }
};

// The stored balances 9 and 99 and the card's figures are wrong on purpose, so a value that was
// really rewritten can be told from one left alone.
TEST_F(StockHistoryTest, FromTheBeginningRebuildsStockAndCosts) {
  const auto rec = product(
      {{"20240110", "PZ", 3, 1.00, 0, 9},
       {"20240115", "PZ", 3, 1.01, 0, 9},
       {"20240220", "FV", 2, 0.50, 2.50, 9},
       {"20240301", "RW", 1, 0.70, 0.70, 9},
       {"20240304", "ZC", 1, 0.03, 0.03, 99}},
      {{"stan", Value(7)}, {"stan_wz", Value(1)}, {"cenaz", Value(2)}, {"cenad", Value(2)}});
  StockHistory h;
  ASSERT_TRUE(open_stock_history(cx_, h));
  EXPECT_TRUE(h.beginning_allowed);
  EXPECT_EQ(statuses(), (std::vector<std::string>{"R", "R", "R", "M", "M"}));

  // Show mode changes nothing, whatever the start.
  for (HistoryStart start : {HistoryStart::Beginning, HistoryStart::Year, HistoryStart::Month})
    ASSERT_TRUE(recompute_history(cx_, h, start, false));
  // The loop ended with the month start, so the beginning runs once more to fill the column for
  // all five rows before it is read.
  ASSERT_TRUE(recompute_history(cx_, h, HistoryStart::Beginning, false));
  // 3, 3 + 3 = 6, 6 - 2 = 4, 4 - 1 = 3; the ZC line moves value but no quantity, so its row
  // repeats 3.
  EXPECT_EQ(recomputed(), (std::vector<double>{3, 6, 4, 3, 3}));
  EXPECT_EQ(h.stan_new, 3);
  EXPECT_EQ(mg(5, "stan"), 7);
  EXPECT_EQ(mg(5, "stan_wz"), 1);
  for (uint32_t r : rec) EXPECT_EQ(obr(r, "stan"), r == rec.back() ? 99 : 9);
  EXPECT_EQ(obr(rec[2], "cenaz"), 0.5);

  ASSERT_TRUE(recompute_history(cx_, h, HistoryStart::Beginning, true));
  EXPECT_EQ(mg(5, "stan"), 3);
  // Receipts bring 3.00 + 3.03 = 6.03 for 6 pieces, an average of 1.005. The sale takes 2.01 and
  // the issue 1.005, leaving 3.015, and the rounding takes 0.03: 2.985. Over 3 pieces that gives
  // the cenaz of 0.995 below.
  EXPECT_DOUBLE_EQ(mg(5, "stan_wz"), 2.985);
  EXPECT_DOUBLE_EQ(mg(5, "cenaz"), 0.995);
  EXPECT_DOUBLE_EQ(mg(5, "cenad"), 1.01) << "issues leave the last delivery price";
  // The ZC line keeps its stored 99: its recomputed balance is shown in the work table but not
  // written to OBR.
  const std::vector<double> after = {3, 6, 4, 3, 99};
  for (size_t i = 0; i < rec.size(); ++i) EXPECT_EQ(obr(rec[i], "stan"), after[i]) << i;
  EXPECT_DOUBLE_EQ(obr(rec[2], "cenaz"), 1.005);
  EXPECT_DOUBLE_EQ(obr(rec[2], "cenar"), 2.5) << "a sale keeps its price";
  EXPECT_DOUBLE_EQ(obr(rec[3], "cenaz"), 1.005);
  // An RW line has no selling price of its own, so cenar follows the cost, while the FV line above
  // keeps 2.50.
  EXPECT_DOUBLE_EQ(obr(rec[3], "cenar"), 1.005);
  EXPECT_DOUBLE_EQ(obr(rec[4], "cenaz"), 0.03);
}

// Signs matter here: the MM line carries a negative quantity and the ZC line a negative cost,
// which raises the value. If GW counted, its 5 pieces would show at once in a stock of 3.
TEST_F(StockHistoryTest, TheBeginningCostsOutgoingTransfersAndNegativeRoundings) {
  product({{"20240110", "PZ", 4, 2.00},
           {"20240111", "MM", -1, 2.00},
           {"20240112", "ZC", 1, -0.5},
           {"20240113", "GW", 5, 9.00}});
  StockHistory h;
  ASSERT_TRUE(open_stock_history(cx_, h));
  ASSERT_TRUE(recompute_history(cx_, h, HistoryStart::Beginning, true));
  EXPECT_EQ(mg(5, "stan"), 3) << "an outgoing transfer lowers the stock, GW nothing";
  EXPECT_DOUBLE_EQ(mg(5, "stan_wz"), 6.5) << "8 - 2 at the line's cost, + 0.5 of the rounding";
}

// The expected openings come from the stan stored in the lines, not from the card. A line before
// this year closes the year opening and one before this month the month opening; with no such line
// the oldest line's stan is used, as in the case giving 4 and 4.
TEST_F(StockHistoryTest, OpeningWalk) {
  // year_hist and month_hist are the openings by history, beginning tells whether the start from
  // the beginning is offered, and rows are the expected statuses, oldest line first: R for earlier
  // this year, M for this month.
  struct Case {
    const char* what;
    std::vector<Line> lines;
    bool beginning;
    double year_hist, month_hist;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {"no lines", {}, false, 0, 0, {}},
      {"oldest an issue",
       {{"20240210", "RW", 1, 0, 0, -1}, {"20240301", "PZ", 2, 0, 0, 1}},
       false,
       -1,
       -1,
       {"R", "M"}},
      {"oldest a rounding", {{"20240210", "ZC", 1, 0, 0, 0}}, false, 0, 0, {"R"}},
      {"first received this year",
       {{"20240210", "PZ", 4, 0, 0, 4}, {"20240302", "FV", 1, 0, 0, 3}},
       true,
       4,
       4,
       {"R", "M"}},
      {"last year closes both",
       {{"20231201", "PW", 5, 0, 0, 5},
        {"20240220", "PZ", 2, 0, 0, 7},
        {"20240301", "FV", 1, 0, 0, 6}},
       true,
       5,
       7,
       {"R", "M"}},
      {"only last year", {{"20231201", "MM", 5, 0, 0, 5}}, true, 5, 5, {}},
      {"next year ends at once",
       {{"20240301", "PZ", 2, 0, 0, 2}, {"20250101", "PZ", 1, 0, 0, 3}},
       true,
       3,
       3,
       {}},
  };
  double ind = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new number for each case, because the OBR lines of the earlier cases stay in the table and
    // would join the walk.
    goods(++ind);
    // The stored openings 1 and 2 differ from each other, so the checks below show which of them a
    // start took.
    product(c.lines, {{"stan_pr", Value(1)}, {"stan_pm", Value(2)}}, ind);
    StockHistory h;
    ASSERT_TRUE(open_stock_history(cx_, h));
    EXPECT_EQ(h.beginning_allowed, c.beginning);
    EXPECT_EQ(h.year_by_history, c.year_hist);
    EXPECT_EQ(h.month_by_history, c.month_hist);
    EXPECT_EQ(statuses(), c.rows);
    // With no rows to add, the result is the stored opening itself, even where the history gives
    // another, such as 5 or 3.
    if (c.rows.empty()) {
      ASSERT_TRUE(recompute_history(cx_, h, HistoryStart::Year, false));
      EXPECT_EQ(h.stan_new, 1) << "the stored year opening unchanged";
      ASSERT_TRUE(recompute_history(cx_, h, HistoryStart::Month, false));
      EXPECT_EQ(h.stan_new, 2);
    }
  }
}

// Neither start uses the balances in the lines: the year counts from stan_pr 10 and the month from
// stan_pm 20.
TEST_F(StockHistoryTest, FromTheYearAndMonthOpenings) {
  const auto rec = product({{"20240105", "PZ", 5, 1, 0, 0},
                            {"20240220", "FV", 2, 1, 0, 0},
                            {"20240301", "ZC", 1, 0.1, 0, 42},
                            {"20240302", "PZ", 4, 1, 0, 0},
                            {"20240303", "WD", 3, 1, 0, 0}},
                           {{"stan", Value(9)},
                            {"stan_wz", Value(18)},
                            {"cenaz", Value(1.5)},
                            {"cenad", Value(1.25)},
                            {"stan_pr", Value(10)},
                            {"stan_pm", Value(20)}});
  StockHistory h;
  ASSERT_TRUE(open_stock_history(cx_, h));
  // 18 of value over 9 pieces, taken from the card before anything is recomputed.
  EXPECT_EQ(h.avg_cost, 2);
  ASSERT_TRUE(recompute_history(cx_, h, HistoryStart::Year, false));
  // 10 + 5 = 15, 15 - 2 = 13, then 13 + 4 = 17. The 0 is the ZC row left unfilled, unlike the
  // start from the beginning, which gives that row a balance too.
  EXPECT_EQ(recomputed(), (std::vector<double>{15, 13, 0, 17, 17}))
      << "ZC skipped, WD counts nothing";
  EXPECT_EQ(mg(5, "stan"), 9);
  // The month start fills this month's rows alone, so without clearing, 15 and 13 from the year
  // run would still stand in the first two.
  clear_recomputed(cx_);
  ASSERT_TRUE(recompute_history(cx_, h, HistoryStart::Month, true));
  EXPECT_EQ(recomputed(), (std::vector<double>{0, 0, 0, 24, 24}));
  EXPECT_EQ(h.stan_new, 24);
  EXPECT_EQ(mg(5, "stan"), 24);
  // The quantity changes but the average cost holds: 24 pieces at 2. The two prices on the card
  // stay as they were, since costs are rebuilt from the beginning only.
  EXPECT_EQ(mg(5, "stan_wz"), 48);
  EXPECT_EQ(mg(5, "cenaz"), 1.5);
  EXPECT_EQ(mg(5, "cenad"), 1.25);
  EXPECT_EQ(obr(rec[3], "stan"), 24);
  EXPECT_EQ(obr(rec[2], "stan"), 42);
  EXPECT_EQ(obr(rec[1], "stan"), 0) << "the month start leaves February alone";
}

// January is the edge case: the previous month is 12 and the year goes back by one.
TEST(StockHistoryMonths, PreviousMonth) {
  EXPECT_EQ(history_months(3, 2024), "Jest: MARZEC 2024, poprzedni: LUTY 2024");
  EXPECT_EQ(history_months(1, 2024), "Jest: STYCZEŃ 2024, poprzedni: GRUDZIEŃ 2023");
}

class StockHistoryWindowTest : public StockHistoryTest {
 protected:
  void SetUp() override {
    StockHistoryTest::SetUp();
    rec_ = product(
        {{"20240220", "PZ", 3, 1, 0, 3}, {"20240301", "PZ", 2, 1, 0, 4}},
        {{"stan", Value(5)}, {"stan_wz", Value(5)}, {"stan_pr", Value(1)}, {"stan_pm", Value(3)}});
    // Stands in for the procedure that asks for the code: it keeps the expected code, the second
    // argument, and answers through glob_tak, true when typed_ matches. typed_ must be set before
    // the save.
    stand_in("tak_nie", [this](std::vector<Value>& a) {
      codes_.push_back(a.size() > 1 ? a[1].text() : "");
      cx_.vars->set("glob_tak", Value(typed_ == codes_.back()));
    });
  }
  std::vector<uint32_t> rec_;
  std::string typed_;
  std::vector<std::string> codes_;
};

// The steps build on one another: show without right O, then refusal at the question, refusal at
// the code, and last the save that closes the window.
TEST_F(StockHistoryWindowTest, ShowsThenSavesBehindTheGate) {
  cx_.vars->set("has_status", Value("AD"));
  StockHistoryWindow w(cx_);
  w.open_modal();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  EXPECT_EQ(w.windowTitle().toStdString(), "Weryfikacja historii towaru: Pasek AB-5 (5)");
  EXPECT_EQ(w.months().toStdString(), "Jest: MARZEC 2024, poprzedni: LUTY 2024");
  EXPECT_FALSE(w.button("bt_pokaz")->isEnabled());
  EXPECT_EQ(w.field("pole_pm_hist")->text(), "3.000");
  EXPECT_TRUE(w.field("pole_pm_hist")->styleSheet().isEmpty());
  EXPECT_EQ(w.field("pole_pr_hist")->text(), "3.000");
  // The history gives 3 and the card stores 1, so the box turns red; the month opening agrees at 3
  // and stays plain.
  EXPECT_NE(w.field("pole_pr_hist")->styleSheet().indexOf("red"), -1) << "stored 1";
  EXPECT_EQ(w.grid()->model()->rowCount(), 2);

  w.option(3)->click();
  EXPECT_TRUE(w.button("bt_pokaz")->isEnabled());
  EXPECT_FALSE(w.button("bt_zapisz")->isEnabled()) << "without right O";
  EXPECT_EQ(statuses(), (std::vector<std::string>{"M"}))
      << "the month start shows this month's rows";
  EXPECT_EQ(w.grid()->model()->index(0, 7).data().toString(), "M");
  w.button("bt_pokaz")->click();
  // 3 stored for the month + 2 received in March = 5, equal to the card's stock, so the box is not
  // marked.
  EXPECT_EQ(w.field("pole_stan_new")->text(), "5.000");
  EXPECT_TRUE(w.field("pole_stan_new")->styleSheet().isEmpty());

  cx_.vars->set("has_status", Value("ADO"));
  // Choosing a start reads the rights again, which is why the O added while the window is open
  // takes effect here.
  w.option(1)->click();
  EXPECT_EQ(statuses(), (std::vector<std::string>{"R", "M"}));
  EXPECT_TRUE(w.field("pole_stan_new")->text().isEmpty()) << "a new start clears the column";
  ASSERT_TRUE(w.button("bt_zapisz")->isEnabled());
  // The answer is queued before the click, as the question is asked while the click is being
  // handled.
  dialogs->answer(ui::Answer::No);
  w.button("bt_zapisz")->click();
  EXPECT_TRUE(codes_.empty()) << "No stops before the code";
  typed_ = "zle";
  dialogs->answer(ui::Answer::Yes);
  w.button("bt_zapisz")->click();
  ASSERT_EQ(codes_.size(), 1u);
  EXPECT_EQ(codes_[0], "znam tu drogi");
  EXPECT_TRUE(w.is_open());
  EXPECT_EQ(obr(rec_[1], "stan"), 4) << "a wrong code writes nothing";
  typed_ = "znam tu drogi";
  dialogs->answer(ui::Answer::Yes);
  w.button("bt_zapisz")->click();
  EXPECT_FALSE(w.is_open());
  EXPECT_EQ(obr(rec_[0], "stan"), 3);
  // From the beginning 3 + 2 = 5 replaces the stored 4.
  EXPECT_EQ(obr(rec_[1], "stan"), 5);
}

// line_kod_hist, when set, replaces the built-in code. The window is driven through its methods
// without being opened.
TEST_F(StockHistoryWindowTest, TheInstallationsCodeGuardsTheSave) {
  cx_.vars->set("has_status", Value("ADO"));
  cx_.vars->set("line_kod_hist", Value("inny kod"));
  typed_ = "inny kod";
  StockHistoryWindow w(cx_);
  w.wybierz(2);
  dialogs->answer(ui::Answer::Yes);
  w.zapisz();
  ASSERT_EQ(codes_.size(), 1u);
  EXPECT_EQ(codes_[0], "inny kod");
  EXPECT_EQ(mg(5, "stan"), 6) << "from the stored year opening: 1 + 3 + 2";
  EXPECT_EQ(obr(rec_[0], "stan"), 4);
  EXPECT_EQ(obr(rec_[1], "stan"), 6);
}

}  // namespace
}  // namespace qel::catalogue
