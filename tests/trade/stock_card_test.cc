// upd_mg: the worked cases of stock-card posting at moving average cost.
#include "trade/posting/stock_card.h"

#include <gtest/gtest.h>

#include <cmath>

#include "trade_fixture.h"

namespace qel::trade {
namespace {

using F = std::vector<std::pair<const char*, double>>;

// Each test lays out goods or a card, posts lines through upd_mg and then reads back the MG card
// and the variable cen_zak, which carries the cost in and out of a posting.
class StockCard : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    // DOK must be open before a line can be appended to it. Tests write lokal into that line
    // before posting, or read the cost in its cenaz afterwards.
    ASSERT_TRUE(data::open_dok(cx_, 1, "M"));
    ASSERT_TRUE(s().append_blank("DOK"));  // the source line
  }
  // MgLine is filled by position and takes cr before cs, the reverse of the order here. The result
  // of upd_mg is dropped, so a failed posting shows up only through the values checked afterwards.
  void post(const char* rdz, double ind, double q, double cz, const char* kr = "F", double cs = 0,
            double cr = 0) {
    upd_mg(cx_, MgLine{rdz, ind, q, cz, cr, cs, 0, "", kr});
  }
  // Checks only the fields listed in want; a field left out may hold anything.
  void expect(double ind, const F& want, const char* what) {
    for (const auto& [f, v] : want) EXPECT_NEAR(mg(ind, f), v, 1e-9) << what << ": " << f;
  }
};

TEST_F(StockCard, FirstReceiptCreatesTheCard) {
  s().replace("DOK", {{"lokal", Value("A-12-3-REGAL-GLOWNY")}});
  cx_.vars->set("mm_data", Value(*Date::from_ymd(2024, 3, 1)));
  // 10 pieces at 2.5 give stan_wz 25, and 10 at the sale price 4 give stan_ws 40.
  post("PZ.", 1, 10, 2.5, "F", 4);
  expect(1,
         {{"stan", 10},
          {"stan_dp", 10},
          {"stan_wz", 25},
          {"stan_ws", 40},
          {"cenaz", 2.5},
          {"cenad", 2.5},
          {"prm", 10},
          {"prr", 10},
          {"prm_wz", 25},
          {"cenas", 4}},
         "first PZ.");
  EXPECT_EQ(var("cen_zak"), 2.5);
  // last_fakt keeps just the first ten characters of the source line's lokal.
  EXPECT_EQ(txt(s(), "MG", "last_fakt"), "A-12-3-REG");
  // The two dates have different sources: last_dost follows mm_data, while data_d is the clock's
  // day, as the line gives none.
  EXPECT_EQ(s().field("MG", "last_dost")->date(), *Date::from_ymd(2024, 3, 1));
  EXPECT_EQ(s().field("MG", "data_d")->date(), *Date::from_ymd(2024, 3, 5));
}

// The day a receipt stamps on its card: the one its document's posting
// gives, else today by the clock.
TEST_F(StockCard, AReceiptStampsTheDayItIsGiven) {
  const Date today = cx_.clock().today();
  const Date given = *Date::from_ymd(2023, 12, 29);
  struct Case {
    const char* name;
    Date day;
    Date stamped;
  };
  // Both cases post to the same card, so the second also shows that today replaces the older day
  // already stamped there.
  for (const Case& c : {Case{"a day given", given, given}, Case{"none given", Date(), today}}) {
    SCOPED_TRACE(c.name);
    MgLine line{"PZ.", 3, 1, 2, 0, 0, 0, "", "F"};
    line.day = c.day;
    ASSERT_TRUE(upd_mg(cx_, line));
    EXPECT_EQ(s().field("MG", "data_d")->date(), c.stamped);
  }
}

