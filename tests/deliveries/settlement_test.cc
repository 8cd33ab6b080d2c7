/*
 * Checks the arithmetic of a settlement before anything is registered: the exchange rate chosen
 * for the invoice, the new purchase prices, and the delivery, correction and final blocks. Most
 * tests store a PZ with pz, open it with settle, type prices through set_new_price and read the
 * blocks back. The delivery block comes from the PZ's stored values and the final block from the
 * lines, and the correction is the difference between them.
 */
#include "deliveries/settlement.h"

#include <gtest/gtest.h>

#include "deliveries/deliveries_fixture.h"
#include "deliveries/rate_lookup.h"

namespace qel::deliveries::testing {
namespace {

// Index of a rate in the net and VAT arrays. It is used only for rates with a slot of their own;
// the test with rate 15 reads the remaining sums instead.
size_t slot(int rate) {
  return static_cast<size_t>(slot_of(rate));
}

// Only a table dated strictly before the invoice counts: an invoice of 10 May takes the table of 8
// May, not that of the same day. A USD table of 9 May does not serve a EUR invoice. Without a
// table the rate is 0, while PLN needs none and gets 1.
TEST_F(DeliveriesTest, TheRateIsThatOfTheLatestTableBeforeTheInvoiceDate) {
  rate("EUR", ymd(2024, 5, 8), 4.3210, "088/A/NBP/2024");
  rate("EUR", ymd(2024, 5, 10), 4.3300, "090/A/NBP/2024");
  rate("USD", ymd(2024, 5, 9), 4.0100, "089/A/NBP/2024");
  const struct {
    const char* wal;
    Date invoice;
    double kurs;
    const char* tabela;
    Date tab_data;
  } cases[] = {
      {"EUR", ymd(2024, 5, 10), 4.3210, "088/A/NBP/2024", ymd(2024, 5, 8)},
      {"EUR", ymd(2024, 5, 11), 4.3300, "090/A/NBP/2024", ymd(2024, 5, 10)},
      {"EUR", ymd(2024, 5, 9), 4.3210, "088/A/NBP/2024", ymd(2024, 5, 8)},
      {"EUR", ymd(2024, 5, 7), 0, "brak danych", {}},
      {"GBP", ymd(2024, 5, 11), 0, "brak danych", {}},
      {"", ymd(2024, 5, 11), 0, "brak danych", {}},
      {"PLN", ymd(2024, 5, 11), 1, "nie dotyczy", {}},
  };
  for (const auto& c : cases) {
    const InvoiceRate r = licz_kurs(s(), c.wal, c.invoice);
    EXPECT_DOUBLE_EQ(r.kurs, c.kurs) << c.wal << " " << c.invoice.dtos();
    EXPECT_EQ(r.tabela, c.tabela) << c.wal << " " << c.invoice.dtos();
    EXPECT_EQ(r.tab_data, c.tab_data) << c.wal << " " << c.invoice.dtos();
  }
}

// 2.50 x 4.3210 = 10.8025 is rounded to 10.80 first, so ten pieces cost 108.00. Rounding only the
// total would give 108.03.
TEST_F(DeliveriesTest, TheNewPurchasePriceIsRoundedBeforeTheQuantity) {
  goods(501, {{"nazwa", Value("Filtr oleju")}, {"kod_prod", Value("F-1")}});
  rate("EUR", ymd(2024, 3, 1), 4.3210, "042/A/NBP/2024");
  const uint32_t r = pz(7, {{501, 10, 23, 10.70, 2.50}}, {{"wart_r_23", Value(107.0, 3)}}, "EUR");
  Settlement st = settle(r);
  EXPECT_EQ(st.invoice().tb_wal, "EUR");
  EXPECT_DOUBLE_EQ(st.invoice().tb_kurs, 4.3210);
  ASSERT_EQ(st.rows().size(), 1u);
  EXPECT_EQ(st.rows()[0].nazwa, "Filtr oleju");
  EXPECT_DOUBLE_EQ(st.rows()[0].n_cenaz, 10.80);
  EXPECT_DOUBLE_EQ(st.final_block().net[slot(23)], 108.00);
  EXPECT_DOUBLE_EQ(st.suma_dew(), 25.00);
}

TEST_F(DeliveriesTest, TheThreeBlocksOfAPriceRaisedAt22) {
  const uint32_t r =
      pz(3, {{601, 10, 22, 10.00}}, {{"wart_r_22", Value(100.0, 3)}, {"vat_22", Value(22.0, 3)}});
  Settlement st = settle(r);
  EXPECT_EQ(st.invoice().tb_wal, "PLN");
  EXPECT_EQ(st.invoice().tb_tab, "nie dotyczy");
  EXPECT_DOUBLE_EQ(st.rows()[0].n_cenaz, 0);  // a domestic line starts at 0
  st.set_new_price(0, 10.50);
  EXPECT_DOUBLE_EQ(st.rows()[0].n_cenaz, 10.50);
  EXPECT_DOUBLE_EQ(st.final_block().net[slot(22)], 105.00);
  EXPECT_DOUBLE_EQ(st.final_block().vat[slot(22)], 23.10);
  EXPECT_DOUBLE_EQ(st.correction().net[slot(22)], 5.00);
  // VAT is corrected as a difference too: 105 x 22% = 23.10 less the stored 22.00.
  EXPECT_DOUBLE_EQ(st.correction().vat[slot(22)], 1.10);
  EXPECT_DOUBLE_EQ(st.delivery().gross(), 122.00);
  EXPECT_DOUBLE_EQ(st.correction().gross(), 6.10);
  EXPECT_DOUBLE_EQ(st.final_block().gross(), 128.10);
  EXPECT_EQ(st.shown_main(), 22);
  EXPECT_EQ(st.shown_partner(), 7);
}

// A later line of another family takes the pair over: 22 then 8 shows 23 and 8, and the 22% line
// moves to the remaining sum. A rate such as 19 after 22, or 12 after 9, leaves the pair as it
// was.
TEST_F(DeliveriesTest, TheLastLineOfARateFamilyChoosesThePairShown) {
  const struct {
    std::vector<int> rates;
    int main, partner;
    std::vector<int> rest;  // rates whose values go to the remaining sum
  } cases[] = {
      {{22, 8}, 23, 8, {22}},  {{8, 22}, 22, 7, {8}},  {{5}, 23, 8, {5}},
      {{22, 19}, 22, 7, {19}}, {{9, 12}, 24, 9, {12}},
  };
  double ne = 10;
  for (const auto& c : cases) {
    std::vector<PzLine> lines;
    // With quantity 1 and the price of 100 typed below, each line's net is 100 and its VAT equals
    // the rate's number.
    for (int v : c.rates) lines.push_back({700 + static_cast<double>(lines.size()), 1, v, 0});
    Settlement st = settle(pz(++ne, lines, {}));
    for (size_t i = 0; i < lines.size(); ++i) st.set_new_price(i, 100);
    EXPECT_EQ(st.shown_main(), c.main) << ne;
    EXPECT_EQ(st.shown_partner(), c.partner) << ne;
    double rest_net = 0, rest_vat = 0;
    for (int v : c.rest) {
      rest_net += 100;
      rest_vat += v;
    }
    EXPECT_DOUBLE_EQ(st.final_block().rest_net(c.main, c.partner), rest_net) << ne;
    EXPECT_DOUBLE_EQ(st.final_block().rest_vat(c.main, c.partner), rest_vat) << ne;
    double gross = 0;
    for (int v : c.rates) gross += 100 + v;
    EXPECT_DOUBLE_EQ(st.final_block().gross(), gross) << ne;
  }
}

// Two pieces at 50 with 15% VAT give 100 and 15. They appear in neither shown rate but still count
// in the gross of 127.30.
TEST_F(DeliveriesTest, ARateWithoutASlotCountsAmongTheRemainingRates) {
  Settlement st = settle(pz(20, {{801, 2, 15, 0}, {802, 1, 23, 0}}, {}));
  st.set_new_price(0, 50);
  st.set_new_price(1, 10);
  EXPECT_DOUBLE_EQ(st.final_block().rest_net(23, 8), 100);
  EXPECT_DOUBLE_EQ(st.final_block().rest_vat(23, 8), 15);
  EXPECT_DOUBLE_EQ(st.final_block().gross(), 100 + 15 + 10 + 2.30);
}

TEST_F(DeliveriesTest, ServicesCountInTheirSlotAndInTheServiceValues) {
  goods(901, {{"uzup", Value("U")}});
  const uint32_t r = pz(21, {{901, 2, 23, 40, 0}, {902, 1, 23, 10}},
                        {{"wart_r_23", Value(90.0, 3)}, {"koszt_trk", Value(80.0, 3)}});
  Settlement st = settle(r);
  st.set_new_price(0, 45);
  st.set_new_price(1, 10);
  EXPECT_TRUE(st.rows()[0].usluga);
  EXPECT_FALSE(st.rows()[1].usluga);  // no goods card: goods
  EXPECT_DOUBLE_EQ(st.final_block().net[slot(23)], 100);
  // The service line alone is 2 x 45 = 90, and less the 80 stored in koszt_trk that leaves 10. The
  // goods line enters only the slot's net of 100.
  EXPECT_DOUBLE_EQ(st.rnu(), 90);
  EXPECT_DOUBLE_EQ(st.knu(), 10);
}

// A typed rate reaches the prices through reprice: 2.50 x 4.5 = 11.25. The date and currency
// setters look the rate up again and reprice by themselves.
TEST_F(DeliveriesTest, ATypedRateLastsUntilADateOrTheCurrencyChanges) {
  rate("EUR", ymd(2024, 3, 1), 4.30, "042/A/NBP/2024");
  rate("EUR", ymd(2024, 3, 7), 4.40, "046/A/NBP/2024");
  Settlement st = settle(pz(30, {{501, 10, 23, 0, 2.50}}, {}, "EUR"));
  st.set_rate(4.5);
  st.reprice();
  EXPECT_DOUBLE_EQ(st.invoice().tb_kurs, 4.5);
  EXPECT_DOUBLE_EQ(st.rows()[0].n_cenaz, 11.25);
  // An invoice of 8 March takes the table of 7 March, so the typed 4.5 gives way to 4.40 and the
  // price to 11.00. The payment date moves along.
  st.set_invoice_date(ymd(2024, 3, 8));
  EXPECT_EQ(st.invoice().pole_termin, ymd(2024, 3, 8));
  EXPECT_DOUBLE_EQ(st.invoice().tb_kurs, 4.40);
  EXPECT_DOUBLE_EQ(st.rows()[0].n_cenaz, 11.00);
  st.set_rate(4.5);
  st.set_operation_date(ymd(2024, 3, 9));
  EXPECT_DOUBLE_EQ(st.invoice().tb_kurs, 4.40);
  st.set_rate(4.5);
  // The code is accepted in lower case and stored in capitals. At rate 1 the price is the currency
  // price itself, 2.50.
  st.set_currency("pln");
  EXPECT_EQ(st.invoice().tb_wal, "PLN");
  EXPECT_DOUBLE_EQ(st.invoice().tb_kurs, 1);
  EXPECT_DOUBLE_EQ(st.rows()[0].n_cenaz, 2.50);
}

TEST_F(DeliveriesTest, TheDeliveryBlockIsThePzAsStored) {
  // Stored values that differ from the lines show in the correction unchanged prices give.
  const uint32_t r =
      pz(31, {{501, 10, 23, 10, 0}}, {{"wart_r_23", Value(100.5, 3)}, {"vat_23", Value(23.12, 3)}});
  Settlement st = settle(r);
  st.set_new_price(0, 10);
  // The line gives 100 net and 23.00 VAT against the stored 100.50 and 23.12, so the correction is
  // negative although the price did not change.
  EXPECT_DOUBLE_EQ(st.correction().net[slot(23)], -0.50);
  EXPECT_DOUBLE_EQ(st.correction().vat[slot(23)], -0.12);
  // Opening again starts from the PZ: the typed price is gone.
  Settlement again = settle(r);
  EXPECT_DOUBLE_EQ(again.rows()[0].n_cenat, 0);
}

}  // namespace
}  // namespace qel::deliveries::testing
