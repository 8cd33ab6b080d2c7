// A production receipt (PW. from production) and its component issue (RW)
// are one posting: killed at random moments in a process of its own, both
// documents, every stock move of both and the issue's component lines in
// the line table are there, or none of them; a receipt left unposted is
// posted once when registered again.
#include <filesystem>
#include <random>

#include "data/open/open_tables.h"
#include "stock/stock_fixture.h"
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

constexpr double kBase = 1000;    // stock of every component before the receipts
constexpr double kProduct = 100;  // the product's index
constexpr int kParts = 30;        // its components, one piece of each per unit
constexpr double kMade = 2;       // units made by one receipt

// The warehouse's books as a station opening it sees them.
struct Books {
  std::map<double, double> stock;           // per goods
  std::map<std::string, size_t> documents;  // register entries per kind
  std::map<double, size_t> lines;           // turnover lines per entry
  std::map<double, std::string> kind;       // the kind of each entry
  std::string tags;
  size_t of(const std::string& k) const { return documents.count(k) ? documents.at(k) : 0; }
};

class ProductionPosting : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    category("PW", 6, "Produkcja");
    goods(kProduct, {{"nazwa", Value("Zestaw")}, {"zestaw", Value("Z")}, {"typ_zest", Value("P")}});
    for (double ind = 1; ind <= kParts; ++ind) {
      goods(ind);
      card(ind, {{"stan", Value(kBase)},
                 {"stan_dp", Value(kBase)},
                 {"stan_wz", Value(kBase * 10)},
                 {"cenaz", Value(10.0)}});
      ASSERT_TRUE(s().append_blank("ZS"));
      s().replace(
          "ZS",
          {{"indeks", Value(kProduct, 0)}, {"indeks_bis", Value(ind, 0)}, {"ilosc", Value(1.0)}});
    }
    s().flush();
  }
  // A production receipt of kMade units, in preparation.
  void receipt() {
    if (!s().area(kDokArea)) hold_lines();
    start("PW.", 6);
    d().set("pole_dok", Value("Zlecenie nr: 7"));
    d().set("ch_prod", Value(true));
    ASSERT_TRUE(s().append_blank("DOK"));
    ASSERT_TRUE(s().replace("DOK", {{"indeks", Value(kProduct, 0)},
                                    {"ilosc", Value(kMade)},
                                    {"cenaz", Value(1.0)},
                                    {"waluta", Value("PLN")},
                                    {"vat", Value(23, 0)}}));
    ASSERT_TRUE(d().station_row(1));
    s().replace("STN", {{"po_rej", Value("N")}});
    // The station that posts it holds its line table.
    s().flush();
    release_lines();
  }
  // "Rejestracja" (its question answered yes): 0 registered.
  int post_here() {
    d().stop = 0;
    dialogs_->answer(ui::Answer::Yes);
    d().bt_rej_dok();
    return cx_.vars->get("mm_rejestr").logical() ? 0 : 1;
  }
  int posting() {
    if (!trade::testing::reopen_shared_tables(s())) return 3;
    hold_lines(store::OpenMode::Shared);
    return post_here();
  }
  std::vector<std::string> station_start() {
    trade::testing::StationContext st(dir_.path(), cx_.clock().now());
    trade::register_trade(st.cx.registry());
    std::vector<std::string> shown;
    if (!data::open_mag(st.cx, 1, false)) shown.push_back("open_mag failed");
    for (const auto& m : st.dialogs->shown()) shown.push_back(m.text);
    return shown;
  }
  Books books() {
    trade::testing::StationContext st(dir_.path(), cx_.clock().now());
    trade::register_trade(st.cx.registry());
    Books b;
    EXPECT_TRUE(data::open_mag(st.cx, 1, false));
    store::Session& ss = *st.cx.session;
    each_record(ss, "MG",
                [&] { b.stock[trade::num(ss, "MG", "indeks")] = trade::num(ss, "MG", "stan"); });
    b.lines = records_by(ss, "OBR", "num_ewid");
    each_record(ss, "REJ", [&] {
      const std::string k = trade::txt(ss, "REJ", "rodzaj");
      ++b.documents[k];
      b.kind[trade::num(ss, "REJ", "num_ewid")] = k;
    });
    for (const char* a : {"MG", "OBR", "REJ", "DSP"}) b.tags += tags_hold_every_record(ss, a);
    return b;
  }
  // The line table: its component lines and the product's cost.
  std::pair<size_t, double> line_table() {
    size_t parts = 0;
    double cost = 0;
    each_record(s(), "DOK", [&] {
      if (trade::txt(s(), "DOK", "status") == "X")
        ++parts;
      else
        cost = trade::num(s(), "DOK", "cenaz");
    });
    return {parts, cost};
  }
  // What says the receipt registered: its header file and its workstation row.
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
  // The workstation's line table let go, and opened again from its file
  // (an exclusive table's state in memory is its holder's alone). The
  // station killed holds it shared: appends to an exclusive table cut off
  // by a kill leave it to the repair, whatever the posting does.
  void release_lines() {
    store::WorkArea* wa = s().area(kDokArea);
    ASSERT_NE(wa, nullptr);
    lines_file_ = wa->table->path();
    s().close(kDokArea);
  }
  void hold_lines(store::OpenMode mode = store::OpenMode::Exclusive) {
    store::UseOptions uo;
    uo.alias = "DOK";
    uo.area = kDokArea;
    uo.mode = mode;
    const int back = s().current();
    ASSERT_TRUE(s().use(lines_file_, uo)) << cx_.errors().last().message;
    s().select(back);
  }
  fs::path lines_file_;
  fs::path journal() { return dir_.path() / "MAG_01" / "POSTING.JRN"; }
  // The books whole; true when `before` gained one receipt with its issue.
  bool expect_whole(const Books& before) {
    const Books b = books();
    const size_t rw = b.of("RW"), pw = b.of("PW");
    EXPECT_EQ(rw, pw) << "an issue without its receipt, or a receipt without its issue";
    EXPECT_LE(pw - before.of("PW"), 1u) << "posted twice";
    for (const auto& [ne, k] : b.kind)
      EXPECT_EQ(b.lines.count(ne) ? b.lines.at(ne) : 0, k == "RW" ? size_t(kParts) : 1u)
          << k << " entry " << ne;
    for (const auto& [ne, n] : b.lines) EXPECT_TRUE(b.kind.count(ne)) << "lines of no entry " << ne;
    for (double ind = 1; ind <= kParts; ++ind)
      EXPECT_DOUBLE_EQ(b.stock.at(ind), kBase - kMade * double(rw)) << "component " << ind;
    EXPECT_DOUBLE_EQ(b.stock.count(kProduct) ? b.stock.at(kProduct) : 0, kMade * double(pw));
    EXPECT_EQ(b.tags, "");
    const bool posted = pw > before.of("PW");
    // The issue's lines and the product's cost stand exactly when it is posted.
    EXPECT_EQ(line_table(), posted ? std::make_pair(size_t(kParts), 10.0 * kParts)
                                   : std::make_pair(size_t(0), 1.0));
    EXPECT_EQ(marks(), std::make_pair(posted, posted));
    return posted;
  }
};

