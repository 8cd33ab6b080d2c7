// Several documents posted one after another on a verified data folder, as
// the document windows post them; afterwards the stock cards, batches,
// turnover lines and register entries hold the figures worked out by hand
// below from the posting rules (moving average cost to 4 decimals, batches
// consumed in record order, returns refilled newest first up to what was
// issued from each batch).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "trade/scenario/document_desk.h"
#include "trade/trade_fixture.h"

namespace qel::trade {
namespace {

using scenario::Desk;
using scenario::Document;

constexpr double kA = 101, kB = 102, kKit = 201;

struct Card {
  double ind, stan, stan_dp, stan_wz, cenaz;
};
struct Batch {
  double ind, weszlo, cenaz, zeszlo, stan;
};
struct Turnover {
  double ne, ind, qty, cost;
  const char* rodzaj;
  double stan;
};
struct Entry {
  double ne;
  const char* rodzaj;
  const char* dokument;
  int seconds;  // registration time, seconds after 10:20:30
};

std::string pad(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

class PostingScenario : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    ASSERT_TRUE(data::open_dok(cx_, 1, "S"));
    ASSERT_TRUE(data::open_dok(cx_, 1, "M"));
    goods(kA, {{"vat", Value(23)}});
    goods(kB, {{"vat", Value(23)}});
    // A produced kit of one A and one B, whose card the new-product window
    // created with its retail price only.
    goods(kKit, {{"vat", Value(23)}, {"zestaw", Value("Z")}, {"typ_zest", Value("P")}});
    for (double part : {kA, kB}) {
      ASSERT_TRUE(s().append_blank("ZS"));
      ASSERT_TRUE(s().replace(
          "ZS", {{"indeks", Value(kKit, 0)}, {"indeks_bis", Value(part, 0)}, {"ilosc", Value(1)}}));
    }
    card(kKit, {{"cenas", Value(20)}});
  }

