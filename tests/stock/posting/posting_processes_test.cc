// Stock documents posted by processes of their own: two stations posting
// purchase receipts of one item at once, and receipts killed at random
// moments. Either way each document is on the cards, in the turnover and in
// the batches whole, or nowhere, and the document numbers run without a gap.
// A killed posting is undone at the next station's start.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <thread>

#include "data/open/open_tables.h"
#include "platform/text/format.h"
#include "stock/stock_fixture.h"
#include "trade/posting/new_record.h"
#include "trade/posting/numbering.h"
#include "trade/posting/posting_journal.h"
#include "trade/posting_kill.h"
#include "trade/register_trade.h"
#include "trade/station_context.h"

namespace qel::stock::testing {
namespace {

namespace fs = std::filesystem;
using trade::testing::each_record;
using trade::testing::records_by;
using trade::testing::run_child;
using trade::testing::tags_hold_every_record;

constexpr double kBase = 50;  // stock of every goods before the postings

class PostingProcesses : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    supplier(123);
    for (double ind = 1; ind <= 10; ++ind) {
      goods(ind);
      card(ind, {{"stan", Value(kBase)},
                 {"stan_dp", Value(kBase)},
                 {"stan_wz", Value(kBase * 10)},
                 {"cenaz", Value(10.0)}});
    }
    s().flush();
    first_number_ = counter();
  }
  // A journal a killed posting left before its commit (its last line the
  // commit mark otherwise): the next station undoes that posting. A kill
  // landing between the mark and the journal's removal leaves it posted.
  // Only whole lines count, as the recovery reads them: the zeros of the
  // journal's mapping after the mark are no line.
  static bool uncommitted(const fs::path& journal) {
    std::ifstream in(journal, std::ios::binary);
    if (!in) return false;
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = all.rfind('\n');
    if (end == std::string::npos) return true;
    size_t start = 0;
    if (const size_t nl = end == 0 ? std::string::npos : all.rfind('\n', end - 1);
        nl != std::string::npos)
      start = nl + 1;
    return all.compare(start, end - start, "C") != 0;
  }
  // The receipt counter of warehouse 1, as the file holds it.
  double counter() {
    uint32_t row = 0;
    s().scan(*s().area("NPR"), [&] {
      if (trade::num(s(), "NPR", "magazyn") == 1) row = s().recno("NPR");
      return row == 0;
    });
    if (row == 0) return 0;
    s().go(row, "NPR");
    s().refresh_record("NPR");
    return trade::num(s(), "NPR", "num_PZ");
  }
  // A purchase receipt of `lines` lines, `qty` each, of goods 1..`kinds` in
  // turn, accepted by "Rejestracja" (its summary panel shown).
  void receipt(int lines, double qty, int kinds) {
    start("PZ.", 123);
    d().set("pole_dok", Value("FV 1/24"));
    d().set("pole_datas", Value(cx_.clock().today()));
    d().set("pole_termin", Value(cx_.clock().today()));
    d().c("lab_forma").caption = "PRZELEW";
    for (int i = 0; i < lines; ++i) {
      ASSERT_TRUE(s().append_blank("DOK"));
      ASSERT_TRUE(s().replace("DOK", {{"indeks", Value(double(1 + i % kinds), 0)},
                                      {"ilosc", Value(qty)},
                                      {"cenar", Value(12.0)},
                                      {"cenaz", Value(12.0)},
                                      {"cenat", Value(12.0)},
                                      {"waluta", Value("PLN")},
                                      {"vat", Value(23, 0)}}));
    }
    d().bt_rej_dok();
    ASSERT_TRUE(d().vat_panel) << last_text();
  }
  // The child's work: "jest ok, rejestruj"; 0 posted, 1 refused.
  int post() {
    d().bt_rej2();
    return cx_.vars->get("mm_rejestr").logical() ? 0 : 1;
  }

