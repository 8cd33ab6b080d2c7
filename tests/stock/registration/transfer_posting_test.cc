// A transfer (MM.) is one posting over its two warehouses: killed at random
// moments in a process of its own, its source and target legs are both
// posted or neither, whichever station (of the source or of the target)
// starts next, and a transfer left unposted is posted once when registered
// again. What marks it registered (its header file, its workstation row)
// stands exactly when it is posted, even when the kill comes just after the
// commit. A target held by another station refuses the whole transfer, and
// two transfers the opposite ways at once both go through whole.
#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "data/open/open_tables.h"
#include "data/tables/open_table.h"
#include "stock/registration/stock_registration.h"
#include "stock/stock_fixture.h"
#include "trade/documents/header_sets.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting_kill.h"
#include "trade/register_trade.h"
#include "trade/station_context.h"

namespace qel::stock::testing {
namespace {

namespace fs = std::filesystem;
using trade::testing::each_record;
using trade::testing::records_by;
using trade::testing::tags_hold_every_record;

constexpr double kBase = 1000;  // stock of every goods in the source before the transfers
constexpr int kGoods = 10;

// One warehouse's books as a station opening it sees them.
struct Side {
  std::map<double, double> stock, turnover;  // per goods
  std::set<double> entries;                  // MM register entries
  std::map<double, size_t> lines;            // turnover lines per entry
  std::string tags;
};

// A station of warehouse 2 sending `lines` pieces of goods 1.. to warehouse 1
// through the registration alone, once `go` is there: 0 posted.
int reverse_transfer(const fs::path& folder, DateTime now, int lines, const fs::path& go,
                     int lock_wait_ms = store::Session::kLockWaitMs) {
  trade::testing::StationContext st(folder, now);
  st.cx.session->lock_wait_ms = lock_wait_ms;
  trade::register_trade(st.cx.registry());
  if (!data::open_all(st.cx) || !data::open_mag(st.cx, 2, false)) return 3;
  trade::init_mag(st.cx);
  st.cx.vars->set("has_user", Value("EWA"));
  store::Session& s = *st.cx.session;
  data::DbcRequest dok;
  dok.baza = "QEL";
  dok.a_plik = "DOKUMENT";
  dok.ali = "DOK";
  s.select(302);
  if (!data::open_dbc(st.cx, dok)) return 3;
  for (int i = 0; i < lines; ++i)
    if (!s.append_blank("DOK") || !s.replace("DOK", {{"indeks", Value(double(1 + i % kGoods), 0)},
                                                     {"ilosc", Value(1.0)},
                                                     {"cenaz", Value(10.0)},
                                                     {"vat", Value(23, 0)}}))
      return 3;
  StockDocument d;
  d.mg = 2;
  d.transfer_to = 1;
  d.kind = "MM.";
  d.dt = now.date();
  d.tm = now;
  d.ktr = 7;
  d.dok = "z powrotem";
  while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return StockRegistration(st.cx, d).post(2) ? 0 : 1;
}

class TransferPosting : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    category("MM", 7, "Przesunięcia");
    for (double ind = 1; ind <= kGoods; ++ind) {
      goods(ind);
      card(ind, {{"stan", Value(kBase)},
                 {"stan_dp", Value(kBase)},
                 {"stan_wz", Value(kBase * 10)},
                 {"cenaz", Value(10.0)}});
    }
    s().flush();
  }
  // A transfer of `lines` lines of one piece into warehouse 2, in preparation.
  void transfer(int lines) {
    start("MM.", 7);
    d().set("pole_dok", Value("przesunięcie"));
    d().set("pole_mag", Value(2.0));
    for (int i = 0; i < lines; ++i) {
      ASSERT_TRUE(s().append_blank("DOK"));
      ASSERT_TRUE(s().replace("DOK", {{"indeks", Value(double(1 + i % kGoods), 0)},
                                      {"ilosc", Value(1.0)},
                                      {"cenaz", Value(10.0)},
                                      {"waluta", Value("PLN")},
                                      {"vat", Value(23, 0)}}));
    }
    ASSERT_TRUE(d().station_row(1));
    s().replace("STN", {{"po_rej", Value("N")}});
  }
  // "Rejestracja" in a station of its own.
  int posting() {
    if (!trade::testing::reopen_shared_tables(s())) return 3;
    return post_here();
  }
  // "Rejestracja" (its question answered yes): 0 registered.
  int post_here() {
    d().stop = 0;
    dialogs_->answer(ui::Answer::Yes);
    d().bt_rej_dok();
    return cx_.vars->get("mm_rejestr").logical() ? 0 : 1;
  }
  // A station starting on warehouse `mg`: its messages.
  std::vector<std::string> station_start(int mg) {
    trade::testing::StationContext st(dir_.path(), cx_.clock().now());
    trade::register_trade(st.cx.registry());
    std::vector<std::string> shown;
    if (!data::open_mag(st.cx, mg, false)) shown.push_back("open_mag failed");
    for (const auto& m : st.dialogs->shown()) shown.push_back(m.text);
    return shown;
  }
  Side side(int mg) {
    trade::testing::StationContext st(dir_.path(), cx_.clock().now());
    trade::register_trade(st.cx.registry());
    Side b;
    EXPECT_TRUE(data::open_mag(st.cx, mg, false));
    store::Session& ss = *st.cx.session;
    each_record(ss, "MG",
                [&] { b.stock[trade::num(ss, "MG", "indeks")] = trade::num(ss, "MG", "stan"); });
    each_record(ss, "OBR", [&] {
      b.turnover[trade::num(ss, "OBR", "indeks")] += trade::num(ss, "OBR", "ilosc");
    });
    b.lines = records_by(ss, "OBR", "num_ewid");
    each_record(ss, "REJ", [&] {
      if (trade::txt(ss, "REJ", "rodzaj") == "MM")
        b.entries.insert(trade::num(ss, "REJ", "num_ewid"));
    });
    for (const char* a : {"MG", "OBR", "REJ"}) b.tags += tags_hold_every_record(ss, a);
    return b;
  }
  // What says the document registered: its header file and its workstation row.
  std::pair<bool, bool> marks() {
    trade::testing::StationContext st(dir_.path(), cx_.clock().now());
    fs::path file = d().header_path();
    file += ".MEM";
    st.cx.vars->restore(file, vars::Restore::Additive);
    const bool header = st.cx.vars->get("mm_rejestr").logical();
    EXPECT_TRUE(d().station_row(1));
    s().refresh_record("STN");
    return {header, trade::txt(s(), "STN", "po_rej") == "T"};
  }
  // Two transfers the opposite ways, from `a0` and `b0`: both posted whole.
  void expect_both_ways(const std::vector<trade::testing::ChildEnd>& ends, const Side& a0,
                        const Side& b0) {
    EXPECT_EQ(ends[0].status, 0) << "1 to 2 refused";
    EXPECT_EQ(ends[1].status, 0) << "2 to 1 refused";
    const Side a = side(1), b = side(2);
    EXPECT_EQ(a.entries.size(), a0.entries.size() + 2);
    EXPECT_EQ(b.entries.size(), b0.entries.size() + 2);
    for (double ind = 1; ind <= kGoods; ++ind) {
      const double ta = a.turnover.count(ind) ? a.turnover.at(ind) : 0;
      const double tb = b.turnover.count(ind) ? b.turnover.at(ind) : 0;
      EXPECT_DOUBLE_EQ(a.stock.at(ind), kBase + ta) << "goods " << ind;
      EXPECT_DOUBLE_EQ(ta + tb, 0) << "goods " << ind;
    }
    EXPECT_FALSE(fs::exists(journal(1)));
    EXPECT_FALSE(fs::exists(journal(2)));
  }
  fs::path journal(int mg) { return dir_.path() / ("MAG_0" + std::to_string(mg)) / "POSTING.JRN"; }
  // Both warehouses' books whole; true when `before` gained one transfer.
  bool expect_whole(const Side& a0, const Side& b0, int lines) {
    const Side a = side(1), b = side(2);
    const size_t more = a.entries.size() - a0.entries.size();
    EXPECT_EQ(more, b.entries.size() - b0.entries.size()) << "one leg posted without the other";
    EXPECT_LE(more, 1u) << "posted twice";
    for (const Side* w : {&a, &b}) {
      for (double ne : w->entries)
        EXPECT_EQ(w->lines.count(ne) ? w->lines.at(ne) : 0, size_t(lines)) << "entry " << ne;
      for (const auto& [ne, n] : w->lines)
        EXPECT_TRUE(w->entries.count(ne)) << "lines of no entry " << ne;
      EXPECT_EQ(w->tags, "");
    }
    for (double ind = 1; ind <= kGoods; ++ind) {
      const double ta = a.turnover.count(ind) ? a.turnover.at(ind) : 0;
      const double tb = b.turnover.count(ind) ? b.turnover.at(ind) : 0;
      EXPECT_DOUBLE_EQ(a.stock.at(ind), kBase + ta) << "goods " << ind;
      EXPECT_DOUBLE_EQ(b.stock.count(ind) ? b.stock.at(ind) : 0, tb) << "goods " << ind;
      EXPECT_DOUBLE_EQ(ta + tb, 0) << "goods " << ind << " lost or made by the transfer";
    }
    return more == 1;
  }
};

