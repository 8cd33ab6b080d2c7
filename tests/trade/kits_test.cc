// prod_zest: a produced kit assembled at sale by an issue of its components
// and a receipt of the kit.
#include "trade/posting/kits.h"

#include <gtest/gtest.h>

#include "platform/text/format.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

// The fixture builds one small kit whose figures can be followed by hand: kit 10 takes two of part
// 1 and one of service 2. The tests call assemble, which changes the stock rows and appends to REJ
// and OBR, then read the results back. The prices and quantities set up here feed the expected
// totals, so changing one means reworking the numbers in several tests.
class KitAssembly : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    set_var(cx_, "mag_akt", Value(1));
    set_var(cx_, "has_user", Value("ADAM"));
    // kit 10 = 2 of A (1) + 1 service S (2)
    goods(10, {{"zestaw", Value("Z")}, {"typ_zest", Value("P")}});
    goods(1);
    goods(2, {{"uzup", Value("U")}});
    card(10, {{"cenas", Value(50)}});
    card(1,
         {{"stan", Value(10)}, {"stan_wz", Value(25)}, {"cenaz", Value(2.5)}, {"cenas", Value(4)}});
    card(2, {{"cenaz", Value(4)}, {"cenas", Value(6)}});
    component(10, 1, 2);
    component(10, 2, 1);
  }
  // One ZS row per part makes up the recipe, and replace fills the row that append_blank has just
  // made current. The quantity is for a single kit: with qty 2, assembling 3 kits uses 6 pieces.
  void component(double kit, double part, double qty) {
    ASSERT_TRUE(s().append_blank("ZS"));
    ASSERT_TRUE(s().replace(
        "ZS", {{"indeks", Value(kit, 0)}, {"indeks_bis", Value(part, 0)}, {"ilosc", Value(qty)}}));
  }
  void assemble(double il) { prod_zest(cx_, 10, il, sale_date_, sale_time_, "00007/24"); }
  // Field of the n-th record (1-based) of an alias.
  Value at(const char* alias, uint32_t n, const char* field) {
    // This moves the alias's current record and leaves it there, so code that later relies on the
    // current row has to seek again.
    s().go(n, alias);
    return val(s(), alias, field);
  }
  // The date is one day before the timestamp on purpose of the checks: a REJ row whose data came
  // from the time argument would show 5 March instead of 4 March.
  const Date sale_date_ = *Date::from_ymd(2024, 3, 4);
  const DateTime sale_time_ = *DateTime::from_parts(2024, 3, 5, 10, 0, 5);
};

TEST_F(KitAssembly, IssueOfComponentsAndReceiptOfTheKit) {
  assemble(3);
  // Part 1 goes out at its average cost, 25 / 10 = 2.5. Three kits take 6 pieces worth 15, which
  // leaves 4 pieces worth 10.
  EXPECT_EQ(mg(1, "stan"), 4);
  EXPECT_EQ(mg(1, "stan_wz"), 10);
  EXPECT_EQ(mg(1, "rom"), 6);
  EXPECT_EQ(mg(1, "rom_wz"), 15);
  EXPECT_EQ(mg(2, "stan"), 0) << "a service keeps no stock";
  EXPECT_EQ(mg(10, "stan"), 3);
  // The kit comes in at the cost of what went into it: 15 for part 1 plus 3 services at 4, which
  // is 12, makes 27.
  EXPECT_EQ(mg(10, "stan_wz"), 27);
  EXPECT_EQ(mg(10, "prm_wz"), 27);
  EXPECT_EQ(mg(10, "stan_dp"), 0) << "available stock is not changed";

  ASSERT_EQ(s().reccount("REJ"), 2u);
  // At sale prices the parts are worth 6 * 4 + 3 * 6 = 42 and the kits 3 * 50 = 150, while the
  // cost of 27 is the same on both sides. The issue is stamped two seconds and the receipt one
  // second before the sale at 10:00:05, so time_rej sorts them issue, receipt, sale; godzina keeps
  // the time of the sale.
  struct Entry {
    const char* rodzaj;
    const char* dokument;
    int second;
    double wart_z, wart_s;
  } entries[] = {{"RW", "00001/24/P01", 3, 27, 42}, {"PW", "00001/24/P01", 4, 27, 150}};
  for (uint32_t i = 0; i < 2; ++i) {
    const Entry& e = entries[i];
    EXPECT_EQ(at("REJ", i + 1, "rodzaj").text(), e.rodzaj);
    EXPECT_EQ(text::alltrim(at("REJ", i + 1, "dokument").text()), e.dokument) << e.rodzaj;
    EXPECT_EQ(text::alltrim(at("REJ", i + 1, "dokument_k").text()), "00007/24") << e.rodzaj;
    EXPECT_EQ(at("REJ", i + 1, "time_rej").datetime(),
              *DateTime::from_parts(2024, 3, 5, 10, 0, e.second))
        << e.rodzaj;
    EXPECT_EQ(at("REJ", i + 1, "godzina").text(), "10:00:05") << e.rodzaj;
    EXPECT_EQ(at("REJ", i + 1, "data").date(), sale_date_) << e.rodzaj;
    EXPECT_EQ(at("REJ", i + 1, "kontrahent").number(), 8000) << e.rodzaj;
    EXPECT_EQ(at("REJ", i + 1, "wart_z").number(), e.wart_z) << e.rodzaj;
    EXPECT_EQ(at("REJ", i + 1, "wart_s").number(), e.wart_s) << e.rodzaj;
    EXPECT_EQ(at("REJ", i + 1, "user").text(), "ADAM") << e.rodzaj;
  }
  // The stan column is the stock left after the line, and num_ewid ties a line to its REJ entry:
  // both components to 1, the kit to 2. The kit's unit cost is 27 / 3 = 9.
  struct Line {
    double indeks, ilosc, cenaz, stan;
    const char* rodzaj;
    double num_ewid;
  } lines[] = {{1, 6, 2.5, 4, "RW", 1}, {2, 3, 4, 0, "RW", 1}, {10, 3, 9, 3, "PW", 2}};
  ASSERT_EQ(s().reccount("OBR"), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    const Line& l = lines[i];
    EXPECT_EQ(at("OBR", i + 1, "indeks").number(), l.indeks);
    EXPECT_EQ(at("OBR", i + 1, "ilosc").number(), l.ilosc) << l.indeks;
    EXPECT_EQ(at("OBR", i + 1, "cenaz").number(), l.cenaz) << l.indeks;
    EXPECT_EQ(at("OBR", i + 1, "cenar").number(), l.cenaz) << l.indeks;
    EXPECT_EQ(at("OBR", i + 1, "stan").number(), l.stan) << l.indeks;
    EXPECT_EQ(at("OBR", i + 1, "rodzaj").text(), l.rodzaj) << l.indeks;
    EXPECT_EQ(at("OBR", i + 1, "num_ewid").number(), l.num_ewid) << l.indeks;
    EXPECT_EQ(at("OBR", i + 1, "vat").number(), -2) << l.indeks;
    EXPECT_EQ(at("OBR", i + 1, "status").text(), "P") << l.indeks;
  }
}

