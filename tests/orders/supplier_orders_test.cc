/*
 * Drives the supplier order model without a window and checks what it leaves in the header table
 * ZMA_D, the stored lines ZMP_D and the working lines RZMP_D. An order has to be saved before
 * lines can go in, so the tests start with saved() and then add lines by hand, from the buffer or
 * from an imported file. Dialog answers are queued ahead of the calls that ask. Totals and
 * priorities are read back from the tables rather than from the model.
 */
#include "orders/supplier_orders.h"

#include <gtest/gtest.h>

#include "orders/orders_fixture.h"
#include "platform/vars/var_store.h"

namespace qel::orders::testing {
namespace {

using ui::Answer;

class SupplierOrdersTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    for (double k : {20, 21, 22}) supplier(k);
  }
  // The lower-case type is deliberate: the first test expects it stored as "S".
  void saved(SupplierOrders& w, double ktr = 20) {
    ASSERT_TRUE(w.open());
    w.new_order();
    w.set_supplier(ktr);
    w.head.priorytet = "s";
    ASSERT_TRUE(w.save()) << ::testing::PrintToString(shown_texts());
  }
  // The price is written straight into the line after the goods are set, so the amounts in the
  // tests do not depend on a proposed price.
  void line(SupplierOrders& w, double ind, double qty, double price) {
    w.set_index(ind, 0);
    w.set_quantity(qty);
    w.line.cena = price;
    ASSERT_TRUE(w.add_line()) << ::testing::PrintToString(shown_texts());
  }
  // An IMPT row of an order file.
  void impt(double ktr, double ind, double qty, double price, const std::string& kom = {}) {
    ASSERT_TRUE(s().append_blank("IMPT"));
    s().replace("IMPT", {{"kontrahent", Value(ktr, 0)},
                         {"indeks", Value(ind, 0)},
                         {"ilosc", Value(qty, 3)},
                         {"cenar", Value(price, 2)},
                         {"komentarz", Value(kom)}});
  }
};

TEST_F(SupplierOrdersTest, SavingLockingUnlocking) {
  SupplierOrders w(cx_);
  saved(w);
  const uint32_t r = w.pole_rekord();
  EXPECT_EQ(text_field("ZMA_D", r, "priorytet"), "S") << "\"s\" taken as \"S\"";
  EXPECT_EQ(text_field("ZMA_D", r, "rodzaj"), "D");
  EXPECT_EQ(field("ZMA_D", r, "num_ewid"), 1);
  w.lock_toggle();
  // A blank in blok means locked and "N" means open, which is easy to read the wrong way round.
  EXPECT_EQ(text_field("ZMA_D", r, "blok"), " ");
  // Unlocking: the creator without D may, another user without D may not.
  trade::set_var(cx_, "has_status", Value("S"));
  trade::set_var(cx_, "has_user", Value("OBCY"));
  w.lock_toggle();
  EXPECT_EQ(text_field("ZMA_D", r, "blok"), " ");
  trade::set_var(cx_, "has_user", Value("JANK"));
  // Unlocking asks for confirmation, so the answer has to be waiting.
  dialogs_->answer(Answer::Yes);
  w.lock_toggle();
  EXPECT_EQ(text_field("ZMA_D", r, "blok"), "N");
  // Z alone may not lock.
  trade::set_var(cx_, "has_status", Value("Z"));
  w.lock_toggle();
  EXPECT_EQ(text_field("ZMA_D", r, "blok"), "N");
}

