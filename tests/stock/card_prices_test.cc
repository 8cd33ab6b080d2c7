// The sale prices a purchase line writes to the stock card when it is
// appended: a line removed or a document dropped gives the card its prices
// back, unless someone changed them since.
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

class CardPricesTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    supplier(123);
    goods(7);
    card(7, {{"stan", Value(8.0)}, {"cenas", Value(5.0)}, {"cenar", Value(4.0)}});
    start("PZ.", 123);
  }
  void line_of_7() {
    d().set("pole_cenah", Value(11.0));
    line(7, 2, 10);  // the proposal's 13 into the retail price
    ASSERT_DOUBLE_EQ(mg(7, "cenas"), 13);
  }
};

TEST_F(CardPricesTest, ALineRemovedGivesTheCardItsPricesBack) {
  line_of_7();
  s().go_top("DOK");
  d().bt_usun();
  EXPECT_EQ(lines(), 0u);
  EXPECT_DOUBLE_EQ(mg(7, "cenas"), 5);
  EXPECT_DOUBLE_EQ(mg(7, "cenar"), 4);
}

TEST_F(CardPricesTest, ADroppedDocumentGivesTheCardsTheirPricesBack) {
  line_of_7();
  line_of_7();     // a second line of the item keeps the first prices kept
  line(9, 1, 20);  // a card the document made
  ASSERT_DOUBLE_EQ(mg(9, "cenas"), 26);
  d().bt_new_dok();  // "Skasowanie", confirmed
  EXPECT_DOUBLE_EQ(mg(7, "cenas"), 5);
  EXPECT_DOUBLE_EQ(mg(7, "cenar"), 4);
  EXPECT_DOUBLE_EQ(mg(9, "cenas"), 0);
}

TEST_F(CardPricesTest, APriceChangedSinceByOthersStands) {
  line_of_7();
  ASSERT_TRUE(trade::seek_index(s(), "MG", 7));
  ASSERT_TRUE(s().replace("MG", {{"cenas", Value(17.0, 4)}}));
  d().bt_new_dok();
  EXPECT_DOUBLE_EQ(mg(7, "cenas"), 17);
}

// Prices written before the window was opened again are not known: the
// clerk is told which cards keep them.
TEST_F(CardPricesTest, PricesOfAnEarlierSessionAreNamed) {
  line_of_7();
  d().forget_card_prices();
  d().bt_new_dok();
  EXPECT_DOUBLE_EQ(mg(7, "cenas"), 13);
  EXPECT_NE(last_text().find("indeksy: 7"), std::string::npos) << last_text();
}

}  // namespace
}  // namespace qel::stock::testing
