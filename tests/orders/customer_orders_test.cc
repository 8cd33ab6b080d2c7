/*
 * Tests CustomerOrders on the store's tables without a window: a test sets the fields of head and
 * line, calls an action and reads the result back. Headers are in ZMA_O and lines in ZMP_O; RZMP_O
 * is the working copy of the current order's lines, and its field rekord gives the number of the
 * stored record. A reservation moves units between a line and stan_dp on the stock card, so the
 * two have to be checked together. Scripted answers must be queued before the call that asks the
 * question.
 */
#include "orders/customer_orders.h"
#include "orders/order_lines.h"

#include <gtest/gtest.h>

#include "orders/orders_fixture.h"

namespace qel::orders::testing {
namespace {

using ui::Answer;

class CustomerOrdersTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    customer(10, "111-222-33-44");
  }
  // A saved open order of customer 10.
  void saved(CustomerOrders& w) {
    ASSERT_TRUE(save_order(w)) << ::testing::PrintToString(shown_texts());
  }
  void line(CustomerOrders& w, double ind, double qty, bool reserve = true) {
    // rezerwuj has to be set before set_quantity, which works out the proposed reservation from
    // it.
    w.set_index(ind, 0);
    w.line.rezerwuj = reserve;
    w.set_quantity(qty);
    ASSERT_TRUE(w.add_line());
  }
};

TEST_F(CustomerOrdersTest, SavingANewOrder) {
  at(2025, 1, 2);
  CustomerOrders w(cx_);
  ASSERT_TRUE(w.open());
  EXPECT_EQ(w.current(), 0u);
  w.new_order();
  EXPECT_EQ(w.head.priorytet, " ");
  w.set_customer(10, false);
  EXPECT_FALSE(w.save()) << "priority blank";
  EXPECT_TRUE(shown("Określ typ zamówienia..."));
  EXPECT_EQ(s().reccount("ZMA_O"), 0u);
  w.head.priorytet = "S";
  // An order date in 2024 and a clock in 2025 tell the two years apart: rok has to come from the
  // clock.
  w.head.data = day(2024, 12, 30);
  w.head.waluta = "EU";
  ASSERT_TRUE(w.save());
  const uint32_t r = w.current();
  EXPECT_EQ(field("ZMA_O", r, "num_ewid"), 1) << "empty table";
  EXPECT_EQ(text_field("ZMA_O", r, "waluta_r"), "PLN");
  EXPECT_EQ(field("ZMA_O", r, "rok"), 25) << "the year of saving";
  EXPECT_EQ(text_field("ZMA_O", r, "opis"), "_01");
  EXPECT_EQ(text_field("ZMA_O", r, "blok"), "N");
  EXPECT_EQ(field("ZMA_O", r, "platnik"), 10);
}

TEST_F(CustomerOrdersTest, BlockedTaxNumbersRefuseTheCustomer) {
  cx_.vars->declare_array("blok_nip", 5000, 1);
  cx_.vars->array("blok_nip")->set(1, 1, Value("1112223344"));
  trade::set_var(cx_, "bl_nip", Value(1));
  customer(11, "");
  CustomerOrders w(cx_);
  ASSERT_TRUE(w.open());
  struct Case {
    double kod;
    bool saved;
    // Customer 10's 111-222-33-44 matches the blocked number although that is written without
    // dashes; no customer 99 was added. The last case saves, which leaves the order of customer 11
    // current for the check after the loop.
    const char* said;
  } cases[] = {{10, false, "Kontrahenta znajduje się na liście zablokowanych NIP-ów...."},
               {99, false, "Wskaż kontrahenta...."},
               {11, true, nullptr}};
  for (const Case& c : cases) {
    dialogs_->clear();
    w.new_order();
    w.set_customer(c.kod, false);
    w.head.priorytet = "P";
    EXPECT_EQ(w.save(), c.saved) << c.kod;
    if (c.said) {
      EXPECT_TRUE(shown(c.said)) << c.kod;
    }
  }
  // The right click's change of customer is refused the same way.
  w.change_customer(10);
  EXPECT_EQ(field("ZMA_O", w.current(), "kontrahent"), 11);
}