TEST_F(TransferPosting, ATransferKilledAtRandomMomentsIsPostedInBothWarehousesOrInNeither) {
  constexpr int kKills = 20, kLines = 60;
  auto post = [&] { return posting(); };
  transfer(kLines);
  const trade::testing::KillWindow window = trade::testing::kill_window(post, journal(1));
  std::mt19937 rnd(44);
  int whole = 0, none = 0, again = 0, found = 0;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE(k);
    transfer(kLines);
    const Side a0 = side(1), b0 = side(2);
    // Anywhere in the posting, some after it.
    std::uniform_int_distribution<int64_t> at(0, window.us * 3 / 2);
    trade::testing::kill_at(window, post, journal(1), at(rnd));
    found += fs::exists(journal(1));
    // The next station to start: the target's, or the source's.
    if (k % 2 == 0) {
      EXPECT_EQ(station_start(2), std::vector<std::string>{});
      // Killed after the source's journal and before its pointer beside the
      // target: nothing was changed yet, and the source's next station
      // finishes that journal.
      if (fs::exists(journal(1)) && !fs::exists(journal(2))) {
        EXPECT_EQ(station_start(1), std::vector<std::string>{});
      }
    } else {
      ASSERT_TRUE(trade::recover_postings(cx_));
    }
    EXPECT_FALSE(fs::exists(journal(1)));
    EXPECT_FALSE(fs::exists(journal(2)));
    const bool posted = expect_whole(a0, b0, kLines);
    EXPECT_EQ(marks(), std::make_pair(posted, posted));
    (posted ? whole : none)++;
    if (!posted) {
      // Registered again, as the clerk would: posted once, in both.
      const Side a1 = side(1), b1 = side(2);
      ASSERT_EQ(post_here(), 0) << last_text();
      EXPECT_TRUE(expect_whole(a1, b1, kLines));
      EXPECT_EQ(marks(), std::make_pair(true, true));
      ++again;
    }
    if (HasFailure()) break;
  }
  std::printf(
      "transfer of %d lines, %d kills: %d posted whole, %d not at all (%d journals found, %d "
      "registered again once)\n",
      kLines, kKills, whole, none, found, again);
}