TEST_F(KitAssembly, ComponentsAtTheEdgesOfStock) {
  // One kit takes two pieces of part 1. With nothing in stock there is no average, so cenaz 3 is
  // used and the card ends at -2 worth -6. In the last case the two pieces carry no value and are
  // also costed at 3; that would leave -6 on an empty card, so the -6 goes to roznice_m and
  // stan_wz returns to 0.
  struct Case {
    const char* what;
    double stan, stan_wz, cenaz;
    double il;
    double stan_after, stan_wz_after, roznice_m, cost;
  } cases[] = {
      {"no stock: costed at cenaz, below zero", 0, 0, 3, 1, -2, -6, 0, 3},
      {"negative stock and negative cenaz: cost 0", -1, 0, -3, 1, -3, 0, 0, 0},
      {"stock to exactly 0: the value left is set aside", 2, 0, 3, 1, 0, 0, -6, 3},
  };
  for (const Case& c : cases) {
    // The replace below writes to the current MG row, and the previous case's assembly may have
    // left another one current.
    ASSERT_TRUE(seek_index(s(), "MG", 1));
    s().replace("MG", {{"stan", Value(c.stan)},
                       {"stan_wz", Value(c.stan_wz)},
                       {"cenaz", Value(c.cenaz)},
                       {"roznice_m", Value(0)}});
    // OBR keeps the lines of earlier cases, so the line for part 1 is the first one past this
    // count.
    const uint32_t before = s().reccount("OBR");
    assemble(c.il);
    EXPECT_NEAR(mg(1, "stan"), c.stan_after, 1e-9) << c.what;
    EXPECT_NEAR(mg(1, "stan_wz"), c.stan_wz_after, 1e-9) << c.what;
    EXPECT_NEAR(mg(1, "roznice_m"), c.roznice_m, 1e-9) << c.what;
    EXPECT_NEAR(at("OBR", before + 1, "cenaz").number(), c.cost, 1e-9) << c.what;
  }
}

TEST_F(KitAssembly, NumberTextOfTheWarehouse) {
  set_var(cx_, "mag_akt", Value(3));
  ASSERT_TRUE(s().append_blank("NPR"));
  // The stored 16 is the last number used, so the issue gets 17, and warehouse 3 gives the ending
  // P03. The first test adds no such row and starts at 00001.
  ASSERT_TRUE(s().replace("NPR", {{"magazyn", Value(3)}, {"num_rw", Value(16)}}));
  assemble(1);
  EXPECT_EQ(text::alltrim(at("REJ", 1, "dokument").text()), "00017/24/P03");
}

TEST_F(KitAssembly, NothingToAssemble) {
  assemble(0);
  assemble(-1);
  prod_zest(cx_, 11, 2, sale_date_, sale_time_, "x");  // no stock card
  EXPECT_EQ(s().reccount("REJ"), 0u);
  EXPECT_EQ(s().reccount("OBR"), 0u);
  EXPECT_EQ(mg(1, "stan"), 10);
}

}  // namespace
}  // namespace qel::trade