// The reservation is the smallest of quantity, stan and stan_dp, but not below 0, and nothing
// without the tick. With stan 5, stan_dp 8 and quantity 6 it is 5, and 3 remain available.
TEST_F(CustomerOrdersTest, ReservationsFollowTheCard) {
  struct Case {
    double stan, stan_dp, qty;
    bool tick;
    double proposed, stored, dp_after;
  } cases[] = {{10, 4, 7, true, 4, 4, 0},
               {10, -2, 3, true, 0, 0, -2},
               {5, 8, 6, true, 5, 5, 3},
               {10, 10, 3, false, 0, 0, 10}};
  CustomerOrders w(cx_);
  saved(w);
  double ind = 100;
  for (const Case& c : cases) {
    // A new card for each case, from 101 on, so no case starts with what another has reserved.
    stock(++ind, c.stan, c.stan_dp);
    w.set_index(ind, 0);
    w.line.rezerwuj = c.tick;
    w.set_quantity(c.qty);
    EXPECT_EQ(w.line.rezerwacja, c.proposed) << ind;
    ASSERT_TRUE(w.add_line());
    EXPECT_EQ(w.line.rezerwacja, c.stored) << ind;
    EXPECT_EQ(mg(ind, "stan_dp"), c.dp_after) << ind;
  }
}

TEST_F(CustomerOrdersTest, AReservationTakesWhatTheCardHoldsWhenItIsAdded) {
  stock(100, 10, 4);
  CustomerOrders w(cx_);
  saved(w);
  w.set_index(100, 0);
  w.set_quantity(4);
  // Another station reserved 3 after the panel read the card.
  trade::seek_index(s(), "MG", 100);
  s().replace("MG", {{"stan_dp", Value(1.0, 3)}});
  // add_line has to read the card again: the 4 proposed from the earlier reading is cut to the 1
  // left, and the card ends at 0, not at -3.
  ASSERT_TRUE(w.add_line());
  EXPECT_EQ(w.line.rezerwacja, 1);
  EXPECT_EQ(mg(100, "stan_dp"), 0);
}

TEST_F(CustomerOrdersTest, PricesForTheCustomer) {
  stock(100, 10, 10);
  CustomerOrders w(cx_);
  saved(w);
  // Discount 10, user limit 15: the lowest price is 85 % of the base.
  w.head.rabat = 10;
  trade::set_var(cx_, "has_rabat_t", Value(15));
  w.set_index(100, 0);
  EXPECT_EQ(w.line.cena_baz, 100);
  // 100 less the 10 % discount. A price typed below the floor is raised only in leave_price, so
  // that call has to follow the change.
  EXPECT_EQ(w.line.cena, 90);
  w.line.cena = 10;
  w.leave_price();
  EXPECT_EQ(w.line.cena, 85);
  // An EUR order: the currency price list's EUR price; without one the
  // "D" price at the rate; a currency without a rate gives 0.
  w.head.rabat = 0;
  w.head.waluta = "EUR";
  ASSERT_TRUE(s().append_blank("DEW"));
  s().replace("DEW",
              {{"indeks", Value(100, 0)}, {"cenar", Value(21.5, 3)}, {"waluta", Value("EUR")}});
  // The goods are chosen again because the price is worked out at that moment; setting the
  // currency in head does not touch the line by itself.
  w.set_index(100, 0);
  EXPECT_EQ(w.line.cena, 21.5);
  EXPECT_EQ(w.line.cena_baz, 21.5);
  w.head.waluta = "SEK";
  w.set_index(100, 0);
  EXPECT_EQ(w.line.cena, 0);
}

