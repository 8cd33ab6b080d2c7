// The month closing over the stock cards of warehouse 1, driven by the test
// clock: the dates and year it takes, the history and counters, the write-off
// of zero-stock cards as one ZC document, the saved active month.
#include <gmock/gmock.h>

#include "archive/archive_fixture.h"
#include "archive/exports/month_closing.h"
#include "data/files.h"
#include "platform/vars/var_store.h"

namespace qel::archive::testing {
namespace {

using exports::close_month;
using exports::closing_dates;
using exports::ClosingResult;

Date ymd(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

TEST(ClosingDates, FollowTodayAndTheActiveMonth) {
  struct {
    int m;
    Date today;
    int active_m, active_y;
    Date closing;
    int year;
  } cases[] = {
      {1, ymd(2027, 1, 5), 12, 2026, ymd(2026, 12, 31), 2027},    // December closed in January
      {1, ymd(2026, 12, 30), 12, 2026, ymd(2026, 12, 31), 2027},  // at the month's own end
      {1, ymd(2027, 2, 3), 12, 2026, ymd(2026, 12, 31), 2027},
      {3, ymd(2024, 3, 2), 2, 2024, ymd(2024, 2, 29), 2024},  // leap February
      {3, ymd(2023, 3, 2), 2, 2023, ymd(2023, 2, 28), 2023},
      {12, ymd(2027, 1, 4), 11, 2026, ymd(2026, 11, 30), 2026},  // late: the active month
  };
  for (const auto& c : cases) {
    const auto d = closing_dates(c.m, c.today, c.active_m, c.active_y);
    EXPECT_EQ(d.closing, c.closing) << c.m << " " << c.today.dtos();
    EXPECT_EQ(d.year, c.year) << c.m << " " << c.today.dtos();
  }
}

TEST(ClosingDates, CaptionsFollowTheMonth) {
  EXPECT_EQ(exports::start_caption(1), "Start procedury zakończenia roku");
  EXPECT_EQ(exports::start_caption(7), "Start procedury zakończenia miesiąca");
}

class MonthClosingTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    if (HasFatalFailure()) return;
    cx_.vars->set("has_user", Value("ANNA"));
    cx_.vars->set("mag_akt", Value(1));
  }
  void at(int y, int m, int d, int active_m, int active_y) {
    clock_->set(DateTime(ymd(y, m, d), 10 * 3600000));
    cx_.vars->set("mmm_miesiac", Value(active_m));
    cx_.vars->set("mmm_rok", Value(active_y));
    cx_.vars->save(data::data_file(cx_, "MAG_01\\MIESIAC.MEM"),
                   vars::Selection::list({"mmm_miesiac", "mmm_rok"}));
  }
  std::vector<uint32_t> zc_entries() {
    std::vector<uint32_t> out;
    s().scan(*s().area("REJ"), [&] {
      if (trade::txt(s(), "REJ", "rodzaj") == "ZC") out.push_back(s().recno("REJ"));
      return true;
    });
    return out;
  }
  int obr_lines(const char* kind) {
    int n = 0;
    s().scan(*s().area("OBR"), [&] {
      n += trade::txt(s(), "OBR", "rodzaj") == kind;
      return true;
    });
    return n;
  }
};

TEST_F(MonthClosingTest, DecemberClosedInJanuaryClearsTheYearAndDatesTheWriteOffInDecember) {
  at(2027, 1, 5, 12, 2026);
  card(1, {{"stan", Value(0.0, 3)},
           {"stan_wz", Value(-12.5, 4)},
           {"spm", Value(4.0, 3)},
           {"rom", Value(1.0, 3)},
           {"prm", Value(2.0, 3)},
           {"spm_wz", Value(40.0, 3)},
           {"rom_wz", Value(10.0, 3)},
           {"spr", Value(50.0, 3)},
           {"roznice_r", Value(3.0, 4)},
           {"roz_i_1", Value(7.0, 3)},
           {"roz_i_8", Value(8.0, 3)},
           {"roz_i_9", Value(9.0, 3)}});
  card(2, {{"stan", Value(3.0, 3)},
           {"stan_wz", Value(30.0, 4)},
           {"roznice_m", Value(1.5, 4)},
           {"spr", Value(5.0, 3)}});
  const ClosingResult r = close_month(cx_, 1);
  ASSERT_TRUE(r.done);
  // The written-off card: history shifted, counters cleared, value gone.
  EXPECT_EQ(mg(1, "roz_i_9"), 8);
  EXPECT_EQ(mg(1, "roz_i_2"), 7);
  EXPECT_EQ(mg(1, "roz_i_1"), 5);
  EXPECT_EQ(mg(1, "zak_i_1"), 2);
  EXPECT_EQ(mg(1, "roz_w_1"), 50);
  for (const char* f : {"spm", "rom", "prm", "spm_wz", "spr", "stan_wz", "roznice_r"})
    EXPECT_EQ(mg(1, f), 0) << f;
  // The card with stock keeps its value and differences; its start of month and year are set.
  EXPECT_EQ(mg(2, "stan_wz"), 30);
  EXPECT_EQ(mg(2, "roznice_m"), 1.5);
  EXPECT_EQ(mg(2, "spr"), 0);
  EXPECT_EQ(mg(2, "stan_pm"), 3);
  EXPECT_EQ(mg(2, "stan_pr_wz"), 30);
  // One ZC of 31 December, its number with the year of today.
  ASSERT_EQ(zc_entries().size(), 1u);
  s().go(zc_entries()[0], "REJ");
  EXPECT_EQ(trade::val(s(), "REJ", "data").date(), ymd(2026, 12, 31));
  EXPECT_EQ(trade::txt(s(), "REJ", "dokument").substr(5, 4), "/27/");
  EXPECT_EQ(text::alltrim(trade::txt(s(), "REJ", "dokument_k")), "ROZNICE-12");
  EXPECT_EQ(trade::num(s(), "REJ", "wart_z"), -12.5);
  EXPECT_EQ(text::alltrim(trade::txt(s(), "REJ", "user")), "ANNA");
  // The line of a negative value: quantity -1, cenar 12.5, cenaz -12.5.
  ASSERT_EQ(obr_lines("ZC"), 1);
  s().go_bottom("OBR");
  EXPECT_EQ(trade::num(s(), "OBR", "ilosc"), -1);
  EXPECT_EQ(trade::num(s(), "OBR", "cenar"), 12.5);
  EXPECT_EQ(trade::num(s(), "OBR", "cenaz"), -12.5);
  // The new active month, in memory and in the warehouse's file.
  EXPECT_EQ(var("mmm_miesiac"), 1);
  EXPECT_EQ(var("mmm_rok"), 2027);
  EXPECT_EQ(exports::saved_month(cx_, 1), (std::pair<int, int>{1, 2027}));
}

TEST_F(MonthClosingTest, ZeroStockCardsWhoseValuesCancelGiveNoDocumentYetTakeANumber) {
  struct Card {
    double wz, rm;
    bool service;
  };
  struct {
    const char* what;
    std::vector<Card> cards;  // zero-stock cards
    bool written;
    int lines;
    double cost;
  } cases[] = {
      {"+5 and -5", {{5, 0, false}, {-5, 0, false}}, false, 0, 0},
      {"nothing left on any card", {{0, 0, false}}, false, 0, 0},
      {"a service adds to the totals without a line", {{7, 0, true}, {2, 1, false}}, true, 1, 10},
  };
  int month = 3;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    at(2024, month, 2, month - 1, 2024);
    double ind = month * 10;
    for (const Card& k : c.cards) {
      goods(ind, {{"uzup", Value(k.service ? "U" : "")}});
      card(ind,
           {{"stan", Value(0.0, 3)}, {"stan_wz", Value(k.wz, 4)}, {"roznice_m", Value(k.rm, 4)}});
      ++ind;
    }
    const size_t before_entries = zc_entries().size();
    const int before_lines = obr_lines("ZC");
    const ClosingResult r = close_month(cx_, month);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(r.zc_written, c.written);
    EXPECT_EQ(zc_entries().size() - before_entries, c.written ? 1u : 0u);
    EXPECT_EQ(obr_lines("ZC") - before_lines, c.lines);
    EXPECT_EQ(r.cost, c.cost);
    EXPECT_GT(r.zc_number, 0);
    for (double i = month * 10; i < ind; ++i) EXPECT_EQ(mg(i, "stan_wz"), 0) << i;
    ++month;
  }
}

