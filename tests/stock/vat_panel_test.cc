// The purchase summary by VAT rate: filling from the lines, the layout of
// at most eleven rows and the balancing that keeps the gross.
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

// Writes document lines straight into the DOK table, lets the desk sum them by rate and lay out
// its rows, then checks the net, VAT and gross fields. The vtst_ variables are the switches that
// say which rows may be edited, so the tests set them before pole_vat_ref or a typed correction
// reads them.
class VatPanelTest : public StockTest {
 protected:
  void add_line(double ind, double qty, double price, double vat) {
    ASSERT_TRUE(s().append_blank("DOK"));
    ASSERT_TRUE(s().replace("DOK", {{"indeks", Value(ind, 0)},
                                    {"ilosc", Value(qty)},
                                    {"cenar", Value(price)},
                                    {"vat", Value(vat, 0)}}));
  }
  double n(const char* k) { return d().num(std::string("pole_n") + k); }
  double v(const char* k) { return d().num(std::string("pole_v") + k); }
  // vat_rows and kRateSuffixes share one index, so the names come out in layout order.
  std::vector<std::string> shown_rows() {
    std::vector<std::string> out;
    for (size_t r = 0; r < 16; ++r)
      if (d().vat_rows[r].shown) out.emplace_back(trade::kRateSuffixes[r]);
    return out;
  }
};

TEST_F(VatPanelTest, ACorrectedRowMovesIntoTheFirstEditableRowBelow) {
  start("PZ.");
  add_line(1, 1, 100.00, 23);
  add_line(2, 1, 50.00, 8);
  cx_.vars->set("vtst_22", Value("0"));
  cx_.vars->set("vtst_8", Value("1"));
  d().fill_vat();
  d().pole_vat_ref();
  ASSERT_DOUBLE_EQ(d().num("pole_brutto"), 177.00);
  d().set("pole_v23", Value(23.01));
  // Rows are counted from 1 in this call, so 2 is the 23% row, while vat_rows counts from 0. The
  // VAT went up by 0.01, so the net at 8% gives it back: 100.00 + 23.01 + 49.99 + 4.00 = 177.00.
  // Row 22 is switched off and is passed over.
  d().vat_typed(2);
  EXPECT_DOUBLE_EQ(n("8"), 49.99);
  EXPECT_DOUBLE_EQ(v("8"), 4.00);
  EXPECT_DOUBLE_EQ(d().num("pole_brutto"), 177.00);
  for (const char* k : {"22", "19", "12", "9", "7", "5", "0", "zw", "np"}) EXPECT_EQ(n(k), 0) << k;
  EXPECT_TRUE(d().c("bt_rej2").enabled);
}

TEST_F(VatPanelTest, ThirteenRowsAskedAndElevenLaidOut) {
  take(1);
  cx_.vars->set("vtst_23", Value("0"));
  cx_.vars->set("vtst_22", Value("1"));
  d().pole_vat_ref();
  EXPECT_EQ(shown_rows(),
            (std::vector<std::string>{"23", "22", "19", "12", "8", "7", "5", "4", "3", "2", "0"}));
  // Ten rows of 22 stand above it.
  EXPECT_EQ(d().vat_rows[13].y, 22 * 10);  // "0" is the eleventh row
  // Only rows whose switch says so take typing.
  EXPECT_FALSE(d().c("pole_n23").enabled);
  EXPECT_TRUE(d().c("pole_n22").enabled);
}

TEST_F(VatPanelTest, LinesAreRoundedFirstAndOddRatesAreNotSubject) {
  start("PZ.");
  add_line(1, 1, 0.014, 23);
  add_line(2, 1, 0.014, 23);
  add_line(3, 2, 10.00, 17);
  d().fill_vat();
  // Each 0.014 becomes 0.01 before adding, giving 0.02; adding first would give 0.028, thus 0.03.
  // The VAT, 0.0046, rounds to nothing.
  EXPECT_DOUBLE_EQ(n("23"), 0.02);
  EXPECT_DOUBLE_EQ(v("23"), 0.00);
  // 17% has no row of its own, so 2 x 10.00 goes to "np" and adds no VAT to the gross.
  EXPECT_DOUBLE_EQ(n("np"), 20.00);
  EXPECT_DOUBLE_EQ(d().num("pole_brutto"), 20.02);
}

TEST_F(VatPanelTest, ADoubleClickSwitchesOneRowAndSavesTheSettings) {
  take(1);
  cx_.vars->set("vtst_6", Value("0"));
  cx_.vars->set("vtst_5", Value("0"));
  d().vat_label_double_click(9);  // "6%"
  EXPECT_EQ(cx_.vars->get("vtst_6").text(), "1");
  EXPECT_EQ(cx_.vars->get("vtst_5").text(), "0");
  // Spoiled in memory, so the "1" read next can only come from the file.
  cx_.vars->set("vtst_6", Value("0"));
  cx_.vars->restore(data::data_file(cx_, "VTST.MEM"), vars::Restore::Additive);
  EXPECT_EQ(cx_.vars->get("vtst_6").text(), "1");
}

}  // namespace
}  // namespace qel::stock::testing
