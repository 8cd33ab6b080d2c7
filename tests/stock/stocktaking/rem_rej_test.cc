// The registration of a stocktaking's differences: the list and its values,
// the PW and RW it posts, the state it leaves, and the window's timer.
#include <gmock/gmock.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <array>
#include <filesystem>

#include "platform/core/registry.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/windowless.h"
#include "stock/stocktaking/rem_rej.h"
#include "stock/stocktaking/rem_rob.h"
#include "stocktaking_fixture.h"
#include "trade/trade_fixture.h"

namespace qel::stock::testing {
namespace {

class RemRejTest : public StocktakingTest {
 protected:
  // A card with its stock at cost 10 a piece and the count given.
  void counted(double ind, double stan, double remanent, double cenad = 0) {
    goods(ind, {{"kod_prod", Value("K-" + std::to_string(int(ind)))}});
    card(ind, {{"stan", Value(stan, 3)},
               {"stan_dp", Value(stan, 3)},
               {"stan_wz", Value(stan * 10.004, 2)},
               {"cenaz", Value(10.0, 4)},
               {"cenad", Value(cenad, 4)},
               {"remanent", Value(remanent, 3)}});
  }
  // The kinds of the register's entries after the first `from`.
  std::vector<std::string> kinds_after(size_t from) {
    std::vector<std::string> kinds;
    for (const Value& v : column("REJ", "rodzaj")) kinds.push_back(text::alltrim(v.text()));
    return std::vector<std::string>(kinds.begin() + static_cast<long>(from), kinds.end());
  }
  // The turnover line of an item.
  void turnover_of(double ind) {
    s().go_top("OBR");
    while (!s().eof("OBR") && trade::num(s(), "OBR", "indeks") != ind) s().skip(1, "OBR");
  }
};

TEST_F(RemRejTest, SurplusesMakeOnePwAndShortagesOneRw) {
  struct Case {
    std::vector<std::array<double, 3>> cards;  // stan, remanent, cenad
    double glob_rem;
    std::vector<std::string> kinds;
    double pw, rw;
  };
  const Case cases[] = {
      {{{5, 7, 12}}, 1, {"PW"}, 24, 0},  // at the last delivery price
      {{{5, 7, 0}}, 1, {"PW"}, 20, 0},   // else at the average cost
      {{{5, 3, 0}}, 1, {"RW"}, 0, 20},   // preview at the cost to 2 places
      {{{5, 7, 0}, {4, kNotCounted, 0}}, 0, {"PW", "RW"}, 20, 40},
      {{{4, kNotCounted, 0}}, 1, {}, 0, 0},  // uncounted as its stock
  };
  double ind = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(ind);
    // Each case on cards of its own; the earlier ones are already even.
    for (const auto& k : c.cards) counted(++ind, k[0], k[1], k[2]);
    cx_.vars->set("glob_rem", Value(c.glob_rem));
    const size_t entries = count("REJ");
    StocktakingRegistration r(cx_);
    ASSERT_TRUE(r.open());
    r.get_pwr();
    EXPECT_DOUBLE_EQ(r.pole_pw, c.pw);
    EXPECT_DOUBLE_EQ(r.pole_rw, c.rw);
    EXPECT_EQ(r.can_register(), !c.kinds.empty());
    if (c.kinds.empty()) {
      EXPECT_FALSE(r.bt_rej());
      continue;
    }
    dialogs_->answer(ui::Answer::Yes);
    ASSERT_TRUE(r.bt_rej());
    ASSERT_EQ(count("REJ"), entries + c.kinds.size());
    EXPECT_EQ(kinds_after(entries), c.kinds);
    if (c.kinds.size() == 2) {  // the RW's time stamp is a second of its own, after the PW's
      const std::vector<Value> stamps = column("REJ", "time_rej");
      const DateTime pw = stamps[entries].datetime(), rw = stamps[entries + 1].datetime();
      EXPECT_GT(rw.date().dtos() + std::to_string(100000 + rw.msecs() / 1000),
                pw.date().dtos() + std::to_string(100000 + pw.msecs() / 1000));
    }
    read_rem(cx_, 1);
    EXPECT_EQ(trade::var_text(cx_, "rem_status"), "REJ");
    cx_.vars->set("rem_status", Value("NEW"));
    save_rem(cx_, 1);
  }
}

TEST_F(RemRejTest, TheBookStockBecomesTheCountAtThePostingsCost) {
  counted(1, 5, 3);
  counted(2, 2, 6);
  StocktakingRegistration r(cx_);
  ASSERT_TRUE(r.open());
  r.get_pwr();
  EXPECT_DOUBLE_EQ(r.pole_rw, 20);  // 2 × 10.00
  clock_->set(*DateTime::from_parts(2025, 1, 3, 10, 0, 0));
  r.pole_data = *Date::from_ymd(2024, 12, 31);
  r.pole_ktr = 9999;
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_TRUE(r.bt_rej());
  EXPECT_DOUBLE_EQ(mg(1, "stan"), 3);
  EXPECT_DOUBLE_EQ(mg(2, "stan"), 6);
  EXPECT_DOUBLE_EQ(mg(1, "stan_dp"), 3);
  EXPECT_DOUBLE_EQ(mg(2, "stan_dp"), 6);
  s().go_bottom("REJ");
  EXPECT_THAT(text::alltrim(trade::txt(s(), "REJ", "dokument")),
              ::testing::MatchesRegex("[0-9]{5}/24/_01"));
  EXPECT_EQ(trade::val(s(), "REJ", "data").date(), *Date::from_ymd(2024, 12, 31));
  EXPECT_EQ(trade::val(s(), "REJ", "data_rej").date(), *Date::from_ymd(2025, 1, 3));
  EXPECT_EQ(text::alltrim(trade::txt(s(), "REJ", "uwagi")),
            "Remanent rozpoczęto dnia: 2024.03.01 zakończono dnia: 2025.01.03");
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_z"), 20.01);  // at 10.004
  turnover_of(1);
  EXPECT_EQ(text::alltrim(trade::txt(s(), "OBR", "rodzaj")), "RW");
  EXPECT_DOUBLE_EQ(trade::num(s(), "OBR", "cenaz"), 10.004);
  EXPECT_DOUBLE_EQ(trade::num(s(), "OBR", "vat"), -2);
  EXPECT_EQ(trade::val(s(), "OBR", "data").date(), *Date::from_ymd(2024, 12, 31));
  read_rem(cx_, 1);
  EXPECT_EQ(cx_.vars->get("rem_dataz").date(), *Date::from_ymd(2025, 1, 3));
}

// The RW's stamp is the first instant of the second after the PW's when the
// clock has not left the PW's second (the clock of the tests moves only
// when waited on), and the RW is let go only once the clock shows it.
TEST_F(RemRejTest, TheRwsStampIsASecondOfItsOwnAndNotAheadOfTheClock) {
  const DateTime at = *DateTime::from_parts(2025, 2, 3, 10, 0, 0);
  const struct {
    int pw_ms;  // the PW's stamp, from `at`
    int rw_ms;  // the RW's
  } cases[] = {{500, 1000}, {999, 1000}, {0, 1000}, {86399999 - 36000000, 86400000 - 36000000}};
  double ind = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pw_ms);
    counted(++ind, 5, 7);
    counted(++ind, 5, 3);
    StocktakingRegistration r(cx_);
    ASSERT_TRUE(r.open());
    r.get_pwr();
    clock_->set(at.plus_msecs(c.pw_ms));
    const size_t entries = count("REJ");
    dialogs_->answer(ui::Answer::Yes);
    ASSERT_TRUE(r.bt_rej());
    const std::vector<Value> stamps = column("REJ", "time_rej");
    ASSERT_EQ(stamps.size(), entries + 2);
    EXPECT_EQ(stamps[entries].datetime(), at.plus_msecs(c.pw_ms));
    const DateTime rw = stamps[entries + 1].datetime();
    EXPECT_EQ(rw, at.plus_msecs(c.rw_ms));
    EXPECT_GE(clock_->now(), rw);
    cx_.vars->set("rem_status", Value("NEW"));
    save_rem(cx_, 1);
  }
}

