// The two order books through their one core: the goods panel, a line of
// the copy taken into it and the writes to the shown header, each book's own
// rule named in its case.
#include "orders/order_book_core.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "orders/customer_orders.h"
#include "orders/orders_fixture.h"
#include "orders/supplier_orders.h"

namespace qel::orders::testing {
namespace {

class OrderBookCoreTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    customer(10);
    supplier(20);
    stock(5, 4, 3);
    trade::set_var(cx_, "glob_vat_a", Value(8));
  }
  // The book of `kind` ("ZO" customer, "ZD" supplier), opened, with `n`
  // saved open orders; the last one shown.
  std::unique_ptr<OrderBookCore> book(const std::string& kind, int n = 1) {
    if (kind == "ZO") {
      auto w = std::make_unique<CustomerOrders>(cx_);
      for (int i = 0; i < n; ++i) EXPECT_TRUE(save_order(*w, 10, i > 0));
      return w;
    }
    auto w = std::make_unique<SupplierOrders>(cx_);
    for (int i = 0; i < n; ++i) EXPECT_TRUE(save_order(*w, 20));
    return w;
  }
};

TEST_F(OrderBookCoreTest, TheGoodsPanelOfAKnownAndAnUnknownItem) {
  struct Case {
    const char* kind;
    double ind;
    const char* nazwa;
    double vat, stan;
  } cases[] = {
      {"ZO", 5, "Towar 5", 23, 4},
      {"ZD", 5, "Towar 5", 23, 4},
      {"ZO", 77, "", 8, 0},   // the customer's unknown item: the default rate
      {"ZD", 77, "", 22, 0},  // the supplier's: 22
  };
  for (const Case& c : cases) {
    auto b = book(c.kind);
    b->set_index(c.ind, 0);
    const GoodsPanel& g = b->goods();
    EXPECT_EQ(g.indeks, c.ind) << c.kind << c.ind;
    EXPECT_EQ(g.nazwa, c.nazwa) << c.kind << c.ind;
    EXPECT_EQ(g.vat, c.vat) << c.kind << c.ind;
    EXPECT_EQ(g.stan, c.stan) << c.kind << c.ind;
    EXPECT_FALSE(g.can_add || g.red || g.hist_green) << c.kind << c.ind;
  }
}

TEST_F(OrderBookCoreTest, ALineOfTheCopyIsTakenIntoThePanel) {
  for (const char* kind : {"ZO", "ZD"}) {
    auto b = book(kind);
    const char* copy = b->tables().copy;
    if (auto* w = dynamic_cast<CustomerOrders*>(b.get())) {
      w->set_index(5, 0);
      w->set_quantity(2);
      w->line.komentarz = "pilne";
      ASSERT_TRUE(w->add_line()) << ::testing::PrintToString(shown_texts());
    } else {
      auto& d = dynamic_cast<SupplierOrders&>(*b);
      d.set_index(5, 0);
      d.set_quantity(2);
      d.line.komentarz = "pilne";
      ASSERT_TRUE(d.add_line()) << ::testing::PrintToString(shown_texts());
    }
    EXPECT_TRUE(b->goods().can_remove && !b->goods().can_add) << kind;
    b->set_index(0, 0);
    b->choose_line(1);
    const GoodsPanel& g = b->goods();
    EXPECT_EQ(g.indeks, 5) << kind;
    EXPECT_EQ(g.ilosc, 2) << kind;
    EXPECT_EQ(g.komentarz, "pilne") << kind;
    EXPECT_TRUE(g.can_remove && !g.can_add) << kind;
    EXPECT_EQ(s().recno(copy), 1u) << kind;
    b->choose_line(9);  // past the copy: the panel stays
    EXPECT_EQ(b->goods().indeks, 5) << kind;
  }
}

TEST_F(OrderBookCoreTest, AWriteToTheShownHeaderLeavesTheListPointerWhereItWas) {
  struct Case {
    const char* kind;
    std::function<void(OrderBookCore&)> write;
    const char* field;
    const char* stored;
  } cases[] = {
      {"ZO", [](OrderBookCore& b) { dynamic_cast<CustomerOrders&>(b).set_sms_blok(true); },
       "sms_blok", "T"},
      {"ZD", [](OrderBookCore& b) { dynamic_cast<SupplierOrders&>(b).print_type("C"); }, "typ_zam",
       "C"},
  };
  for (const Case& c : cases) {
    auto b = book(c.kind, 2);
    const char* head = b->tables().head;
    b->choose(1);
    s().go(2, head);  // the list read further meanwhile
    c.write(*b);
    EXPECT_EQ(s().recno(head), 2u) << c.kind;
    EXPECT_EQ(text::rtrim(text_field(head, 1, c.field)), c.stored) << c.kind;
    EXPECT_NE(text::rtrim(text_field(head, 2, c.field)), c.stored) << c.kind;
  }
}

}  // namespace
}  // namespace qel::orders::testing
