// The production receipt's component issue: components at their average
// cost, the product's cost per unit, services without stock, and the
// refusals before anything is written; a step that fails (its number not
// had) undoes the issue and says so.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "stock_fixture.h"
#include "trade/posting/numbering.h"
#include "trade/posting_kill.h"

namespace qel::stock::testing {
namespace {

// Goods 20 are a product made of two pieces of 21, one of 22 and one of the service 23, held as
// rows of ZS. The service has no stock card.
class ProductionTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    category("PW", 6, "Produkcja");
    goods(20, {{"nazwa", Value("Zestaw")}, {"zestaw", Value("Z")}, {"typ_zest", Value("P")}});
    goods(21, {{"nazwa", Value("A")}});
    goods(22, {{"nazwa", Value("B")}});
    goods(23, {{"nazwa", Value("Montaż")}, {"uzup", Value("U")}});
    // The average cost is stan_wz over stan: 100 / 10 = 10 for goods 21 and 22 / 4 = 5.5 for goods
    // 22.
    card(21, {{"stan", Value(10.0)}, {"stan_dp", Value(10.0)}, {"stan_wz", Value(100.0)}});
    card(22, {{"stan", Value(4.0)}, {"stan_dp", Value(4.0)}, {"stan_wz", Value(22.0)}});
    for (auto [part, per] : {std::pair{21.0, 2.0}, std::pair{22.0, 1.0}, std::pair{23.0, 1.0}}) {
      ASSERT_TRUE(s().append_blank("ZS"));
      s().replace(
          "ZS", {{"indeks", Value(20, 0)}, {"indeks_bis", Value(part, 0)}, {"ilosc", Value(per)}});
    }
  }
  // One product line in preparation, at a cost of 1 that the issue replaces; a cost still at 1
  // afterwards shows that nothing was written.
  void receipt(double qty) {
    start("PW.", 6);
    ASSERT_TRUE(s().append_blank("DOK"));
    s().replace("DOK", {{"indeks", Value(20, 0)}, {"ilosc", Value(qty)}, {"cenaz", Value(1.0)}});
  }
};

TEST_F(ProductionTest, TheComponentsAreIssuedAtTheirCostAndTheProductTakesItPerUnit) {
  receipt(3);
  const size_t entries = count("REJ");
  d().pole_rej_jux(1);
  ASSERT_EQ(d().stop, 0) << last_text();
  s().go_top("DOK");
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "cenaz"), 25.5);  // (6 x 10 + 3 x 5.5) / 3
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "cenar"), 25.5);
  std::vector<std::pair<double, std::string>> lines;
  s().scan(*s().area("DOK"), [&] {
    lines.push_back({trade::num(s(), "DOK", "ilosc"), trade::txt(s(), "DOK", "status")});
    return true;
  });
  // The product's line stays first with a blank status. The components follow as X lines, each the
  // quantity per unit times 3: 6 of goods 21, 3 of goods 22 and 3 of the service.
  EXPECT_EQ(lines,
            (std::vector<std::pair<double, std::string>>{{3, " "}, {6, "X"}, {3, "X"}, {3, "X"}}));
  EXPECT_DOUBLE_EQ(mg(21, "stan"), 4);
  EXPECT_DOUBLE_EQ(mg(22, "stan"), 1);
  // Only the issue is entered at this step, so the register grows by one and its last record is
  // the RW.
  ASSERT_EQ(count("REJ"), entries + 1);
  s().go(static_cast<uint32_t>(s().reccount("REJ")), "REJ");
  EXPECT_EQ(trade::txt(s(), "REJ", "rodzaj"), "RW");
  // 6 x 10 + 3 x 5.5; the service adds nothing to the value.
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "wart_z"), 76.5);
  EXPECT_DOUBLE_EQ(trade::num(s(), "REJ", "kontrahent"), 8000);
  EXPECT_EQ(trade::txt(s(), "REJ", "order_line").substr(0, 3), "JUX");
  // The register need not have these columns, so each is read only where it exists.
  for (const char* f : {"wart_n23", "wart_v23"}) {
    if (s().field("REJ", f)) {
      EXPECT_EQ(trade::num(s(), "REJ", f), 0) << f;
    }
  }
  EXPECT_EQ(column("OBR", "status").back().text(), "U");  // the service, without stock
}

