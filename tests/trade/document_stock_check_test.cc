// The stock check of a whole document gives, for every kind of document,
// what the check of each of its lines on its own gives: a line the check
// passes over unread (a receipt's incoming quantity) is never one it
// would refuse.
#include <gtest/gtest.h>

#include "trade/posting/sales_line.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

class DocumentStockCheck : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    ASSERT_TRUE(data::open_dok(cx_, 1, "S"));
    goods(1);
    card(1, {{"stan", Value(2)}});
    goods(2);  // no card
    goods(3, {{"uzup", Value("U")}});
    card(3);  // a service: never short
  }
  void line(double ind, double il) {
    ASSERT_TRUE(s().append_blank("FAK"));
    ASSERT_TRUE(s().replace("FAK", {{"indeks", Value(ind, 0)},
                                    {"ilosc", Value(il)},
                                    {"cenar", Value(10.0)},
                                    {"status", Value("")},
                                    {"kontr_kat", Value("")}}));
  }
  void clear() {
    s().go_top("FAK");
    while (!s().eof("FAK")) {
      ASSERT_TRUE(s().delete_record("FAK"));
      s().skip(1, "FAK");
    }
  }
};

TEST_F(DocumentStockCheck, WholeDocumentAgreesWithItsLinesForEveryKind) {
  struct Line {
    double ind, il;
  };
  const std::vector<std::vector<Line>> documents = {
      {{1, 3}, {2, 5}, {3, 9}},    // quantities in
      {{1, -3}, {2, 1}},           // a return beyond the stock
      {{1, -2}, {2, -1}, {3, -4}}, // returns: one within, one without a card
      {{1, 2}, {1, 3}, {2, 0}},
  };
  for (const char* tpd : {"PZ.", "PZK", "PW.", "MM-", "RW.", "RWK", "KM.", "WZ", "ZL.", "DW."}) {
    for (size_t d = 0; d < documents.size(); ++d) {
      SCOPED_TRACE(std::string(tpd) + " document " + std::to_string(d));
      clear();
      bool each = true;
      std::string errors;
      set_var(cx_, "error_ktrk", Value(""));
      for (const Line& l : documents[d]) each = check_kt_one(cx_, l.ind, l.il, "", tpd) && each;
      errors = cx_.vars->get("error_ktrk").text();
      for (const Line& l : documents[d]) line(l.ind, l.il);
      EXPECT_EQ(check_ktrk(cx_, "FAK", tpd), each);
      EXPECT_EQ(cx_.vars->get("error_ktrk").text(), errors);
    }
  }
}

}  // namespace
}  // namespace qel::trade