TEST_F(ProductionPosting, AProductionReceiptKilledAtRandomMomentsHasItsIssueAndItselfOrNeither) {
  constexpr int kKills = 20;
  auto post = [&] { return posting(); };
  receipt();
  const trade::testing::KillWindow window = trade::testing::kill_window(post, journal());
  ASSERT_TRUE(window.journal);
  std::mt19937 rnd(41);
  int whole = 0, none = 0, again = 0;
  for (int k = 0; k < kKills; ++k) {
    SCOPED_TRACE(k);
    receipt();
    const Books b0 = books();
    // Anywhere in the posting, some after it.
    std::uniform_int_distribution<int64_t> at(0, window.us * 3 / 2);
    trade::testing::kill_at(window, post, journal(), at(rnd));
    // The next to start: another station, or the killed one again.
    if (k % 2 == 0) {
      EXPECT_EQ(station_start(), std::vector<std::string>{});
    }
    hold_lines();
    if (k % 2 == 1) {
      ASSERT_TRUE(trade::recover_postings(cx_));
    }
    EXPECT_FALSE(fs::exists(journal()));
    const bool posted = expect_whole(b0);
    (posted ? whole : none)++;
    if (!posted) {
      // Registered again, as the clerk would: posted once, with its issue.
      const Books b1 = books();
      ASSERT_EQ(post_here(), 0) << last_text();
      EXPECT_TRUE(expect_whole(b1));
      ++again;
    }
    if (HasFailure()) break;
  }
  std::printf(
      "production receipt of %d components, %d kills: %d posted whole, %d not at all (%d "
      "registered again once)\n",
      kParts, kKills, whole, none, again);
}

}  // namespace
}  // namespace qel::stock::testing