TEST_F(ProductionTest, ShortComponentsOrANoughtQuantityWriteNothing) {
  // At 5 units goods 21 are just enough, 10 wanted and 10 there, so goods 22 alone cause the
  // refusal.
  struct Case {
    double qty;
    const char* text;
  } cases[] = {{5, "Brak możliwości zarejestrowania dokumentu:"},  // 5 B wanted, 4 there
               {0, "Ilość przyjmowanego produktu nie może być zerowa..."}};
  for (const Case& k : cases) {
    receipt(k.qty);
    const size_t entries = count("REJ");
    // The case before left stop at 1, which would hide a refusal that did not happen.
    d().stop = 0;
    d().pole_rej_jux(1);
    EXPECT_EQ(d().stop, 1);
    // Only the beginning is compared, so a message may go on after it.
    EXPECT_EQ(last_text().substr(0, std::string(k.text).size()), k.text) << k.qty;
    EXPECT_EQ(count("REJ"), entries);
    EXPECT_EQ(lines(), 1u);
    EXPECT_DOUBLE_EQ(mg(21, "stan"), 10);
  }
}

TEST_F(ProductionTest, ANumberNotHadUndoesTheIssueAndSaysSo) {
  receipt(3);
  // Drawing a number first makes sure the counter row exists and leaves NPR on it, so its value
  // and record number can be taken for the comparison at the end.
  ASSERT_GT(trade::get_fnum(cx_, 1, "RW"), 0);  // the counter row is there
  const double number = trade::num(s(), "NPR", "num_RW");
  const uint32_t row = s().recno("NPR");
  const size_t entries = count("REJ"), turnover = count("OBR");
  const std::filesystem::path go = dir_.path() / "held";
  // Another station holds the counter row for a while.
  std::thread holder([&] {
    // The lock is taken through tables reopened for the child, and the thread lets this test go on
    // while the child holds it.
    trade::testing::run_child([&] {
      if (!trade::testing::reopen_shared_tables(s()) || !s().go(row, "NPR") || !s().rlock("NPR"))
        return 3;
      // Written only after the lock is had: the loop below waits for this file, so the issue
      // cannot start before the row is held.
      std::ofstream(go) << "held";
      std::this_thread::sleep_for(std::chrono::milliseconds(1500));
      return 0;
    });
  });
  while (!std::filesystem::exists(go)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // A wait of 50 ms against a lock held for 1500 ms: the issue gives up on its number long before
  // the row is free.
  s().lock_wait_ms = 50;
  d().stop = 0;
  d().pole_rej_jux(1);
  holder.join();
  EXPECT_EQ(d().stop, 1);
  EXPECT_EQ(last_text(),
            "Rejestracja dokumentu nie powiodła się, dokument pozostaje w przygotowaniu - spróbuj "
            "ponownie...");
  // Register, turnover, stock and line table all have to be as before, since the issue touches
  // each of them when it succeeds.
  EXPECT_EQ(count("REJ"), entries);
  EXPECT_EQ(count("OBR"), turnover);
  EXPECT_DOUBLE_EQ(mg(21, "stan"), 10);
  EXPECT_DOUBLE_EQ(mg(22, "stan"), 4);
  EXPECT_EQ(lines(), 1u);
  s().go_top("DOK");
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "cenaz"), 1);
  s().go(row, "NPR");
  // The row is read again, so the comparison is with the counter as it stands now and not with a
  // copy read earlier.
  s().refresh_record("NPR");
  EXPECT_EQ(trade::num(s(), "NPR", "num_RW"), number);
}

}  // namespace
}  // namespace qel::stock::testing