TEST_F(CustomerOrdersTest, TopUpAndRelease) {
  stock(100, 20, 20);
  CustomerOrders w(cx_);
  saved(w);
  line(w, 100, 10);
  // The line: quantity 10, realised 4, reserved 2.
  const uint32_t rec = static_cast<uint32_t>(trade::num(s(), "RZMP_O", "rekord"));
  s().go(rec, "ZMP_O");
  s().replace("ZMP_O", {{"realizacja", Value(4.0, 3)}, {"rezerwacja", Value(2.0, 3)}});
  trade::seek_index(s(), "MG", 100);
  s().replace("MG", {{"stan_dp", Value(18.0, 3)}});
  // 10 ordered - 4 realised - 2 reserved leaves 4 to add: the line goes from 2 to 6 and the card
  // from 18 to 14. Releasing gives the 6 back, hence 20.
  w.top_up();
  EXPECT_EQ(field("ZMP_O", rec, "rezerwacja"), 6) << "at most 4 more";
  EXPECT_EQ(mg(100, "stan_dp"), 14);
  dialogs_->answer(Answer::Yes);
  w.release_all();
  EXPECT_EQ(field("ZMP_O", rec, "rezerwacja"), 0);
  EXPECT_EQ(mg(100, "stan_dp"), 20);
}

TEST_F(CustomerOrdersTest, ATopUpTheLineCannotTakeLeavesTheCardAsItWas) {
  stock(100, 20, 20);
  CustomerOrders w(cx_);
  saved(w);
  line(w, 100, 10, false);
  const uint32_t rec = static_cast<uint32_t>(trade::num(s(), "RZMP_O", "rekord"));
  // Gives up any lock this station still has on the lines, which could keep the second handle from
  // taking the record.
  s().unlock("ZMP_O");
  ErrorSink other_errors;
  auto other =
      store::Table::open(s().area("ZMP_O")->table->path(), store::OpenMode::Shared, other_errors);
  ASSERT_TRUE(other && other->lock_record(rec)) << "another station holds the line";
  // A short wait is enough, as the lock held through the other handle is not given up while top_up
  // runs.
  s().lock_wait_ms = 20;
  w.top_up();
  EXPECT_EQ(field("ZMP_O", rec, "rezerwacja"), 0);
  EXPECT_EQ(mg(100, "stan_dp"), 20) << "no units lost to a line that never got them";
}

TEST_F(CustomerOrdersTest, RemovingALine) {
  stock(100, 20, 20);
  stock(101, 20, 20);
  CustomerOrders w(cx_);
  saved(w);
  line(w, 100, 3);
  line(w, 101, 2);
  EXPECT_EQ(mg(100, "stan_dp"), 17);
  // "usuń" on the first row gives its reservation back and stamps the line.
  s().go_top("RZMP_O");
  w.remove_line();
  EXPECT_EQ(mg(100, "stan_dp"), 20);
  // The line is only marked as deleted, so the record count stays at 2.
  EXPECT_EQ(s().reccount("ZMP_O"), 2u);
  s().go(1, "ZMP_O");
  EXPECT_TRUE(s().deleted("ZMP_O"));
  EXPECT_EQ(trade::txt(s(), "ZMP_O", "user_del"), "JANK");
  // A row whose stored line changed elsewhere removes nothing; the copy is reloaded.
  s().go(2, "ZMP_O");
  s().replace("ZMP_O", {{"ilosc", Value(5.0, 3)}});
  s().go_top("RZMP_O");
  // The copy still holds the old quantity, and this difference from the stored line is what stops
  // the removal.
  EXPECT_EQ(trade::num(s(), "RZMP_O", "ilosc"), 2);
  w.remove_line();
  s().go(2, "ZMP_O");
  EXPECT_FALSE(s().deleted("ZMP_O"));
  s().go_top("RZMP_O");
  EXPECT_EQ(trade::num(s(), "RZMP_O", "ilosc"), 5);
}