TEST_F(RemRejTest, TheWorkTableIsTheWindowsOwnAndGoesWithIt) {
  counted(1, 5, 3);
  std::filesystem::path file;
  {
    StocktakingRegistration r(cx_);
    ASSERT_TRUE(r.open());
    StocktakingRegistration other(cx_);
    EXPECT_FALSE(other.open());  // the alias is held
    file = s().area("DOK_R")->table->path();
    EXPECT_TRUE(std::filesystem::exists(file));
    dialogs_->answer(ui::Answer::No);
    r.get_pwr();
    EXPECT_FALSE(r.bt_rej());
  }
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_DOUBLE_EQ(mg(1, "stan"), 5);
  read_rem(cx_, 1);
  EXPECT_EQ(trade::var_text(cx_, "rem_status"), "NEW");
}

TEST_F(RemRejTest, TheWindowClosesItselfAfterTwoMinutes) {
  counted(1, 5, 3);
  register_rem_rej(cx_.registry());
  ui::set_windowless(false);
  struct Seen {
    int rows = -1;
    bool enabled = false;
    QString rw;
  } seen;
  QTimer::singleShot(0, [&] {
    QWidget* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->objectName() == "rem_rej" && t->isVisible()) w = t;
    ASSERT_NE(w, nullptr);
    seen.rows = w->findChild<QTableWidget*>("Grid1")->rowCount();
    seen.enabled = w->findChild<QPushButton*>("bt_rej")->isEnabled();
    seen.rw = w->findChild<QLineEdit*>("pole_rw")->text();
    clock_->advance(119000);
    EXPECT_TRUE(w->isVisible());
    clock_->advance(2000);
  });
  std::vector<Value> none;
  cx_.registry().find("rem_rej")->operator()(cx_, none);
  ui::set_windowless(true);
  EXPECT_EQ(seen.rows, 1);
  EXPECT_TRUE(seen.enabled);
  EXPECT_EQ(seen.rw, "20.00");
  EXPECT_DOUBLE_EQ(mg(1, "stan"), 5);
}

}  // namespace
}  // namespace qel::stock::testing