TEST_F(TransferPosting, KilledJustAfterTheCommitTheTransferIsMarkedRegistered) {
  constexpr int kTrials = 3, kLines = 20;
  for (int k = 0; k < kTrials; ++k) {
    SCOPED_TRACE(k);
    transfer(kLines);
    const Side a0 = side(1), b0 = side(2);
    trade::testing::kill_after_commit([&] { return posting(); }, journal(1));
    EXPECT_EQ(station_start(1), std::vector<std::string>{});
    EXPECT_TRUE(expect_whole(a0, b0, kLines));
    EXPECT_EQ(marks(), std::make_pair(true, true));
    if (HasFailure()) break;
  }
}

TEST_F(TransferPosting, ATargetHeldByAnotherStationRefusesTheWholeTransfer) {
  transfer(5);
  const Side a0 = side(1), b0 = side(2);
  const fs::path held = dir_.path() / "held";
  std::thread holder([&] {
    trade::testing::run_child([&] {
      trade::testing::StationContext st(dir_.path(), cx_.clock().now());
      if (!data::open_mag(st.cx, 2, false) || !st.cx.session->flock("OBR")) return 3;
      std::ofstream(held) << "held";
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      return 0;
    });
  });
  while (!fs::exists(held)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  s().lock_wait_ms = 50;
  EXPECT_EQ(post_here(), 1);
  holder.join();
  s().lock_wait_ms = store::Session::kLockWaitMs;
  EXPECT_EQ(cx_.errors().last().number, 108);
  EXPECT_FALSE(expect_whole(a0, b0, 5));
  EXPECT_FALSE(cx_.vars->get("mm_rejestr").logical());
  EXPECT_FALSE(fs::exists(journal(1)));
  EXPECT_FALSE(fs::exists(journal(2)));
}

TEST_F(TransferPosting, TwoTransfersTheOppositeWaysAtOnceBothGoThrough) {
  constexpr int kTrials = 3, kLines = 60;
  for (int k = 0; k < kTrials; ++k) {
    SCOPED_TRACE(k);
    transfer(kLines);
    const Side a0 = side(1), b0 = side(2);
    const fs::path go = dir_.path() / "go";
    fs::remove(go);
    std::vector<trade::testing::ChildEnd> ends(2);
    std::thread there([&] {
      ends[0] = trade::testing::run_child([&] {
        if (!trade::testing::reopen_shared_tables(s())) return 3;
        while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return post_here();
      });
    });
    std::thread back([&] {
      ends[1] = trade::testing::run_child(
          [&] { return reverse_transfer(dir_.path(), cx_.clock().now(), kLines, go); });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::ofstream(go) << "go";
    there.join();
    back.join();
    expect_both_ways(ends, a0, b0);
    if (HasFailure()) break;
  }
}

// Two transfers the opposite ways lined up by a station holding both
// registers: each has taken the posting locks of its first warehouse but
// the register when that station lets go. Taken in one order (lowest
// warehouse first) one waits for the other; taken each from its own
// warehouse, each would hold what the other waits for until both give up.
TEST_F(TransferPosting, TwoTransfersTheOppositeWaysLinedUpOnTheirLocksBothGoThrough) {
  constexpr int kTrials = 3, kLines = 20;
  constexpr int kWaitMs = 1000;  // a posting waits 4 x this for a lock
  int posted = 0;
  for (int k = 0; k < kTrials; ++k) {
    SCOPED_TRACE(k);
    transfer(kLines);
    const Side a0 = side(1), b0 = side(2);
    const fs::path go = dir_.path() / "go", held = dir_.path() / "held";
    fs::remove(go);
    fs::remove(held);
    std::thread holder([&] {
      trade::testing::run_child([&] {
        trade::testing::StationContext st(dir_.path(), cx_.clock().now());
        if (!data::open_mag(st.cx, 1, false)) return 3;
        trade::OtherWarehouse other(st.cx, 2);
        if (!other.opened() || !st.cx.session->flock("REJ") ||
            !st.cx.session->flock(other.aliases().back()))
          return 3;
        std::ofstream(held) << "held";
        while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMs));
        return 0;
      });
    });
    while (!fs::exists(held)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::vector<trade::testing::ChildEnd> ends(2);
    std::thread there([&] {
      ends[0] = trade::testing::run_child([&] {
        if (!trade::testing::reopen_shared_tables(s())) return 3;
        s().lock_wait_ms = kWaitMs;
        while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return post_here();
      });
    });
    std::thread back([&] {
      ends[1] = trade::testing::run_child(
          [&] { return reverse_transfer(dir_.path(), cx_.clock().now(), kLines, go, kWaitMs); });
    });
    std::ofstream(go) << "go";
    holder.join();
    there.join();
    back.join();
    posted += (ends[0].status == 0) + (ends[1].status == 0);
    expect_both_ways(ends, a0, b0);
    if (HasFailure()) break;
  }
  std::printf("opposite transfers lined up on their locks: %d of %d posted\n", posted, 2 * kTrials);
}

}  // namespace
}  // namespace qel::stock::testing