TEST_F(CustomerOrdersTest, LockingAndTheDelKey) {
  for (double i = 100; i < 108; ++i) stock(i, 50, 50);
  CustomerOrders w(cx_);
  saved(w);
  // 100 comes three times and is named once; 102 comes once and is not named.
  for (double i : {100, 101, 100, 102, 101, 103, 103, 104, 104, 105, 105, 100})
    line(w, i, 1, false);
  // Locking needs the phone; repeats are listed five, then " i inne...".
  dialogs_->clear();
  dialogs_->answer(Answer::Yes);
  w.lock_toggle();
  EXPECT_EQ(dialogs_->shown()[0].title, "Zdublowane indeksy: 100, 101, 103, 104, 105,  i inne...");
  EXPECT_TRUE(shown("Musisz podać telefon kontaktowy, wybrany z kartoteki osób kontaktowych..."));
  EXPECT_TRUE(w.current_is_open());
  w.head.tel_osoba = "600100200";
  dialogs_->answer(Answer::Yes);
  w.lock_toggle();
  EXPECT_FALSE(w.current_is_open());
  // Del on a locked order does nothing, not even the question.
  dialogs_->clear();
  const uint32_t lines = s().reccount("ZMP_O");
  w.del_key();
  EXPECT_TRUE(dialogs_->shown().empty());
  s().go(lines, "ZMP_O");
  EXPECT_FALSE(s().deleted("ZMP_O"));
  // A Z user without S or D may not unlock, nor may anybody but the creator.
  trade::set_var(cx_, "has_status", Value("Z"));
  w.lock_toggle();
  EXPECT_TRUE(shown("Brak uprawnień do blokowania zamówień..."));
  trade::set_var(cx_, "has_status", Value("K"));
  trade::set_var(cx_, "has_user", Value("OBCY"));
  w.lock_toggle();
  EXPECT_FALSE(w.current_is_open());
  trade::set_var(cx_, "has_user", Value("JANK"));
  dialogs_->answer(Answer::Yes);
  w.lock_toggle();
  EXPECT_TRUE(w.current_is_open()) << "the creator unlocks";
}

TEST_F(CustomerOrdersTest, LockingAnOrderWithoutLinesKeepsTheCopyAtItsEnd) {
  CustomerOrders w(cx_);
  saved(w);
  w.head.tel_osoba = "600100200";
  const int errors = cx_.errors().count();
  // With no lines the copy has no record to go back to, and a move to one would add an error; the
  // count has to stay the same.
  w.lock_toggle();
  EXPECT_EQ(cx_.errors().count(), errors) << cx_.errors().last().message;
  EXPECT_FALSE(w.current_is_open());
}

TEST_F(CustomerOrdersTest, TheCopysSumsKeepItsPlaceOrItsEnd) {
  for (double i = 100; i < 103; ++i) stock(i, 50, 50);
  CustomerOrders w(cx_);
  saved(w);
  for (double i : {100, 101, 100}) line(w, i, 1, false);
  for (const bool at_end : {true, false}) {
    SCOPED_TRACE(at_end ? "at the end" : "on the second row");
    s().go_top("RZMP_O");
    // Of three rows, a skip of 3 from the top passes the last one, where the record number is 4
    // and belongs to no row; a skip of 1 stops on the second. The calls below run through the copy
    // and have to come back to that place, with no error at the end either.
    s().skip(at_end ? 3 : 1, "RZMP_O");
    const uint32_t here = s().recno("RZMP_O");
    const int errors = cx_.errors().count();
    EXPECT_EQ(repeated_indexes(cx_, "RZMP_O", true), "100, ");
    EXPECT_EQ(count_in_copy(cx_, "RZMP_O", 100), 2);
    copy_value(cx_, "RZMP_O");
    EXPECT_EQ(cx_.errors().count(), errors) << cx_.errors().last().message;
    EXPECT_EQ(s().eof("RZMP_O"), at_end);
    EXPECT_EQ(s().recno("RZMP_O"), here);
  }
}