  Document next(const std::function<Document()>& post) {
    clock_->advance(60'000);
    Document d = post();
    EXPECT_GT(d.ne, 0) << "registration stopped";
    return d;
  }

  // Two receipts at different costs, a transfer of B to warehouse 2, a sale
  // of A and B and the return of part of the A.
  void post_the_month() {
    Desk desk(cx_);
    next([&] {
      return desk.receipt({{kA, 10, 2.00, 0, 3, ""}, {kB, 4, 5.00, 0, 8, ""}}, day_, 7);
    });
    next([&] { return desk.receipt({{kA, 5, 2.65, 0, 3, ""}, {kB, 6, 6.00, 0, 8, ""}}, day_, 7); });
    const Document out = next([&] { return desk.transfer_out({{kB, 3, 0, 0, 8, ""}}, day_); });
    ASSERT_EQ(out.costs, std::vector<double>{5.6});
    ASSERT_TRUE(data::open_mag(cx_, 2, true));
    const Document in = desk.transfer_in({{kB, 3, out.costs[0], 0, 8, ""}}, day_);
    EXPECT_EQ(in.tm, out.tm) << "both legs share one registration time";
    expect_cards({{kB, 3, 3, 16.8, 5.6}}, "warehouse 2");
    expect_entries({{1, "MM", "00001/24/_02", 180}}, "warehouse 2");
    expect_turnover({{1, kB, -3, 5.6, "MM", 3}}, "warehouse 2");
    ASSERT_TRUE(data::open_mag(cx_, 1, true));
    const Document fv = next([&] {
      return desk.sale("FV", {{kA, 12, 0, 4, 3, ""}, {kB, 2, 0, 9, 8, ""}}, day_, 44);
    });
    EXPECT_EQ(fv.costs, (std::vector<double>{2.2167, 5.6}));
    // the correction takes the goods back at the cost they left with
    const Document fvk = next([&] {
      return desk.sale("FVK", {{kA, -4, fv.costs[0], 4, 3, "K1"}}, day_, 44);
    });
    EXPECT_EQ(fvk.costs, std::vector<double>{2.2167});
  }

  void expect_cards(const std::vector<Card>& want, const std::string& what) {
    for (const Card& c : want) {
      const std::string at = what + ", card " + std::to_string(int(c.ind));
      ASSERT_TRUE(seek_index(s(), "MG", c.ind)) << at;
      EXPECT_NEAR(num(s(), "MG", "stan"), c.stan, 1e-9) << at;
      EXPECT_NEAR(num(s(), "MG", "stan_dp"), c.stan_dp, 1e-9) << at;
      EXPECT_NEAR(num(s(), "MG", "stan_wz"), c.stan_wz, 1e-9) << at;
      EXPECT_NEAR(num(s(), "MG", "cenaz"), c.cenaz, 1e-9) << at;
    }
  }

  // Every visible record of an alias, in record order.
  void each(const char* alias, const std::function<void(size_t)>& fn) {
    store::WorkArea* wa = s().area(s().area_of(alias));
    ASSERT_NE(wa, nullptr) << alias;
    s().set_order(*wa, 0);
    size_t i = 0;
    s().scan(*wa, [&] {
      fn(i++);
      return true;
    });
  }

  void expect_batches(const std::vector<Batch>& want) {
    size_t n = 0;
    each("DSP", [&](size_t i) {
      n = i + 1;
      if (i >= want.size()) return;
      const Batch& b = want[i];
      const std::string at = "batch " + std::to_string(i + 1);
      EXPECT_EQ(num(s(), "DSP", "indeks"), b.ind) << at;
      EXPECT_EQ(num(s(), "DSP", "weszlo"), b.weszlo) << at;
      EXPECT_EQ(num(s(), "DSP", "cenaz"), b.cenaz) << at;
      for (const char* f : {"zeszlo", "zeszlo_l"}) EXPECT_EQ(num(s(), "DSP", f), b.zeszlo) << at;
      for (const char* f : {"stan", "stan_l"}) EXPECT_EQ(num(s(), "DSP", f), b.stan) << at;
    });
    EXPECT_EQ(n, want.size()) << "batches";
  }

  void expect_turnover(const std::vector<Turnover>& want, const std::string& what) {
    size_t n = 0;
    each("OBR", [&](size_t i) {
      n = i + 1;
      if (i >= want.size()) return;
      const Turnover& t = want[i];
      const std::string at = what + ", turnover line " + std::to_string(i + 1);
      EXPECT_EQ(num(s(), "OBR", "num_ewid"), t.ne) << at;
      EXPECT_EQ(num(s(), "OBR", "indeks"), t.ind) << at;
      EXPECT_EQ(num(s(), "OBR", "ilosc"), t.qty) << at;
      EXPECT_EQ(num(s(), "OBR", "cenaz"), t.cost) << at;
      EXPECT_EQ(txt(s(), "OBR", "rodzaj"), t.rodzaj) << at;
      EXPECT_EQ(num(s(), "OBR", "stan"), t.stan) << at;
    });
    EXPECT_EQ(n, want.size()) << what << ": turnover lines";
  }

  void expect_entries(const std::vector<Entry>& want, const std::string& what) {
    const DateTime start = *DateTime::from_parts(2024, 3, 5, 10, 20, 30);
    size_t n = 0;
    each("REJ", [&](size_t i) {
      n = i + 1;
      if (i >= want.size()) return;
      const Entry& e = want[i];
      const std::string at = what + ", entry " + std::to_string(i + 1);
      EXPECT_EQ(num(s(), "REJ", "num_ewid"), e.ne) << at;
      EXPECT_EQ(txt(s(), "REJ", "rodzaj"), e.rodzaj) << at;
      EXPECT_EQ(txt(s(), "REJ", "dokument"), pad(e.dokument, 20)) << at;
      EXPECT_EQ(DateTime::seconds_between(start, s().field("REJ", "time_rej")->datetime()),
                e.seconds)
          << at;
    });
    EXPECT_EQ(n, want.size()) << what << ": entries";
  }

  const Date day_ = *Date::from_ymd(2024, 3, 5);
};

TEST_F(PostingScenario, ReceiptsTransferSalesAndAReturn) {
  post_the_month();
  // A: 10 at 2.00 and 5 at 2.65 make 33.25 for 15, average 2.2167; the sale
  // of 12 leaves 33.25 - 26.6004 = 6.6496 for 3 (2.2165); the return of 4 at
  // 2.2167 brings 8.8668: 15.5164 for 7, average 2.2166, and the 4 back into
  // available stock. B: 56.00 for 10 (5.6), 3 moved out at 5.6, 2 sold.
  expect_cards({{kA, 7, 7, 15.5164, 2.2166}, {kB, 5, 5, 28, 5.6}}, "warehouse 1");
  // The sale of 12 A empties the first batch and takes 2 of the second; the
  // return refills the second batch with its 2 and the first with 2. The
  // transfer moves no batch.
  expect_batches({{kA, 10, 2.00, 8, 2}, {kB, 4, 5, 2, 2}, {kA, 5, 2.65, 0, 5}, {kB, 6, 6, 0, 6}});
  expect_turnover({{1, kA, 10, 2.00, "PZ", 10},
                   {1, kB, 4, 5, "PZ", 4},
                   {2, kA, 5, 2.65, "PZ", 15},
                   {2, kB, 6, 6, "PZ", 10},
                   {3, kB, 3, 5.6, "MM", 7},
                   {4, kA, 12, 2.2167, "FV", 3},
                   {4, kB, 2, 5.6, "FV", 5},
                   {5, kA, -4, 2.2167, "FV", 7}},
                  "warehouse 1");
  expect_entries({{1, "PZ", "00001/24/_01", 60},
                  {2, "PZ", "00002/24/_01", 120},
                  {3, "MM", "00001/24/_01", 180},
                  {4, "FV", "00001/24    ", 240},
                  {5, "FV", "00001/24    ", 300}},
                 "warehouse 1");
}

TEST_F(PostingScenario, ProducedKitAssembledAtSale) {
  ASSERT_TRUE(cx_.registry().has("prod_zest"));
  post_the_month();
  Desk desk(cx_);
  const Document fv = next([&] { return desk.sale("FV", {{kKit, 3, 0, 25, 20, "P"}}, day_, 44); });
  ASSERT_EQ(desk.assembled().size(), 1u);
  EXPECT_EQ(desk.assembled()[0].il, 3) << "the kit's own stock is 0";
  // Entering the line reserves 3 of each component. The issue takes 3 A at
  // 15.5164 / 7 (6.649886, leaving 8.8665) and 3 B at 5.6 (16.8); the kit
  // comes in at their 23.449886 (7.8166 each) and leaves at the card's
  // average 23.4499 / 3 = 7.8166, its last 0.0001 set aside.
  EXPECT_EQ(fv.costs, std::vector<double>{7.8166});
  expect_cards({{kA, 4, 4, 8.8665, 2.2166}, {kB, 2, 2, 11.2, 5.6}, {kKit, 0, 0, 0, 0}},
               "after the kit");
  ASSERT_TRUE(seek_index(s(), "MG", kKit));
  EXPECT_NEAR(num(s(), "MG", "roznice_m"), 0.0001, 1e-9);
  expect_batches({{kA, 10, 2.00, 8, 2}, {kB, 4, 5, 2, 2}, {kA, 5, 2.65, 0, 5}, {kB, 6, 6, 0, 6}});
  expect_turnover({{1, kA, 10, 2.00, "PZ", 10},
                   {1, kB, 4, 5, "PZ", 4},
                   {2, kA, 5, 2.65, "PZ", 15},
                   {2, kB, 6, 6, "PZ", 10},
                   {3, kB, 3, 5.6, "MM", 7},
                   {4, kA, 12, 2.2167, "FV", 3},
                   {4, kB, 2, 5.6, "FV", 5},
                   {5, kA, -4, 2.2167, "FV", 7},
                   {6, kA, 3, 2.2166, "RW", 4},
                   {6, kB, 3, 5.6, "RW", 2},
                   {7, kKit, 3, 7.8166, "PW", 3},
                   {8, kKit, 3, 7.8166, "FV", 0}},
                  "after the kit");
  expect_entries({{1, "PZ", "00001/24/_01", 60},
                  {2, "PZ", "00002/24/_01", 120},
                  {3, "MM", "00001/24/_01", 180},
                  {4, "FV", "00001/24    ", 240},
                  {5, "FV", "00001/24    ", 300},
                  {6, "RW", "00001/24/P01", 358},
                  {7, "PW", "00001/24/P01", 359},
                  {8, "FV", "00002/24    ", 360}},
                 "after the kit");
}

TEST_F(PostingScenario, ASaleWhoseLinesCannotBePostedIsNeitherNumberedNorRegistered) {
  Desk desk(cx_);
  next([&] { return desk.receipt({{kA, 10, 2.00, 0, 3, ""}}, day_, 7); });
  const uint32_t entries = s().reccount("REJ"), lines = s().reccount("OBR");
  s().lock_wait_ms = 20;
  ErrorSink other_errors;
  auto other =
      store::Table::open(s().area("DSP")->table->path(), store::OpenMode::Shared, other_errors);
  ASSERT_TRUE(other && other->lock_file());  // another station posting its own document
  set_var(cx_, "was_err", Value(false));
  const Document stopped = desk.sale("FV", {{kA, 2, 0, 5, 6, ""}}, day_, 44);
  EXPECT_EQ(stopped.number, 0);
  EXPECT_EQ(cx_.errors().last().number, 108);
  EXPECT_TRUE(var_flag(cx_, "was_err"));
  EXPECT_EQ(s().reccount("REJ"), entries);
  EXPECT_EQ(s().reccount("OBR"), lines);
  EXPECT_EQ(mg(kA, "stan"), 10);
  other.reset();
  const Document fv = next([&] { return desk.sale("FV", {{kA, 2, 0, 5, 6, ""}}, day_, 44); });
  EXPECT_EQ(fv.number, 1) << "the stopped sale took no number";
  EXPECT_EQ(s().reccount("OBR"), lines + 1);
}

}  // namespace
}  // namespace qel::trade
