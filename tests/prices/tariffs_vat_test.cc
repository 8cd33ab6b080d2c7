// Customs tariffs kept by code, the VAT rate replaced across the catalogue,
// the displayed VAT rates, and the price types a user may choose.
#include <gtest/gtest.h>

#include "prices/price_type.h"
#include "prices/tariffs.h"
#include "prices/vat_rates.h"
#include "prices_fixture.h"

namespace qel::prices {
namespace {

using Tariffs = testing::PricesTest;
using Vat = testing::PricesTest;
using PriceType = testing::PricesTest;

// Drives the tariff, VAT and price-type functions directly, without windows, and checks both what
// they return and what they leave in tables and variables. Choices pass through shared variables:
// glob_taryfa selects the tariff to open on, and has_status decides which price types are open.
// Answers are queued in the dialogs before the call that asks.
TEST_F(Tariffs, AChangedCodeAddsARow) {
  EXPECT_FALSE(save_tariff(cx_, {"", "", 1, 2, 3}));
  EXPECT_EQ(dialogs_->last().title, "Dane niekomletne");
  ASSERT_TRUE(save_tariff(cx_, {"8708.99.97.9", "Części", 3, 0, 0}));
  ASSERT_TRUE(save_tariff(cx_, {"8708.99.97.9", "Części samochodowe", 4.5, 0, 0}));
  EXPECT_EQ(s().reccount("CLA"), 1u) << "the same code corrects its row";
  ASSERT_TRUE(save_tariff(cx_, {"8708.99.10.0", "Części samochodowe", 4.5, 0, 0}));
  ASSERT_TRUE(save_tariff(cx_, {"", "Bez kodu", 0, 0, 0}));
  // One corrected row, one new code and one row without a code: only a row lacking both code and
  // description was refused.
  EXPECT_EQ(s().reccount("CLA"), 3u);
  set("glob_taryfa", Value("8708.99.97.9"));
  open_tariffs(cx_);
  EXPECT_DOUBLE_EQ(current_tariff(cx_).stawka, 4.5);
  choose_tariff(cx_);
  EXPECT_EQ(text("glob_numer"), "8708.99.97.9");
  EXPECT_EQ(text::rtrim(text("glob_opis_1")), "Części samochodowe");
  set("glob_taryfa", Value("0000.00.00.0"));
  open_tariffs(cx_);
  // The row without a code was added last yet comes first, so the first row is meant in code
  // order.
  EXPECT_EQ(text::alltrim(current_tariff(cx_).opis), "Bez kodu") << "not found: the first row";
}

TEST_F(Vat, GoodsAloneKeepServices) {
  goods(1, {{"vat", Value(23)}});
  goods(2, {{"vat", Value(23)}, {"uzup", Value("U")}});
  goods(3, {{"vat", Value(8)}});
  dialogs_->answer(ui::Answer::No);
  EXPECT_FALSE(vat_zmien(cx_, 23, 22, true, true));
  dialogs_->answer(ui::Answer::Yes);
  ASSERT_TRUE(vat_zmien(cx_, 23, 22, true, false));
  EXPECT_EQ(dialogs_->last().text, "Stawki zostały zmienione...");
  // The -99 makes a missing card fail the comparison instead of reading whatever row is current.
  auto vat = [&](double ind) { return card_of(ind) ? trade::num(s(), "CN", "vat") : -99; };
  EXPECT_EQ(vat(1), 22);
  // Goods 2 is marked U, a service, and the last argument false leaves it at 23.
  EXPECT_EQ(vat(2), 23);
  EXPECT_EQ(vat(3), 8);
}

TEST_F(Vat, ExactlyElevenDisplayedRates) {
  set("glob_vat_b", Value(8, 0));
  std::array<bool, 16> ticks = vat_stw_open(cx_);
  int n = 0;
  for (bool t : ticks) n += t;
  EXPECT_EQ(n, 13) << "the defaults and both basic rates";
  EXPECT_FALSE(vat_stw_save(cx_, ticks));
  EXPECT_EQ(dialogs_->last().title, "Zaznaczyłeś 13 stawek... Nic z tego...");
  // Two ticks fewer bring 13 down to the 11 that the save accepts.
  ticks[1] = ticks[2] = false;  // 23 and 22
  ASSERT_TRUE(vat_stw_save(cx_, ticks));
  EXPECT_EQ(text("vtst_v23"), "0");
  EXPECT_TRUE(vat_stw_open(cx_)[1]) << "a basic rate comes back on";
}

TEST_F(PriceType, WithoutRightDOnlyDAndTheCustomersTypes) {
  row_odb(10, "3");
  row_odb(11, "H");
  set("has_status", Value("A"));
  auto on = [&](double a, double b) {
    std::string out;
    auto e = price_types_enabled(cx_, a, b);
    for (size_t i = 0; i < e.size(); ++i)
      if (e[i]) out += kPriceTypes[i];
    return out;
  };
  EXPECT_EQ(on(0, 0), "D");
  EXPECT_EQ(on(9999, 999999), "D");
  // Letters follow the order of kPriceTypes, not of the customers: 3 comes from the first and H
  // from the second, yet H is listed first.
  EXPECT_EQ(on(10, 11), "DH3");
  // A first number of -1 opens all the types even without right D.
  EXPECT_EQ(on(-1, 0), "DH123456789");
  set("has_status", Value("D"));
  EXPECT_EQ(on(0, 0), "DH123456789");
}

}  // namespace
}  // namespace qel::prices