// The unit cost is rounded to four places before it is multiplied: 10 / 3 gives 3.3333, so issuing
// 1 leaves 6.6667, and issuing all 3 takes 9.9999 and leaves .0001 for roznice_m and roznice_r.
TEST_F(StockCard, WorkedCases) {
  struct Case {
    const char* what;
    F card;  // the card before (none: no card)
    const char* rdz;
    double q, cz;
    const char* kr;
    // Put into cen_zak before posting. Zero leaves the choice of cost to upd_mg; 4 overrides the
    // card's average of 2.5, so 10 - 4 = 6 stays on 3 pieces and the new average is 2.
    double cen_zak_given;
    F want;
    double cost;  // cen_zak handed back
  } cases[] = {
      {"issue at the average",
       {{"stan", 3}, {"stan_dp", 3}, {"stan_wz", 10}},
       "RW.",
       1,
       0,
       "F",
       0,
       {{"stan", 2}, {"stan_wz", 6.6667}, {"stan_dp", 3}, {"rom", 1}},
       3.3333},
      {"issue to zero sets the rest aside",
       {{"stan", 3}, {"stan_dp", 3}, {"stan_wz", 10}},
       "RWK",
       3,
       0,
       "F",
       0,
       {{"stan", 0},
        {"stan_wz", 0},
        {"roznice_m", .0001},
        {"roznice_r", .0001},
        {"stan_dp", 0},
        {"cenaz", 0}},
       3.3333},
      {"service sold",
       {{"stan", 5}, {"stan_dp", 5}, {"stan_wz", 10}},
       "FV",
       2,
       0,
       "U",
       0,
       {{"stan", 5}, {"stan_dp", 5}, {"stan_wz", 10}, {"spm", 2}, {"spm_wz", 0}},
       0},
      {"RW. with kr F keeps available stock",
       {{"stan", 4}, {"stan_dp", 3}, {"stan_wz", 8}},
       "RW.",
       1,
       0,
       "F",
       0,
       {{"stan", 3}, {"stan_dp", 3}, {"stan_wz", 6}},
       2},
      {"RW. with kr R lowers it",
       {{"stan", 4}, {"stan_dp", 3}, {"stan_wz", 8}},
       "RW.",
       1,
       0,
       "R",
       0,
       {{"stan", 3}, {"stan_dp", 2}, {"stan_wz", 6}},
       2},
      {"the caller's cost wins",
       {{"stan", 4}, {"stan_dp", 4}, {"stan_wz", 10}},
       "RW.",
       1,
       0,
       "F",
       4,
       {{"stan", 3}, {"stan_wz", 6}, {"rom_wz", 4}, {"cenaz", 2}},
       4},
      {"correction sale K1 with its own cost",
       {{"stan", 4}, {"stan_dp", 4}, {"stan_wz", 10}},
       "FV",
       1,
       3,
       "K1",
       0,
       {{"stan", 3}, {"stan_dp", 3}, {"stan_wz", 7}, {"spm_wz", 3}},
       3},
      {"ZL. only closes",
       {{"stan", 0}, {"stan_wz", .5}, {"cenaz", 1.25}},
       "ZL.",
       1,
       7,
       "F",
       0,
       {{"stan", 0}, {"stan_wz", 0}, {"roznice_m", .5}, {"roznice_r", .5}, {"cenaz", 1.25}},
       7},
      {"PZK leaves available stock",
       {{"stan", 2}, {"stan_dp", 1}, {"stan_wz", 4}},
       "PZK",
       2,
       3,
       "F",
       0,
       {{"stan", 4}, {"stan_dp", 1}, {"stan_wz", 10}, {"cenaz", 2.5}},
       3},
      {"MM! lowers available stock",
       {{"stan", 4}, {"stan_dp", 4}, {"stan_wz", 10}},
       "MM!",
       1,
       0,
       "F",
       0,
       {{"stan", 3}, {"stan_dp", 3}, {"stan_wz", 7.5}, {"prm", -1}},
       2.5},
      {"KM. lowers available stock",
       {{"stan", 4}, {"stan_dp", 4}, {"stan_wz", 10}},
       "KM.",
       1,
       0,
       "F",
       0,
       {{"stan", 3}, {"stan_dp", 3}},
       2.5},
  };
  // Every case gets a card number of its own, from 101 up, so no case starts from stock left by
  // another.
  double ind = 100;
  for (const Case& c : cases) {
    ++ind;
    Fields f;
    for (const auto& [k, v] : c.card) f.emplace_back(k, Value(v));
    card(ind, f);
    // Needed in each round: upd_mg leaves its cost in cen_zak, and the next case would otherwise
    // take it as a cost given by the caller.
    cx_.vars->set("cen_zak", Value(c.cen_zak_given));
    post(c.rdz, ind, c.q, c.cz, c.kr);
    expect(ind, c.want, c.what);
    EXPECT_NEAR(var("cen_zak"), c.cost, 1e-9) << c.what;
  }
}