TEST_F(SupplierOrdersTest, LinesByHand) {
  stock(100, 5, 5);
  stock(101, 5, 5);
  SupplierOrders w(cx_);
  saved(w);
  line(w, 100, 3, 12.345);
  line(w, 101, 2, 10);
  line(w, 100, 4, 1);
  EXPECT_EQ(field("ZMP_D", 1, "cenar"), 12.35) << "two decimals";
  EXPECT_EQ(text_field("ZMP_D", 1, "priorytet"), "1");
  // 3 x 12.35 + 2 x 10 + 4 x 1 = 61.05, so the total is built from the rounded price.
  EXPECT_EQ(field("ZMA_D", w.pole_rekord(), "wartosc_nr"), 61.05);
  // "usuń" deletes only the stored line of the row's index and quantity.
  s().go(3, "ZMP_D");
  s().replace("ZMP_D", {{"ilosc", Value(9.0, 3)}});
  s().go(3, "RZMP_D");
  w.remove_line();
  s().go(1, "ZMP_D");
  EXPECT_FALSE(s().deleted("ZMP_D")) << "not the other line of the goods";
  s().go(3, "ZMP_D");
  EXPECT_FALSE(s().deleted("ZMP_D"));
  // remove_line works on the current row of RZMP_D. This row, goods 100 with quantity 3, still has
  // its stored counterpart.
  s().go(1, "RZMP_D");
  w.remove_line();
  s().go(1, "ZMP_D");
  EXPECT_TRUE(s().deleted("ZMP_D"));
  // A lock set elsewhere refuses the next line, naming who was faster.
  s().go(w.pole_rekord(), "ZMA_D");
  s().replace("ZMA_D", {{"blok", Value(" ")}, {"user_upd", Value("ADAM")}});
  w.set_index(101, 0);
  w.set_quantity(1);
  EXPECT_FALSE(w.add_line());
  EXPECT_EQ(dialogs_->last().title, "Nic z tego - ADAM był szybszy...");
}

TEST_F(SupplierOrdersTest, TheBufferLoadedTwice) {
  stock(100, 5, 5);
  // A buffer row holds the goods index, the quantity and the price in columns 1 to 3, and lp_buf
  // tells how many rows are filled.
  cx_.vars->array("tb_buf")->set(1, 1, Value(100));
  cx_.vars->array("tb_buf")->set(1, 2, Value(2.0));
  cx_.vars->array("tb_buf")->set(1, 3, Value(7.5));
  trade::set_var(cx_, "lp_buf", Value(1));
  SupplierOrders w(cx_);
  saved(w);
  for (int i = 0; i < 2; ++i) {
    dialogs_->answer(Answer::Yes);
    w.load_buffer();
  }
  EXPECT_EQ(s().reccount("ZMP_D"), 2u);
  // Each load is worth 2 x 7.5 = 15. Both lines are stored, yet the header shows 15 and not 30.
  EXPECT_EQ(field("ZMA_D", w.pole_rekord(), "wartosc_nz"), 15) << "the last load only";
  // Lines from the buffer get a blank priority, where lines typed by hand get "1".
  EXPECT_EQ(text_field("ZMP_D", 2, "priorytet"), " ");
  EXPECT_EQ(field("ZMP_D", 2, "cenas"), 100) << "the card's retail price";
}

TEST_F(SupplierOrdersTest, AFileOfThreeSuppliers) {
  stock(100, 5, 5);
  SupplierOrders w(cx_);
  saved(w);
  const uint32_t shown_rec = w.pole_rekord();
  s().select(0);
  s().create_cursor("IMPT", lines_copy_structure(false));
  // The customer's own order number fills 30 characters, then come four fields parted by bars. The
  // first of the two dates becomes the order date.
  const std::string kom =
      std::string("ZAM-77") + std::string(24, ' ') + "|AAAA|BBBB|2024.02.01|2024.02.20";
  impt(20, 100, 1, 10, kom);
  impt(21, 100, 2, 10, kom);
  impt(21, 100, 3, 10, kom);
  impt(22, 100, 4, 10);
  // Supplier 20 matches the order already open, so its row goes there. 21 and 22 get new orders,
  // and the two rows of 21 share one.
  w.take_import(false);
  EXPECT_EQ(s().reccount("ZMA_D"), 3u) << "two new orders";
  EXPECT_EQ(text_field("ZMA_D", shown_rec, "zam_ktr"),
            std::string("ZAM-77") + std::string(24, ' '));
  s().go(shown_rec, "ZMA_D");
  EXPECT_EQ(trade::val(s(), "ZMA_D", "data").date(), day(2024, 2, 1));
  EXPECT_EQ(field("ZMA_D", 2, "kontrahent"), 21);
  // Supplier 21 has 2 x 10 + 3 x 10 = 50 across its two rows.
  EXPECT_EQ(field("ZMA_D", 2, "wartosc_nz"), 50);
  EXPECT_EQ(field("ZMA_D", 3, "kontrahent"), 22);
  EXPECT_NE(field("ZMA_D", 2, "zamowienie"), field("ZMA_D", 3, "zamowienie"));
  // num_ewid ties a line to its header; the fourth line is supplier 22's.
  EXPECT_EQ(field("ZMP_D", 4, "num_ewid"), field("ZMA_D", 3, "num_ewid"));
}

}  // namespace
}  // namespace qel::orders::testing
