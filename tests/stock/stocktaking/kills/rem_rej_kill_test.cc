// The registration of a stocktaking killed at random moments in a process
// of its own: its PW and RW are each on the cards and in the turnover whole
// or not at all, and registering again posts only what is still different.
#include <random>
#include <set>

#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/windowless.h"
#include "stock/stocktaking/rem_rej.h"
#include "stock/stocktaking/rem_rob.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting_kill.h"
#include "trade/trade_fixture.h"

namespace qel::stock::testing {
namespace {

using trade::testing::each_record;
using trade::testing::records_by;
using trade::testing::tags_hold_every_record;

constexpr int kCards = 120;
constexpr double kBase = 1000;

class RemRejKills : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    ui::set_windowless(true);
    cx_.vars->set("has_status", Value("RD"));
    cx_.vars->set("has_user", Value("JAN"));
    cx_.vars->set("rem_data", Value(*Date::from_ymd(2024, 3, 1)));
    for (int ind = 1; ind <= kCards; ++ind) {
      goods(ind);
      card(ind, {{"stan", Value(kBase, 3)},
                 {"stan_dp", Value(kBase, 3)},
                 {"stan_wz", Value(kBase * 10, 2)},
                 {"cenaz", Value(10.0, 4)}});
    }
  }
  // A new count: half the cards one more than their stock, half one less.
  void count_again() {
    for (int ind = 1; ind <= kCards; ++ind) {
      ASSERT_TRUE(trade::seek_index(s(), "MG", ind));
      s().replace("MG", {{"remanent", Value(mg(ind, "stan") + (ind % 2 ? 1 : -1), 3)}});
    }
    cx_.vars->set("rem_status", Value("NEW"));
    save_rem(cx_, 1);
  }
};

TEST_F(RemRejKills, AStocktakingKilledAtRandomMomentsPostsEachDocumentWholeOrNotAtAll) {
  constexpr int kKills = 20;
  const std::filesystem::path journal = trade::testing::journal_of(s());
  trade::testing::KillWindow window;
  std::mt19937 rnd(53);
  int found = 0, states = 0;
  for (int k = 0; k <= kKills; ++k) {
    SCOPED_TRACE(k);
    read_rem(cx_, 1);
    if (k == 0 || trade::var_text(cx_, "rem_status") == "REJ") count_again();
    StocktakingRegistration r(cx_);
    ASSERT_TRUE(r.open());
    r.get_pwr();
    auto post = [&] {
      if (!trade::testing::reopen_shared_tables(s())) return 3;
      dialogs_->answer(ui::Answer::Yes);
      return r.bt_rej() ? 0 : 1;
    };
    if (k == 0) {  // the first is let end: how long a registration takes
      window = trade::testing::kill_window(post, journal);
    } else {
      // In the PW or in the RW, a few just after one.
      std::uniform_int_distribution<int64_t> at(0, window.us * 6 / 5);
      // The second document only when both are still to be posted.
      const int nth = r.surpluses != 0 && r.shortages != 0 ? 1 + k % 2 : 1;
      trade::testing::kill_at(window, post, journal, at(rnd), nth);
      found += std::filesystem::exists(journal);
      ASSERT_TRUE(trade::recover_postings(cx_));
    }
    std::map<double, std::string> kind;  // entry -> PW / RW
    each_record(s(), "REJ", [&] {
      kind[trade::num(s(), "REJ", "num_ewid")] = text::alltrim(trade::txt(s(), "REJ", "rodzaj"));
    });
    const auto lines = records_by(s(), "OBR", "num_ewid");
    for (const auto& [ne, kd] : kind)
      EXPECT_EQ(lines.count(ne) ? lines.at(ne) : 0, size_t(kCards / 2)) << kd << " " << ne;
    for (const auto& [ne, n] : lines) EXPECT_TRUE(kind.count(ne)) << "lines of no entry " << ne;
    std::map<double, double> moved;
    each_record(s(), "OBR", [&] {
      const double q = trade::num(s(), "OBR", "ilosc");
      moved[trade::num(s(), "OBR", "indeks")] +=
          text::alltrim(trade::txt(s(), "OBR", "rodzaj")) == "PW" ? q : -q;
    });
    for (int ind = 1; ind <= kCards; ++ind)
      EXPECT_DOUBLE_EQ(mg(ind, "stan"), kBase + moved[ind]) << "goods " << ind;
    for (const char* a : {"MG", "OBR", "REJ"}) EXPECT_EQ(tags_hold_every_record(s(), a), "");
    read_rem(cx_, 1);
    states += trade::var_text(cx_, "rem_status") == "REJ";
    if (HasFailure()) break;
  }
  std::printf("stocktaking of %d cards, %d kills: registered whole %d times (%d journals found)\n",
              kCards, kKills, states, found);
}

TEST_F(RemRejKills, TheWaitNoticesCloseWhenTheirWorkEnds) {
  count_again();
  StocktakingRegistration r(cx_);
  ASSERT_TRUE(r.open());
  r.get_pwr();
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_TRUE(r.bt_rej());
  std::set<std::string> closed;
  for (const ui::Shown& shown : dialogs_->shown()) {
    if (shown.kind != ui::Shown::Kind::Notice) continue;
    EXPECT_FALSE(shown.notice.is_open()) << shown.text;
    if (!shown.notice.is_open()) closed.insert(shown.text);
  }
  EXPECT_TRUE(closed.count("C Z E K A J . . . trwa pobieranie danych do rejestracji"));
  EXPECT_TRUE(closed.count("C Z E K A J . . . trwa rejestracja remanentu..."));
}

}  // namespace
}  // namespace qel::stock::testing