TEST_F(StockCard, SetAsideValueReturnsAtTheNextLine) {
  card(1, {{"stan", Value(3)}, {"stan_dp", Value(3)}, {"stan_wz", Value(10)}});
  post("RWK", 1, 3, 0);
  // The issue took 3 x 3.3333 = 9.9999 out of 10 and set .0001 aside. The receipt adds that to its
  // 5 x 2, giving 10.0001, and clears both roznice fields; the average still rounds to 2.
  post("PZ.", 1, 5, 2);
  expect(1, {{"stan", 5}, {"stan_wz", 10.0001}, {"cenaz", 2}, {"roznice_m", 0}, {"roznice_r", 0}},
         "receipt after zero");
}

TEST_F(StockCard, AssembledKitLineMovesNoStock) {
  // With these marks on the goods and kr K, the sale counts in spm but takes no pieces or value
  // off the card, and its cost is zero.
  goods(1, {{"zestaw", Value("Z")}, {"typ_zest", Value("K")}});
  card(1, {{"stan", Value(2)}, {"stan_dp", Value(2)}, {"stan_wz", Value(6)}});
  post("FV", 1, 1, 0, "K");
  expect(1, {{"stan", 2}, {"stan_dp", 2}, {"stan_wz", 6}, {"spm", 1}, {"spm_wz", 0}}, "kit K");
  EXPECT_EQ(var("cen_zak"), 0);
}

TEST_F(StockCard, TransferCarriesTheCostToTheIncomingLeg) {
  card(1, {{"stan", Value(4)}, {"stan_dp", Value(2)}, {"stan_wz", Value(10)}});
  // The outgoing leg costs 10 / 4 = 2.5 and is booked as a negative receipt in prm. stan_dp stays
  // at 2 although stan falls from 4 to 2.
  post("MM.", 1, 2, 0);
  EXPECT_EQ(num(s(), "DOK", "cenaz"), 2.5);
  expect(1, {{"stan", 2}, {"stan_dp", 2}, {"stan_wz", 5}, {"prm", -2}}, "outgoing");
  // The negative quantity makes this the incoming leg. It gives no price, so the 2.5 that values
  // it at 5 has to come from the leg before; the two must be posted in this order.
  post("MM.", 2, -2, 0);  // the target warehouse's card
  expect(2, {{"stan", 2}, {"stan_dp", 2}, {"stan_wz", 5}, {"cenaz", 2.5}, {"prm", 2}}, "incoming");
  EXPECT_EQ(var("cen_zak"), 2.5);
}

TEST_F(StockCard, DudMarkClearedByAPurchaseOnly) {
  goods(1, {{"status_1", Value("B")}});
  post("PW.", 1, 1, 1);
  // The mark is checked between the two postings, since after PZ. it would be blank whether or not
  // PW. had wrongly cleared it.
  seek_index(s(), "CNZ", 1);
  EXPECT_EQ(txt(s(), "CNZ", "status_1"), "B");
  post("PZ.", 1, 1, 1);
  seek_index(s(), "CN", 1);
  s().refresh_record("CN");
  EXPECT_EQ(txt(s(), "CN", "status_1"), " ");
}

// Posting works on other tables, but code that calls it goes on using its own selected area, so
// that area must be current again on return.
TEST_F(StockCard, KeepsTheCallersArea) {
  s().select("KODY");
  post("PZ.", 1, 1, 1);
  EXPECT_EQ(s().current(), s().area_of("KODY"));
}

}  // namespace
}  // namespace qel::trade