TEST_F(MonthClosingTest, EachClosingStepsTheCounterOnce) {
  at(2024, 3, 2, 2, 2024);
  card(1, {{"stan", Value(1.0, 3)}});
  const ClosingResult first = close_month(cx_, 3);
  ASSERT_TRUE(first.done);
  const ClosingResult second = close_month(cx_, 4);
  ASSERT_TRUE(second.done);
  EXPECT_EQ(second.zc_number, first.zc_number + 1);
  EXPECT_EQ(mg(1, "roz_i_1"), 0);  // the second closing's month had no turnover
}

TEST_F(MonthClosingTest, AMonthClosedElsewhereIsNotClosedAgain) {
  at(2024, 3, 2, 2, 2024);
  card(1, {{"stan", Value(0.0, 3)}, {"stan_wz", Value(4.0, 4)}, {"roz_i_1", Value(6.0, 3)}});
  // Another station has saved the next month since this one opened the warehouse.
  cx_.vars->set("mmm_miesiac", Value(3));
  cx_.vars->save(data::data_file(cx_, "MAG_01\\MIESIAC.MEM"),
                 vars::Selection::list({"mmm_miesiac", "mmm_rok"}));
  cx_.vars->set("mmm_miesiac", Value(2));
  const ClosingResult r = close_month(cx_, 3);
  EXPECT_FALSE(r.done);
  EXPECT_EQ(r.zc_number, 0);
  EXPECT_EQ(mg(1, "roz_i_1"), 6);
  EXPECT_EQ(mg(1, "stan_wz"), 4);
  EXPECT_TRUE(zc_entries().empty());
}

TEST_F(MonthClosingTest, TheStartAsksFirstAndChecksTheMonth) {
  at(2024, 3, 2, 2, 2024);
  card(1, {{"stan", Value(1.0, 3)}, {"spm", Value(2.0, 3)}});
  EXPECT_FALSE(exports::start_closing(cx_, 13).done);
  EXPECT_EQ(dialogs_->last().text, "Podaj lepszy, nowy miesiąc...");
  dialogs_->answer(ui::Answer::No);
  EXPECT_FALSE(exports::start_closing(cx_, 3).done);
  EXPECT_EQ(mg(1, "spm"), 2);
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_TRUE(exports::start_closing(cx_, 3).done);
  EXPECT_EQ(mg(1, "spm"), 0);
}

}  // namespace
}  // namespace qel::archive::testing