  struct Books {
    std::map<double, double> stock, turnover;  // per goods
    std::map<double, size_t> lines, batches;   // per register entry
    std::set<double> entries;                  // PZ entries
    std::set<double> numbers;                  // the receipts' numbers
    double counter = 0;
    size_t headers = 0;
    std::string tags;
  };
  Books books() {
    Books b;
    each_record(s(), "MG",
                [&] { b.stock[trade::num(s(), "MG", "indeks")] = trade::num(s(), "MG", "stan"); });
    each_record(s(), "OBR", [&] {
      b.turnover[trade::num(s(), "OBR", "indeks")] += trade::num(s(), "OBR", "ilosc");
    });
    b.lines = records_by(s(), "OBR", "num_ewid");
    b.batches = records_by(s(), "DSP", "num_ewid");
    each_record(s(), "REJ", [&] {
      if (trade::txt(s(), "REJ", "rodzaj") == "PZ")
        b.entries.insert(trade::num(s(), "REJ", "num_ewid"));
    });
    b.headers =
        each_record(s(), "DOST", [&] { b.numbers.insert(trade::num(s(), "DOST", "faktura")); });
    b.counter = counter();
    for (const char* a : {"MG", "OBR", "REJ", "DSP", "DOST"})
      b.tags += tags_hold_every_record(s(), a);
    return b;
  }
  // Every goods' stock is its start plus its turnover; every entry has its
  // lines and batches whole; nothing without an entry.
  void expect_whole(const Books& b, size_t lines) {
    for (const auto& [ind, stan] : b.stock)
      EXPECT_DOUBLE_EQ(stan, kBase + (b.turnover.count(ind) ? b.turnover.at(ind) : 0))
          << "goods " << ind;
    for (double ne : b.entries) {
      EXPECT_EQ(b.lines.count(ne) ? b.lines.at(ne) : 0, lines) << "entry " << ne;
      EXPECT_EQ(b.batches.count(ne) ? b.batches.at(ne) : 0, lines) << "entry " << ne;
    }
    for (const auto& [ne, n] : b.lines)
      EXPECT_TRUE(b.entries.count(ne)) << "lines of no entry " << ne;
    for (const auto& [ne, n] : b.batches)
      EXPECT_TRUE(b.entries.count(ne)) << "batches of no entry " << ne;
    EXPECT_EQ(b.headers, b.entries.size());
    EXPECT_EQ(b.tags, "");
    // Numbers follow each other from the first; the counter at the last.
    EXPECT_EQ(b.numbers.size(), b.headers);
    double expected = first_number_;
    for (double n : b.numbers) EXPECT_EQ(n, ++expected) << "a gap before number " << n;
    EXPECT_EQ(b.counter, first_number_ + b.numbers.size());
  }
  // A killed receipt after the next station's start: no message, no
  // journal left, and the books as they were before it.
  void expect_undone(const Books& before, const fs::path& journal, size_t lines) {
    EXPECT_EQ(station_start(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(journal)) << "the station's start left the journal";
    const Books undone = books();
    expect_whole(undone, lines);
    EXPECT_EQ(undone.stock, before.stock);
    EXPECT_EQ(undone.turnover, before.turnover);
    EXPECT_EQ(undone.batches, before.batches);
    EXPECT_EQ(undone.entries, before.entries);
    EXPECT_EQ(undone.counter, before.counter);
  }
  // The posting as "jest ok, rejestruj" starts it, in a station of its own.
  int posting() {
    if (!trade::testing::reopen_shared_tables(s())) return 3;
    d().stop = 0;
    d().set_stamp(cx_.clock().now());
    d().pole_rej_mag(d().warehouse());
    return d().stop;
  }
  // Another station starting on warehouse 1: its messages.
  std::vector<std::string> station_start() {
    trade::testing::StationContext st(dir_.path(), cx_.clock().now());
    trade::register_trade(st.cx.registry());
    std::vector<std::string> shown;
    if (!data::open_mag(st.cx, 1, false)) shown.push_back("open_mag failed");
    for (const auto& m : st.dialogs->shown()) shown.push_back(m.text);
    return shown;
  }
  double first_number_ = 0;
};

TEST_F(PostingProcesses, TwoStationsPostingReceiptsOfOneItemKeepStockEqualToTurnover) {
  constexpr int kTrials = 4, kLines = 100;
  int posted = 0, refused = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(trial);
    receipt(kLines, 2, 1);
    const fs::path go = dir_.path() / "go";
    fs::remove(go);
    auto station = [&] {
      if (!trade::testing::reopen_shared_tables(s())) return 3;
      while (!fs::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return post();
    };
    std::vector<std::thread> waiters;
    std::vector<trade::testing::ChildEnd> ends(2);
    for (int k = 0; k < 2; ++k) waiters.emplace_back([&, k] { ends[k] = run_child(station); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ofstream(go) << "go";
    for (std::thread& w : waiters) w.join();
    for (const auto& e : ends) {
      ASSERT_FALSE(e.killed);
      ASSERT_NE(e.status, 3) << "a station could not open its tables";
      posted += e.status == 0;
      refused += e.status == 1;
    }
    const Books b = books();
    expect_whole(b, kLines);
    EXPECT_EQ(b.entries.size(), size_t(posted));
    EXPECT_DOUBLE_EQ(b.stock.at(1), kBase + 2.0 * kLines * posted);
    EXPECT_DOUBLE_EQ(b.turnover.count(1) ? b.turnover.at(1) : 0, 2.0 * kLines * posted);
    if (HasFailure()) break;
  }
  EXPECT_EQ(posted + refused, 2 * kTrials);
  std::printf("two stations: %d receipts posted, %d refused\n", posted, refused);
}

TEST_F(PostingProcesses, AReceiptKilledAtRandomMomentsIsPostedWholeOrNotAtAll) {
  constexpr int kKills = 20, kLines = 200;
  auto posting = [&] { return this->posting(); };
  receipt(kLines, 1, 10);
  const fs::path journal = trade::testing::journal_of(s());
  const trade::testing::KillWindow window = trade::testing::kill_window(posting, journal);
  const int64_t took = window.us;
  std::mt19937 rnd(41);
  int whole = 0, none = 0, recovered = 0, killed = 0;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE(k);
    receipt(kLines, 1, 10);
    const size_t before = books().entries.size();
    // Anywhere in the posting, a few just after it.
    std::uniform_int_distribution<int64_t> at(0, took * 6 / 5);
    const auto e = trade::testing::kill_at(window, posting, journal, at(rnd));
    killed += e.killed;
    recovered += fs::exists(journal);
    ASSERT_TRUE(trade::recover_postings(cx_));
    const Books b = books();
    expect_whole(b, kLines);
    (b.entries.size() > before ? whole : none)++;
    if (HasFailure()) break;
  }
  std::printf(
      "receipt of %d lines, %d tries, %d killed: %d posted whole, %d not at all (%d journals "
      "found)\n",
      kLines, kKills, killed, whole, none, recovered);
}

TEST_F(PostingProcesses, AKilledReceiptRealisesItsSupplierOrdersExactlyWhenItIsPosted) {
  constexpr int kKills = 20, kAfterCommit = 3, kLines = 100;
  // One open order line of the supplier per goods, more than every receipt brings.
  for (double ind = 1; ind <= 10; ++ind) {
    ASSERT_TRUE(s().append_blank("ZMP_D"));
    s().replace("ZMP_D", {{"indeks", Value(ind, 0)},
                          {"ilosc", Value(1e6)},
                          {"kontrahent", Value(123)},
                          {"data", Value(*Date::from_ymd(2024, 2, 1))}});
  }
  s().flush();
  auto realised = [&] {
    std::map<double, double> out;
    each_record(s(), "ZMP_D", [&] {
      out[trade::num(s(), "ZMP_D", "indeks")] += trade::num(s(), "ZMP_D", "realizacja");
    });
    std::erase_if(out, [](const auto& r) { return r.second == 0; });
    return out;
  };
  auto posting = [&] { return this->posting(); };
  receipt(kLines, 1, 10);
  const fs::path journal = trade::testing::journal_of(s());
  const trade::testing::KillWindow window = trade::testing::kill_window(posting, journal);
  std::mt19937 rnd(45);
  int whole = 0, none = 0;
  for (int k = 0; k < kKills + kAfterCommit; ++k) {
    SCOPED_TRACE(k);
    receipt(kLines, 1, 10);
    const size_t before = books().entries.size();
    if (k < kKills) {
      std::uniform_int_distribution<int64_t> at(0, window.us * 6 / 5);
      trade::testing::kill_at(window, posting, journal, at(rnd));
    } else {
      trade::testing::kill_after_commit(posting, journal);
    }
    ASSERT_TRUE(trade::recover_postings(cx_));
    const Books b = books();
    expect_whole(b, kLines);
    // Every piece received realised its order once, none of a receipt undone.
    EXPECT_EQ(realised(), b.turnover);
    (b.entries.size() > before ? whole : none)++;
    if (HasFailure()) break;
  }
  std::printf("receipt of %d lines realising orders, %d kills: %d posted whole, %d not at all\n",
              kLines, kKills + kAfterCommit, whole, none);
}

// A transfer out (MM-) for customer 77, whose one open order line per goods
// its lines realise: those of goods 1..5 taken from that line (rek_part),
// the others by the customer's open lines of their goods.
class CustomerOrders : public PostingProcesses {
 protected:
  static constexpr double kCustomer = 77, kStock = 1000;
  void SetUp() override {
    PostingProcesses::SetUp();
    if (HasFatalFailure()) return;
    category("MM", 7, "Przesunięcia");
    for (double ind = 1; ind <= 10; ++ind) {
      ASSERT_TRUE(trade::seek_index(s(), "MG", ind));
      s().replace("MG", {{"stan", Value(kStock)}, {"stan_dp", Value(kStock)}});
      ASSERT_TRUE(s().append_blank("ZMP_O"));
      s().replace("ZMP_O", {{"indeks", Value(ind, 0)},
                            {"ilosc", Value(1e6)},
                            {"kontrahent", Value(kCustomer, 0)},
                            {"data", Value(*Date::from_ymd(2024, 2, 1))}});
      line_of_[ind] = s().recno("ZMP_O");
    }
    s().flush();
  }
  void transfer(int lines) {
    start("MM-", 7);
    d().set("pole_rktr", Value(kCustomer, 0));
    d().set("pole_dok", Value("MM 1/24"));
    for (int i = 0; i < lines; ++i) {
      const double ind = 1 + i % 10;
      ASSERT_TRUE(s().append_blank("DOK"));
      ASSERT_TRUE(s().replace("DOK", {{"indeks", Value(ind, 0)},
                                      {"ilosc", Value(1.0)},
                                      {"cenar", Value(12.0)},
                                      {"cenaz", Value(12.0)},
                                      {"waluta", Value("PLN")},
                                      {"vat", Value(23, 0)},
                                      {"rek_part", Value(ind <= 5 ? line_of_[ind] : 0.0, 0)}}));
    }
  }
  // The child's work: "Rejestracja"; 0 posted, 1 not.
  int register_it() {
    if (!trade::testing::reopen_shared_tables(s())) return 3;
    d().bt_rej_dok();
    return cx_.vars->get("mm_rejestr").logical() ? 0 : 1;
  }
  std::map<double, double> realised() {
    std::map<double, double> out;
    each_record(s(), "ZMP_O", [&] {
      if (const double r = trade::num(s(), "ZMP_O", "realizacja"); r != 0)
        out[trade::num(s(), "ZMP_O", "indeks")] += r;
    });
    return out;
  }
  // What the transfers issued per goods, their register entries, and
  // whether every card is its stock less what was issued.
  struct Issued {
    std::map<double, double> goods;
    size_t entries = 0;
    std::string faults;
  };
  Issued issued() {
    Issued out;
    each_record(s(), "OBR", [&] {
      out.goods[trade::num(s(), "OBR", "indeks")] -= trade::num(s(), "OBR", "ilosc");
    });
    each_record(s(), "REJ", [&] { out.entries += trade::txt(s(), "REJ", "rodzaj") == "MM"; });
    each_record(s(), "MG", [&] {
      const double ind = trade::num(s(), "MG", "indeks");
      const double left = kStock - (out.goods.count(ind) ? out.goods.at(ind) : 0);
      if (trade::num(s(), "MG", "stan") != left) out.faults += "card " + std::to_string(ind) + "; ";
    });
    for (const char* a : {"MG", "OBR", "REJ", "ZMP_O"})
      out.faults += tags_hold_every_record(s(), a);
    return out;
  }
  std::map<double, double> line_of_;
};

TEST_F(CustomerOrders, AKilledTransferRealisesItsCustomersOrdersExactlyWhenItIsPosted) {
  constexpr int kKills = 20, kAfterCommit = 3, kLines = 100;
  auto posting = [&] { return register_it(); };
  transfer(kLines);
  const fs::path journal = trade::testing::journal_of(s());
  const trade::testing::KillWindow window = trade::testing::kill_window(posting, journal);
  std::mt19937 rnd(47);
  int whole = 0, none = 0;
  for (int k = 0; k < kKills + kAfterCommit; ++k) {
    SCOPED_TRACE(k);
    transfer(kLines);
    const size_t before = issued().entries;
    if (k < kKills) {
      std::uniform_int_distribution<int64_t> at(0, window.us * 6 / 5);
      trade::testing::kill_at(window, posting, journal, at(rnd));
    } else {
      trade::testing::kill_after_commit(posting, journal);
    }
    ASSERT_TRUE(trade::recover_postings(cx_));
    const Issued b = issued();
    EXPECT_EQ(b.faults, "");
    // Every piece issued realised its order once, none of a transfer undone.
    EXPECT_EQ(realised(), b.goods);
    (b.entries > before ? whole : none)++;
    if (HasFailure()) break;
  }
  std::printf("transfer of %d lines realising orders, %d kills: %d posted whole, %d not at all\n",
              kLines, kKills + kAfterCommit, whole, none);
}

TEST_F(CustomerOrders, AnOrderLineLockedByAnotherStationRefusesTheTransferWithNothingWritten) {
  struct Case {
    const char* name;
    double goods;  // of the order line the other station holds
  } cases[] = {{"a line taken from the order", 3}, {"the customer's open line", 8}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    transfer(20);
    const fs::path held = dir_.path() / "held", done = dir_.path() / "done";
    fs::remove(held);
    fs::remove(done);
    const pid_t other = trade::testing::fork_child([&] {
      if (!trade::testing::reopen_shared_tables(s())) return 3;
      s().go(static_cast<uint32_t>(line_of_[k.goods]), "ZMP_O");
      if (!s().rlock("ZMP_O")) return 4;
      std::ofstream(held) << "held";
      while (!fs::exists(done)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return 0;
    });
    while (!fs::exists(held)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    s().lock_wait_ms = 200;
    d().bt_rej_dok();
    std::ofstream(done) << "done";
    int st = 0;
    waitpid(other, &st, 0);
    EXPECT_FALSE(cx_.vars->get("mm_rejestr").logical());
    EXPECT_EQ(last_text(),
              "Rejestracja dokumentu nie powiodła się, dokument pozostaje w przygotowaniu - "
              "spróbuj ponownie...");
    const Issued b = issued();
    EXPECT_EQ(b.entries, 0u);
    EXPECT_EQ(b.faults, "");
    EXPECT_EQ(realised(), (std::map<double, double>{}));
  }
  // Let go, the same document is posted and realises its orders.
  d().bt_rej_dok();
  ASSERT_TRUE(cx_.vars->get("mm_rejestr").logical()) << last_text();
  EXPECT_EQ(realised(), issued().goods);
}

TEST_F(CustomerOrders, AJournalWhoseWorkFileIsHeldWaitsWholeAndIsUndoneWholeOnceItIsLetGo) {
  constexpr int kLines = 100;
  auto post = [&] { return register_it(); };
  transfer(kLines);
  const fs::path journal = trade::testing::journal_of(s());
  int64_t took = trade::testing::journal_time_us(post, journal);
  ASSERT_GT(took, 0);
  ASSERT_TRUE(trade::recover_postings(cx_));
  // Killed halfway through the lines, whose costs went back to the work file.
  // A posting's time varies with the disk's: a try that missed measures it again.
  const int dok_area = s().area_of("DOK");
  const fs::path dok = s().area(dok_area)->table->path();
  bool cut = false;
  Issued before;
  for (int k = 0; k < 10 && !cut; ++k) {
    transfer(kLines);
    before = issued();
    trade::testing::kill_in_posting(post, journal, took / 2);
    std::ifstream in(journal);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    cut = text.find(dok.filename().string()) != std::string::npos;
    if (!cut) {
      ASSERT_TRUE(trade::recover_postings(cx_));
      transfer(kLines);
      took = trade::testing::journal_time_us(post, journal);
      ASSERT_TRUE(trade::recover_postings(cx_));
    }
  }
  ASSERT_TRUE(cut) << "no kill came after the lines began";
  const Issued killed = issued();
  ASSERT_NE(killed.goods, before.goods) << "the kill left nothing to undo";
  // Another station holds the work file exclusively.
  s().close(dok_area);
  const fs::path held = dir_.path() / "held", done = dir_.path() / "done";
  fs::remove(done);
  const pid_t other = trade::testing::fork_child([&] {
    store::UseOptions uo;
    uo.mode = store::OpenMode::Exclusive;
    uo.area = -1;
    if (!s().use(dok, uo)) return 4;
    std::ofstream(held) << "held";
    while (!fs::exists(done)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 0;
  });
  while (!fs::exists(held)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::string waits = "Przerwane księgowanie nie zostało jeszcze wycofane: plik " +
                            dok.filename().string() +
                            " jest zajęty przez inne stanowisko. Księgowania w tym magazynie "
                            "czekają na jego zwolnienie - spróbuj ponownie za chwilę...";
  EXPECT_FALSE(trade::recover_postings(cx_));
  EXPECT_EQ(last_text(), waits);
  {
    trade::DocumentPosting next(cx_, "PZ. 1");
    EXPECT_FALSE(next.held()) << "a posting went ahead of the unfinished one";
  }
  EXPECT_EQ(last_text(), waits);
  EXPECT_TRUE(fs::exists(journal));
  const Issued waiting = issued();
  EXPECT_EQ(waiting.goods, killed.goods) << "part of the posting was undone";
  EXPECT_EQ(waiting.entries, killed.entries);
  std::ofstream(done) << "done";
  int st = 0;
  waitpid(other, &st, 0);
  ASSERT_EQ(WEXITSTATUS(st), 0);
  // Let go: the next recovery undoes it whole.
  store::UseOptions uo;
  uo.alias = "DOK";
  uo.area = dok_area;
  ASSERT_TRUE(s().use(dok, uo));
  ASSERT_TRUE(trade::recover_postings(cx_));
  EXPECT_FALSE(fs::exists(journal));
  const Issued after = issued();
  EXPECT_EQ(after.faults, "");
  EXPECT_EQ(after.goods, before.goods);
  EXPECT_EQ(after.entries, before.entries);
  EXPECT_EQ(realised(), before.goods);
}

TEST_F(CustomerOrders, ARecoveryKilledPartWayIsFinishedByTheNextKeepingACardAddedBetween) {
  constexpr int kTrials = 40, kCuts = 4, kLines = 100;
  auto post = [&] { return register_it(); };
  auto recovery = [&] {
    if (!trade::testing::reopen_shared_tables(s())) return 3;
    return trade::recover_postings(cx_) ? 0 : 1;
  };
  // The cards and the turnover lines, to see that an undo has begun.
  auto state = [&] {
    std::map<double, double> out;
    each_record(s(), "MG",
                [&] { out[trade::num(s(), "MG", "indeks")] = trade::num(s(), "MG", "stan"); });
    out[-1] = static_cast<double>(each_record(s(), "OBR", [] {}));
    return out;
  };
  transfer(kLines);
  const fs::path journal = trade::testing::journal_of(s());
  int64_t took = trade::testing::journal_time_us(post, journal);
  ASSERT_GT(took, 0);
  const fs::path cards = s().area(s().area_of("MG"))->table->path();
  std::mt19937 rnd(43);
  std::uniform_int_distribution<int> at(0, 300);
  int cut = 0;
  double added = 100;
  int trials = 0;
  for (; trials < kTrials && cut < kCuts; ++trials) {
    SCOPED_TRACE(trials);
    transfer(kLines);
    const Issued before = issued();
    trade::testing::kill_in_posting(post, journal, took / 2);
    if (!fs::exists(journal)) {
      // The kill came late: the posting's time, which varies with the disk's, again.
      ASSERT_TRUE(trade::recover_postings(cx_));
      transfer(kLines);
      took = trade::testing::journal_time_us(post, journal);
      ASSERT_TRUE(trade::recover_postings(cx_));
      continue;
    }
    const auto killed = state();
    // The recovery killed soon after its first write to the cards.
    const auto untouched = fs::last_write_time(cards);
    const pid_t pid = trade::testing::fork_child(recovery);
    int st = 0;
    while (fs::last_write_time(cards) == untouched && waitpid(pid, &st, WNOHANG) == 0) {
    }
    std::this_thread::sleep_for(std::chrono::microseconds(at(rnd)));
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
    if (!fs::exists(journal) || state() == killed) {
      ASSERT_TRUE(trade::recover_postings(cx_));
      continue;
    }
    // Cut part way; meanwhile another station adds a card.
    ++cut;
    goods(++added);
    card(added, {{"stan", Value(kStock)}});
    s().flush();
    ASSERT_TRUE(trade::recover_postings(cx_));
    EXPECT_FALSE(fs::exists(journal));
    EXPECT_TRUE(trade::seek_index(s(), "MG", added)) << "the card added between was deleted";
    const Issued after = issued();
    EXPECT_EQ(after.faults, "");
    EXPECT_EQ(after.goods, before.goods);
    EXPECT_EQ(after.entries, before.entries);
    EXPECT_EQ(realised(), before.goods);
    if (HasFailure()) break;
  }
  std::printf("recoveries of a transfer of %d lines killed part way: %d of %d trials\n", kLines,
              cut, trials);
  EXPECT_GT(cut, 0) << "no recovery was cut part way";
}

TEST_F(PostingProcesses, AKilledReceiptIsUndoneKeepingACardAndABatchAnotherStationAppendedSince) {
  constexpr int kLines = 200;
  constexpr double kNew = 99;
  auto post = [&] { return posting(); };
  receipt(kLines, 1, 10);
  const fs::path journal = trade::testing::journal_of(s());
  int64_t took = trade::testing::journal_time_us(post, journal);
  ASSERT_GT(took, 0);
  ASSERT_TRUE(trade::recover_postings(cx_));
  // Killed with turnover lines and batches appended; tried again when the
  // kill missed, with the posting's time measured again (it varies with the
  // machine's load).
  bool cut = false;
  Books before;
  for (int k = 0; k < 10 && !cut; ++k) {
    receipt(kLines, 1, 10);
    before = books();
    const uint32_t lines = s().reccount("OBR");
    trade::testing::kill_in_posting(post, journal, took / 2);
    cut = uncommitted(journal) && s().reccount("OBR") > lines;
    if (!cut) {
      ASSERT_TRUE(trade::recover_postings(cx_));
      receipt(kLines, 1, 10);
      took = trade::testing::journal_time_us(post, journal);
      ASSERT_TRUE(trade::recover_postings(cx_));
    }
  }
  ASSERT_TRUE(cut) << "no kill came after the lines began";
  // Another station, outside a posting: the card of a new goods and a batch.
  const auto other = run_child([&] {
    if (!trade::testing::reopen_shared_tables(s())) return 3;
    if (trade::find_or_append(s(), "MG", 1, Value(text::str(kNew, 8)),
                              {{"indeks", Value(kNew, 0)}, {"stan", Value(kBase)}}) !=
        trade::Keyed::Appended)
      return 4;
    return trade::post_append(cx_, "DSP", {{"indeks", Value(kNew, 0)}, {"stan", Value(kBase)}}) ? 0
                                                                                                : 5;
  });
  ASSERT_EQ(other.status, 0);
  ASSERT_TRUE(trade::recover_postings(cx_));
  EXPECT_FALSE(fs::exists(journal));
  Books b = books();
  EXPECT_TRUE(b.stock.count(kNew)) << "the card appended since was taken away";
  size_t theirs = 0;
  each_record(s(), "DSP", [&] { theirs += trade::num(s(), "DSP", "indeks") == kNew; });
  EXPECT_EQ(theirs, 1u) << "the batch appended since was taken away";
  // Their batch belongs to no receipt; the rest is as before the receipt.
  EXPECT_EQ(b.batches[0], before.batches[0] + 1);
  b.batches[0] = before.batches[0];
  std::erase_if(b.batches, [](const auto& r) { return r.second == 0; });
  expect_whole(b, kLines);
  EXPECT_EQ(b.entries, before.entries);
  b.stock.erase(kNew);
  EXPECT_EQ(b.stock, before.stock);
  EXPECT_EQ(b.turnover, before.turnover);
}

// A posting killed after naming the record it appends and before that
// record reached the file: another station's record since then takes its
// number, and the undo leaves it. Killed after the record reached the
// file, the undo takes it away. Both for the posting's locked tables and a
// table it appends to under a lock of the append's own.
TEST_F(PostingProcesses, AnUndoTakesAwayOnlyTheRecordsTheKilledPostingAppended) {
  struct Case {
    const char* alias;
    const char* field;  // whose value tells the records apart
    bool filled;        // killed once the record was in the file
  };
  const Case cases[] = {{"DSP", "indeks", false},     {"DSP", "indeks", true},
                        {"DEW", "indeks", false},     {"DEW", "indeks", true},
                        {"REJ", "kontrahent", false}, {"REJ", "kontrahent", true}};
  constexpr double kOurs = 7, kTheirs = 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.alias) + (c.filled ? " filled" : " named only"));
    ASSERT_TRUE(trade::is_open(s(), c.alias));
    const uint32_t before = s().reccount(c.alias);
    // A register entry is appended as postings open theirs.
    auto append = [&](double v) {
      const trade::Fields f = {{c.field, Value(v, 0)}};
      return std::string(c.alias) == "REJ" ? trade::open_entry(cx_, c.alias, f) != 0
                                           : trade::post_append(cx_, c.alias, f);
    };
    const auto killed = run_child([&] {
      if (!trade::testing::reopen_shared_tables(s())) return 3;
      trade::DocumentPosting posting(cx_, "test");
      if (!posting.held()) return 4;
      if (c.filled) {
        append(kOurs);
        _exit(0);
      }
      // Dies as the journal has named the record, before it is written.
      auto journal = s().on_append;
      s().on_append = [&](store::WorkArea& wa, uint32_t recno) {
        journal(wa, recno);
        _exit(0);
        return true;
      };
      append(kOurs);
      return 5;
    });
    ASSERT_EQ(killed.status, 0);
    const auto other = run_child([&] {
      if (!trade::testing::reopen_shared_tables(s())) return 3;
      return append(kTheirs) ? 0 : 5;
    });
    ASSERT_EQ(other.status, 0);
    ASSERT_TRUE(trade::testing::reopen_shared_tables(s()));
    ASSERT_TRUE(trade::recover_postings(cx_));
    std::map<double, int> found;
    each_record(s(), c.alias, [&] {
      if (s().recno(c.alias) > before) ++found[trade::num(s(), c.alias, c.field)];
    });
    EXPECT_EQ(found[kTheirs], 1) << "the other station's record was taken away";
    EXPECT_EQ(found[kOurs], 0) << "the killed posting's record stayed";
  }
}

TEST_F(PostingProcesses, AKilledReceiptIsUndoneAtTheNextStationStartAndGivesItsNumberBack) {
  constexpr int kLines = 200;
  auto post = [&] { return posting(); };
  receipt(kLines, 1, 10);
  const fs::path journal = trade::testing::journal_of(s());
  int64_t took = trade::testing::journal_time_us(post, journal);
  ASSERT_GT(took, 0);
  // Killed halfway, the number taken; tried again when the kill came late,
  // with the posting's time measured again (it varies with the disk's).
  bool cut = false;
  double before = 0;
  for (int k = 0; k < 5 && !cut; ++k) {
    receipt(kLines, 1, 10);
    before = counter();
    trade::testing::kill_in_posting(post, journal, took / 2);
    cut = uncommitted(journal);
    if (!cut) {
      ASSERT_TRUE(trade::recover_postings(cx_));
      receipt(kLines, 1, 10);
      took = trade::testing::journal_time_us(post, journal);
    }
  }
  ASSERT_TRUE(cut) << "no kill came inside the posting";
  EXPECT_EQ(counter(), before + 1) << "the killed posting had taken its number";
  EXPECT_EQ(station_start(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(journal)) << "the station's start left the journal";
  const Books undone = books();
  expect_whole(undone, kLines);
  EXPECT_EQ(undone.counter, before);
  // The next receipt takes the number the killed one had.
  const double next = before + 1;
  ASSERT_EQ(posting(), 0) << last_text();
  const Books b = books();
  expect_whole(b, kLines);
  EXPECT_TRUE(b.numbers.count(next));
  EXPECT_EQ(b.counter, next);
}

// Runs `post` in a child and kills it once its posting journal names
// `cards` changes of stock cards; lets it end when it never does.
trade::testing::ChildEnd kill_after_cards(const std::function<int()>& post,
                                          const fs::path& journal, size_t cards) {
  const pid_t pid = trade::testing::fork_child(post);
  int st = 0;
  bool ended = false;
  while (!ended) {
    std::ifstream in(journal, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t n = 0;
    for (const char* entry : {"\nR\tMG\t", "\nB\tMG\t"})
      for (size_t at = all.find(entry); at != std::string::npos; at = all.find(entry, at + 1)) ++n;
    if (n >= cards) break;
    ended = waitpid(pid, &st, WNOHANG) == pid;
    std::this_thread::yield();
  }
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &st, 0);
  }
  return {WIFSIGNALED(st), WIFEXITED(st) ? WEXITSTATUS(st) : -1};
}

// A receipt's changes wait in memory while it posts (the last table's
// changes, written out when it turns to another table and at its end).
// Killed halfway, its journal naming changed cards, it is undone whole at
// the next station's start, and posts whole after.
TEST_F(PostingProcesses, AReceiptKilledWithItsCardsWaitingIsUndoneWholeAtTheNextStart) {
  constexpr int kLines = 200;
  auto post = [&] { return posting(); };
  const fs::path journal = trade::testing::journal_of(s());
  bool cut = false;
  Books before;
  for (int k = 0; k < 5 && !cut; ++k) {
    receipt(kLines, 1, 10);
    before = books();
    const auto e = kill_after_cards(post, journal, kLines / 2);
    cut = e.killed && uncommitted(journal);
    if (!cut) {
      ASSERT_TRUE(trade::recover_postings(cx_));
    }
  }
  ASSERT_TRUE(cut) << "no kill came with the cards waiting";
  expect_undone(before, journal, kLines);
  ASSERT_EQ(posting(), 0) << last_text();
  const Books b = books();
  expect_whole(b, kLines);
  EXPECT_EQ(b.entries.size(), before.entries.size() + 1);
  for (const auto& [ind, stan] : before.stock) EXPECT_DOUBLE_EQ(b.stock.at(ind), stan + 20) << ind;
}

// Under its journal a receipt's changes wait in every table at once: its
// cards' run and its turnover lines' and batches' runs all go out at its
// end. Killed halfway, the cards in the file are still as before (their run
// waited while lines were appended after them), and the receipt is undone
// whole at the next station's start.
TEST_F(PostingProcesses, AReceiptKilledWithRunsOfSeveralTablesWaitingIsUndoneWhole) {
  constexpr int kLines = 200;
  auto post = [&] { return posting(); };
  const fs::path journal = trade::testing::journal_of(s());
  bool cut = false;
  Books before, at_kill;
  for (int k = 0; k < 10 && !cut; ++k) {
    receipt(kLines, 1, 10);
    before = books();
    const auto e = kill_after_cards(post, journal, kLines / 2);
    cut = e.killed && uncommitted(journal);
    if (cut) at_kill = books();
    // A kill that came late, the runs written and the mark not yet, is
    // undone like the others (tested above): another try for one that
    // finds the runs waiting.
    if (cut && at_kill.stock != before.stock) cut = false;
    if (!cut) {
      ASSERT_TRUE(trade::recover_postings(cx_));
    }
  }
  ASSERT_TRUE(cut) << "no kill came with the runs waiting";
  // Half the cards named changed in the journal, none in the file yet, and
  // the turnover lines after them waiting too (all or part).
  EXPECT_EQ(at_kill.stock, before.stock);
  double lines_out = 0;
  for (const auto& [ind, q] : at_kill.turnover)
    lines_out += q - (before.turnover.count(ind) ? before.turnover.at(ind) : 0);
  EXPECT_LT(lines_out, kLines / 2);
  expect_undone(before, journal, kLines);
  ASSERT_EQ(posting(), 0) << last_text();
  expect_whole(books(), kLines);
}

// Another station taking the posting locks while receipts post one after
// another finds each receipt whole or not at all: its entry with every line
// and batch, every card with its turnover, every tag with every record.
TEST_F(PostingProcesses, AStationTakingThePostingLocksSeesEachReceiptWholeOrNotAtAll) {
  constexpr int kReceipts = 4, kLines = 60;
  const auto poster = [&] {
    for (int r = 0; r < kReceipts; ++r) {
      receipt(kLines, 1, 10);
      if (HasFailure() || posting() != 0) return 1;
    }
    return 0;
  };
  const pid_t pid = trade::testing::fork_child(poster);
  ASSERT_GT(pid, 0);
  int st = 0, looks = 0;
  std::set<size_t> seen;  // how many receipts each look found
  bool ended = false;
  while (!ended && !HasFailure()) {
    {
      trade::PostingLock lock(cx_);
      if (lock.held()) {
        ++looks;
        Books b;
        each_record(s(), "MG", [&] {
          b.stock[trade::num(s(), "MG", "indeks")] = trade::num(s(), "MG", "stan");
        });
        each_record(s(), "OBR", [&] {
          b.turnover[trade::num(s(), "OBR", "indeks")] += trade::num(s(), "OBR", "ilosc");
        });
        b.lines = records_by(s(), "OBR", "num_ewid");
        b.batches = records_by(s(), "DSP", "num_ewid");
        each_record(s(), "REJ", [&] {
          if (trade::txt(s(), "REJ", "rodzaj") == "PZ")
            b.entries.insert(trade::num(s(), "REJ", "num_ewid"));
        });
        for (const char* a : {"MG", "OBR", "REJ", "DSP"}) b.tags += tags_hold_every_record(s(), a);
        for (const auto& [ind, stan] : b.stock)
          EXPECT_DOUBLE_EQ(stan, kBase + (b.turnover.count(ind) ? b.turnover.at(ind) : 0))
              << "goods " << ind;
        for (double ne : b.entries) {
          EXPECT_EQ(b.lines.count(ne) ? b.lines.at(ne) : 0, size_t(kLines)) << "entry " << ne;
          EXPECT_EQ(b.batches.count(ne) ? b.batches.at(ne) : 0, size_t(kLines)) << "entry " << ne;
        }
        for (const auto& [ne, n] : b.lines) EXPECT_TRUE(b.entries.count(ne)) << "lines of " << ne;
        for (const auto& [ne, n] : b.batches) EXPECT_TRUE(b.entries.count(ne)) << "batches of " << ne;
        EXPECT_EQ(b.tags, "");
        seen.insert(b.entries.size());
      }
    }
    ended = waitpid(pid, &st, WNOHANG) == pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (!ended) waitpid(pid, &st, 0);
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0);
  EXPECT_GT(looks, 0);
  const Books b = books();
  expect_whole(b, kLines);
  EXPECT_EQ(b.entries.size(), size_t(kReceipts));
  std::printf("%d looks under the posting locks, receipts seen:", looks);
  for (size_t n : seen) std::printf(" %zu", n);
  std::printf("\n");
}

TEST_F(PostingProcesses, AStationStartWithNothingToRecoverIsQuietAndChangesNothing) {
  receipt(10, 1, 10);
  ASSERT_EQ(posting(), 0) << last_text();
  const Books before = books();
  EXPECT_EQ(station_start(), std::vector<std::string>{});
  const Books after = books();
  EXPECT_EQ(after.stock, before.stock);
  EXPECT_EQ(after.numbers, before.numbers);
  EXPECT_EQ(after.counter, before.counter);
}

}  // namespace
}  // namespace qel::stock::testing