TEST_F(CustomerOrdersTest, RealisingAndDeleting) {
  stock(100, 20, 20);
  CustomerOrders w(cx_);
  saved(w);
  line(w, 100, 3);
  dialogs_->answer(Answer::Yes);
  // Realising uses up the line: its whole quantity goes to realizacja and the 3 reserved units
  // return to stan_dp.
  w.realise();
  EXPECT_EQ(mg(100, "stan_dp"), 20);
  EXPECT_EQ(field("ZMP_O", 1, "realizacja"), 3);
  EXPECT_EQ(text_field("ZMP_O", 1, "status"), "R");
  EXPECT_EQ(text_field("ZMA_O", w.current(), "status"), "R    ");
  EXPECT_EQ(s().order_number(*s().area("ZMA_O")), 4) << "the list stays in tag 4";
  // Deleting, then restoring while deleted records are shown.
  w.head.tel_osoba = "1";
  w.lock_toggle();
  const uint32_t r = w.current();
  dialogs_->answer(Answer::Yes);
  w.delete_toggle();
  s().go(r, "ZMA_O");
  EXPECT_TRUE(s().deleted("ZMA_O"));
  EXPECT_TRUE(s().deleted_hidden) << "hidden for the rest of the program";
  // Deleted records are hidden at this point, so they have to be shown before choose can reach the
  // header again.
  w.show_deleted();
  w.choose(r);
  dialogs_->answer(Answer::Yes);
  w.delete_toggle();
  s().go(r, "ZMA_O");
  EXPECT_FALSE(s().deleted("ZMA_O"));
  s().go(1, "ZMP_O");
  EXPECT_FALSE(s().deleted("ZMP_O"));
  EXPECT_TRUE(s().deleted_hidden);
}

TEST_F(CustomerOrdersTest, ListEdgeCases) {
  stock(100, 20, 20);
  CustomerOrders w(cx_);
  saved(w);
  line(w, 100, 3);
  // A line of index 0 stays out of the list and the totals; the header's value stands.
  ASSERT_TRUE(s().append_blank("ZMP_O"));
  s().replace("ZMP_O", {{"indeks", Value(0)},
                        {"ilosc", Value(1.0, 3)},
                        {"cenar", Value(50.0, 4)},
                        {"num_ewid", Value(1)},
                        {"data", Value(w.head.data)},
                        {"godzina", Value(text_field("ZMA_O", w.current(), "godzina"))}});
  s().go(w.current(), "ZMA_O");
  // A figure set by hand: if choosing the order worked the value out again, it would not stay at
  // 123.
  s().replace("ZMA_O", {{"wartosc_nr", Value(123.0, 2)}});
  w.choose(w.current());
  EXPECT_EQ(s().reccount("RZMP_O"), 1u);
  EXPECT_EQ(field("ZMA_O", w.current(), "wartosc_nr"), 123);
  // A header of warehouse 0 is passed over and kept.
  ASSERT_TRUE(s().append_blank("ZMA_O"));
  const uint32_t zero = s().recno("ZMA_O");
  s().replace("ZMA_O", {{"magazyn", Value(0)}, {"num_ewid", Value(9)}});
  w.choose(zero);
  EXPECT_NE(w.current(), zero);
  s().go(zero, "ZMA_O");
  EXPECT_FALSE(s().deleted("ZMA_O"));
  // "Wart.netto" sorts by the due date, tag 3.
  w.sort_by_column(8);
  EXPECT_EQ(s().order_number(*s().area("ZMA_O")), 3);
}

TEST_F(CustomerOrdersTest, ACounterPastItsWidthIsRefused) {
  // The row for warehouse 0 is added if it is not there yet, so the counter below has a record to
  // go into.
  if (!trade::seek_in(s(), "NPR", 1, Value(text::str(0, 2)))) {
    ASSERT_TRUE(s().append_blank("NPR"));
    s().replace("NPR", {{"magazyn", Value(0)}});
  }
  // 999999 fills six digits and the next number, 1000000, needs seven, so the save is refused and
  // no header is left behind.
  s().replace("NPR", {{"num_zo", Value(999999.0, 0)}});
  CustomerOrders w(cx_);
  ASSERT_TRUE(w.open());
  w.new_order();
  w.set_customer(10, false);
  w.head.priorytet = "S";
  EXPECT_FALSE(w.save());
  EXPECT_EQ(s().reccount("ZMA_O"), 0u);
}

}  // namespace
}  // namespace qel::orders::testing
