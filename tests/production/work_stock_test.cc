// Receipts and consumptions of the work-order register posted as stock
// documents: the card after each kind and sign (a missing card created with
// zero prices, a negative receipt and a negative consumption, a consumption
// that empties the card), and each line's own VAT rate in the document.
#include "production/register/work_stock.h"

#include <cmath>

#include "production/work_order_fixture.h"

namespace qel::production {
namespace {

// Adds a way to edit a goods card and to read a field from the record an alias currently stands
// on, so a test has to position the table before it calls field().
class WorkStock : public testing::WorkOrderTest {
 protected:
  // The seek makes the goods record current and replace writes to that one, so CN stays on ind
  // afterwards. A failed ASSERT leaves only this helper; the calling test runs on.
  void set_goods(double ind, const store::Fields& f) {
    ASSERT_TRUE(trade::seek_index(s(), "CN", ind));
    ASSERT_TRUE(s().replace("CN", f));
  }
  double field(const char* alias, const char* f) { return trade::num(s(), alias, f); }
};

TEST_F(WorkStock, TheCardAfterEachKindAndSign) {
  // A receipt adds quantity and leaves stan_wz alone: 10 on hand worth 50 plus 10 more gives 50 /
  // 20 = 2.5, and a receipt of -3 gives 50 / 7 = 7.143. A consumption of 4 at 25 / 10 = 2.5 takes
  // 10 off the value, leaving 15. Emptying 3 worth 10 moves 3 * 3.333 = 9.999 to rom_wz and the
  // remaining 0.001 to roznice_m, so the value ends at exactly 0 while cenaz keeps 3.3333.
  const struct Case {
    const char* name;
    bool card;
    double stan, stan_wz;
    const char* tp;
    double q;
    double stan_after, stan_wz_after, cenaz_after;
    const char* counter;
    double counter_value;
    double roznice_m;
  } cases[] = {
      {"receipt onto stock at value", true, 10, 50, "PZ", 10, 20, 50, 2.5, "prm", 10, 0},
      {"receipt onto a missing card", false, 0, 0, "PZ", 5, 5, 0, 0, "prr", 5, 0},
      {"consumption at the average", true, 10, 25, "RW", 4, 6, 15, 2.5, "rom_wz", 10, 0},
      {"negative receipt", true, 10, 50, "PZ", -3, 7, 50, 7.143, "prm", -3, 0},
      {"negative consumption", true, 10, 25, "RW", -2, 12, 30, 2.5, "ror", -2, 0},
      {"consumption emptying the card", true, 3, 10, "RW", 3, 0, 0, 3.3333, "rom_wz", 9.999, 0.001},
  };
  double ind = 100;
  for (const Case& k : cases) {
    // A new goods number for each case, from 101 on, keeps one case's card and counters out of the
    // next.
    ++ind;
    goods(ind, {{"nazwa", Value(k.name)}});
    if (k.card)
      card(ind, {{"stan", Value(k.stan, 3)},
                 {"stan_dp", Value(k.stan, 3)},
                 {"stan_wz", Value(k.stan_wz, 4)},
                 {"cenaz", Value(k.stan ? k.stan_wz / k.stan : 0, 4)}});
    part(1, ind, 10);
    operation_rows(1, {{ind, k.q}});
    ASSERT_TRUE(rej_qorv(cx_, call(k.tp))) << k.name;
    EXPECT_NEAR(mg(ind, "stan"), k.stan_after, 1e-9) << k.name;
    EXPECT_NEAR(mg(ind, "stan_dp"), k.stan_after, 1e-9) << k.name;
    EXPECT_NEAR(mg(ind, "stan_wz"), k.stan_wz_after, 1e-9) << k.name;
    EXPECT_NEAR(mg(ind, "cenaz"), k.cenaz_after, 1e-9) << k.name;
    EXPECT_NEAR(mg(ind, k.counter), k.counter_value, 1e-9) << k.name;
    EXPECT_NEAR(mg(ind, "roznice_m"), k.roznice_m, 1e-9) << k.name;
    EXPECT_EQ(part_of(1, ind, std::string(k.tp) == "PZ" ? "il_pz" : "il_zab"), k.q) << k.name;
    // The turnover line and the entry at the card's average after the line.
    s().go_bottom("OBR");
    EXPECT_EQ(field("OBR", "indeks"), ind) << k.name;
    EXPECT_EQ(field("OBR", "ilosc"), k.q) << k.name;
    EXPECT_EQ(field("OBR", "cenaz"), mg(ind, "cenaz")) << k.name;
    EXPECT_EQ(field("OBR", "kontrahent"), 9999) << k.name;
    EXPECT_EQ(field("OBR", "num_ewid"), var("glob_ne")) << k.name;
    ASSERT_TRUE(s().go_bottom("REJ"));
    EXPECT_EQ(trade::txt(s(), "REJ", "rodzaj"), k.tp) << k.name;
    // The value uses cenaz as it is after the line: the negative receipt enters 7.143 * -3 =
    // -21.429.
    EXPECT_NEAR(field("REJ", "wart_z"), trade::r3(mg(ind, "cenaz") * k.q), 1e-9) << k.name;
  }
  EXPECT_EQ(s().area(30), nullptr) << "the register's lock let go";
}

TEST_F(WorkStock, EachLineTakesItsOwnItemsRate) {
  set_goods(10, {{"vat", Value(23)}});
  set_goods(20, {{"vat", Value(8)}});
  set_goods(500, {{"vat", Value(5)}});
  card(10, {{"stan", Value(10, 3)}, {"stan_wz", Value(50, 4)}});
  card(20, {{"stan", Value(4, 3)}, {"stan_wz", Value(40, 4)}});
  // Leaves CN on item 500 at 5 %, so a posting that took the rate from the current record would
  // fill wart_r_5, checked below to be 0.
  ASSERT_TRUE(trade::seek_index(s(), "CN", 500)) << "another goods card current before";
  operation_rows(1, {{10, 10}, {20, 4}});
  ASSERT_TRUE(rej_qorv(cx_, call("PZ")));
  ASSERT_TRUE(s().go_bottom("REJ"));
  EXPECT_EQ(text::rtrim(trade::txt(s(), "REJ", "dokument")), "00001/24/QOR");
  // Item 10 averages 50 / 20 = 2.5, so 10 pieces make 25 and 23 % of that is 5.75. Item 20
  // averages 40 / 8 = 5, so 4 pieces make 20 and 8 % is 1.6.
  EXPECT_EQ(field("REJ", "wart_r_23"), 25);
  EXPECT_EQ(field("REJ", "vat_23"), 5.75);
  EXPECT_EQ(field("REJ", "wart_r_8"), 20);
  EXPECT_EQ(field("REJ", "vat_8"), 1.6);
  EXPECT_EQ(field("REJ", "wart_r_5"), 0);
  EXPECT_EQ(field("REJ", "kontrahent"), 9999);
  EXPECT_EQ(field("REJ", "num_ewid"), var("glob_ne"));
  std::vector<double> rates;
  for (s().go_top("OBR"); !s().eof("OBR"); s().skip(1, "OBR")) rates.push_back(field("OBR", "vat"));
  EXPECT_EQ(rates, (std::vector<double>{23, 8}));
  ASSERT_TRUE(s().go_bottom("DOST"));
  // Net and VAT of both rates together: 25 + 5.75 + 20 + 1.6 = 52.35.
  EXPECT_EQ(field("DOST", "wartosc_z"), 52.35);
  EXPECT_EQ(field("DOST", "dostawca"), 9999);
  EXPECT_EQ(field("DOST", "faktura"), 1);
  EXPECT_EQ(part_of(1, 20, "il_pz"), 4);
  // A consumption has no breakdown by rate.
  operation_rows(1, {{10, 1}});
  ASSERT_TRUE(rej_qorv(cx_, call("RW")));
  ASSERT_TRUE(s().go_bottom("REJ"));
  EXPECT_EQ(field("REJ", "wart_r_23"), 0);
  // The receipt left item 10 with 20 pieces worth 50, so one piece goes out at 2.5.
  EXPECT_EQ(field("REJ", "wart_z"), 2.5);
}

}  // namespace
}  // namespace qel::production
