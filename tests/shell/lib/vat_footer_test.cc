#include "shell/lib/vat_footer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib_fixture.h"
#include "platform/text/format.h"

namespace qel::shell::lib {
namespace {

std::string labels(const Footer& f) {
  std::string s;
  for (const FooterRow& r : f.rows) s += (s.empty() ? "" : " ") + r.label;
  return s;
}

TEST(VatFooter, RowsByTheFixedSlotOrder) {
  struct Case {
    const char* name;
    std::vector<VatLine> lines;
    double a, b;
    const char* rows;
  } cases[] = {
      {"no rows", {}, 23, 8, "23 8 0 zw np"},
      {"one rate", {{23, 100}}, 23, 8, "23 8 0 zw np"},
      {"23 and 5", {{5, 10}, {23, 100}}, 23, 8, "23 8 5 0 zw"},
      {"six rates", {{24, 1}, {22, 1}, {19, 1}, {12, 1}, {9, 1}, {3, 1}}, 23, 8, "24 22 19 12 9 3"},
      {"German basic rates", {}, 19, 7, "19 7 0 zw np"},
      {"basic rate without a slot", {}, 21, 8, "24 8 0 zw np"},
      {"exempt and not subject", {{-1, 5}, {-2, 5}}, 23, 8, "23 8 0 zw np"},
      {"a rate of no slot counts nowhere", {{17, 50}}, 23, 8, "23 8 0 zw np"},
      {"both basic rates one slot", {}, 21, 25, "24 0 zw np"},
  };
  for (const Case& c : cases) {
    const Footer f = vat_footer(c.lines, 'N', c.a, c.b);
    EXPECT_EQ(labels(f), c.rows) << c.name;
  }
}

TEST(VatFooter, SumsAndVat) {
  Footer f = vat_footer({{23, 100}}, 'N', 23, 8);
  EXPECT_DOUBLE_EQ(f.rows[0].net, 100);
  EXPECT_DOUBLE_EQ(f.rows[0].vat, 23);
  for (size_t i = 1; i < f.rows.size(); ++i) EXPECT_DOUBLE_EQ(f.rows[i].net + f.rows[i].vat, 0);
  EXPECT_DOUBLE_EQ(f.net, 100);
  EXPECT_DOUBLE_EQ(f.vat, 23);
  EXPECT_DOUBLE_EQ(f.gross, 123);
  // VAT once on the rate's net sum: 0.30 × 23 % = 0.069 → 0.07, not 3 × 0.02.
  f = vat_footer({{23, 0.10}, {23, 0.10}, {23, 0.10}}, 'N', 23, 8);
  EXPECT_NEAR(f.rows[0].net, 0.30, 1e-9);
  EXPECT_DOUBLE_EQ(f.rows[0].vat, 0.07);
  // Given VAT in mode S is printed as it is.
  f = vat_footer({{23, 100, 22.99}, {8, 50, 4}, {0, 10, 0}}, 'S', 23, 8);
  EXPECT_DOUBLE_EQ(f.rows[0].vat, 22.99);
  EXPECT_DOUBLE_EQ(f.vat, 26.99);
  // Rows of opposite sign keep their rate's row with net 0.
  f = vat_footer({{5, 10}, {5, -10}}, 'N', 23, 8);
  EXPECT_EQ(labels(f), "23 8 5 0 zw");
  EXPECT_DOUBLE_EQ(f.rows[2].net, 0);
  // Reverse charge: every line counts as "np", with VAT 0.
  f = vat_footer({{-2, 100}, {-2, 50}}, 'N', 23, 8);
  EXPECT_EQ(labels(f), "23 8 0 zw np");
  EXPECT_DOUBLE_EQ(f.rows[4].net, 150);
  EXPECT_DOUBLE_EQ(f.rows[4].vat, 0);
  EXPECT_DOUBLE_EQ(f.gross, 150);
  EXPECT_EQ(rate_label(8), "8");
  EXPECT_EQ(rate_label(-1), "zw");
}

class FillStopka : public LibTest {
 protected:
  void lines(const std::vector<VatLine>& ls, size_t cols) {
    v().declare_array("vat_tr", std::max<size_t>(ls.size(), 1), cols);
    vars::Array* a = v().array("vat_tr");
    for (size_t r = 0; r < ls.size(); ++r) {
      a->set(r + 1, 1, Value(ls[r].rate));
      a->set(r + 1, 2, Value(ls[r].net));
      if (cols >= 3) a->set(r + 1, 3, Value(ls[r].vat));
    }
    v().declare("vat_tr_lp", Value(static_cast<int>(ls.size())));
  }
  std::string cell(size_t r, size_t c) { return text::display(*v().array("vat_stopka")->at(r, c)); }
};

TEST_F(FillStopka, WritesTheFooterArrayAndTheTotals) {
  v().declare("vat_tr_typ", Value("N"));
  v().declare("glob_vat_a", Value(23));
  v().declare("glob_vat_b", Value(8));
  lines({{23, 100}, {5, 10}, {99, 1000}}, 2);
  fill_stopka(cx);
  const vars::Array* out = v().array("vat_stopka");
  ASSERT_EQ(out->rows(), 10u);
  EXPECT_EQ(out->cols(), 3u);
  EXPECT_EQ(*out->at(1, 1), Value("23"));
  EXPECT_EQ(*out->at(3, 1), Value("5"));
  EXPECT_DOUBLE_EQ(out->at(3, 3)->number(), 0.5);
  EXPECT_EQ(*out->at(6, 1), Value(""));  // rows after the last: "", 0, 0
  EXPECT_DOUBLE_EQ(out->at(10, 2)->number(), 0);
  EXPECT_DOUBLE_EQ(v().get("vat_sum_netto").number(), 110);  // 99 % counts nowhere
  EXPECT_DOUBLE_EQ(v().get("vat_sum_vat").number(), 23.5);
  EXPECT_DOUBLE_EQ(v().get("vat_sum_brutto").number(), 133.5);
  // vat_tr_lp bounds what is read; the mode "S" reads column 3.
  v().declare("vat_tr_typ", Value("S"));
  lines({{23, 100, 20}, {23, 100, 20}}, 3);
  v().declare("vat_tr_lp", Value(1));
  fill_stopka(cx);
  EXPECT_DOUBLE_EQ(v().get("vat_sum_netto").number(), 100);
  EXPECT_DOUBLE_EQ(v().get("vat_sum_vat").number(), 20);
}

TEST_F(FillStopka, MoreRatesThanRows) {
  v().declare("vat_tr_typ", Value("N"));
  v().declare("glob_vat_a", Value(23));
  v().declare("glob_vat_b", Value(8));
  std::vector<VatLine> ls;
  for (double r : {24, 23, 22, 19, 12, 9, 8, 7, 6, 5, 4, 3, 2, 0, -1, -2}) ls.push_back({r, 100});
  lines(ls, 2);
  fill_stopka(cx);
  const vars::Array* out = v().array("vat_stopka");
  ASSERT_EQ(out->rows(), 16u);  // no rate is left out of the printout
  EXPECT_EQ(*out->at(1, 1), Value("24"));
  EXPECT_EQ(*out->at(11, 1), Value("4"));
  EXPECT_EQ(*out->at(16, 1), Value("np"));
  double net = 0;
  for (size_t r = 1; r <= 16; ++r) net += out->at(r, 2)->number();
  EXPECT_DOUBLE_EQ(net, v().get("vat_sum_netto").number());
  EXPECT_DOUBLE_EQ(v().get("vat_sum_netto").number(), 1600);
  EXPECT_DOUBLE_EQ(v().get("vat_sum_vat").number(),
                   24 + 23 + 22 + 19 + 12 + 9 + 8 + 7 + 6 + 5 + 4 + 3 + 2);
  // The next document with few rates has ten rows again.
  lines({{23, 1}}, 2);
  fill_stopka(cx);
  EXPECT_EQ(v().array("vat_stopka")->rows(), 10u);
  EXPECT_EQ(cell(6, 1), "");
}

}  // namespace
}  // namespace qel::shell::lib
