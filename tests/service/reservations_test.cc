// The line operations of the service reservations against the stock cards:
// what a save, a deletion and a top-up write into REZ and stan_dp.
#include <gmock/gmock.h>

#include "service/reservation/line_rules.h"
#include "service/reservation/reservations.h"
#include "service_fixture.h"

namespace qel::service::testing {
namespace {

// Runs the saving, deletion and top-up of reservation lines directly, without the model or a
// window. Each operation changes two places that must agree: the line in REZ and the available
// quantity stan_dp on the stock card in MG, while the book stock stan stays untouched. The
// starting point is three pieces of goods 7 in warehouse 1 and an order 1234 for vehicle 42. Where
// a test needs an existing reservation, it writes the line and the card separately.
class ReservationsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    if (HasFatalFailure()) return;
    goods(
        7,
        {{"kod_prod", Value("FILTR-7")}, {"nazwa", Value("Filtr")}, {"jedn_miary", Value("szt.")}});
    card(7, {{"stan", Value(3.0)}, {"stan_dp", Value(3.0)}, {"cenaz", Value(10.0)}});
    order(1234, 42);
    ref_ = {1234, 42, "P", ""};
  }
  // The available quantity is what the user is assumed to have seen, and is not read from the
  // card. The proposal goes into the form by reference and may be overwritten by the test before
  // saving.
  LineForm new_line(double qty, double available) {
    LineForm f;
    f.indeks = 7;
    f.nazwa = "Filtr";
    f.kod_prod = "FILTR-7";
    f.ilosc = qty;
    f.available = available;
    propose_reservation(ref_.typ_zlec, qty, 0, available, f.rezerwacja);
    return f;
  }
  OrderRef ref_;
};

TEST_F(ReservationsTest, ANewLineReservesWhatIsAvailableAndLeavesTheRestToOrder) {
  LineForm f = new_line(5, 3);
  // Five are wanted and three available, so three are reserved and 5 - 0 - 3 = 2 remain to be
  // ordered.
  EXPECT_EQ(f.rezerwacja, 3);
  EXPECT_EQ(to_order(f.ilosc, 0, f.rezerwacja), 2) << "Do zamów.";
  // Starting from -1 proves that save_line really writes the reserved quantity back.
  double saved = -1;
  ASSERT_EQ(save_line(cx_, ref_, f, &saved), SaveResult::Saved);
  EXPECT_EQ(saved, 3);
  EXPECT_EQ(mg(7, "stan_dp"), 0);
  EXPECT_EQ(mg(7, "stan"), 3) << "the book stock waits for the RW";
  // After a save, REZ stands on the new line, so its record number can be taken from there.
  const uint32_t rec = s().recno("REZ");
  EXPECT_EQ(rez(rec, "rezerwacja"), 3);
  EXPECT_EQ(rez(rec, "ilosc"), 5);
  EXPECT_EQ(rez(rec, "magazyn"), 1);
  EXPECT_EQ(rez(rec, "cenaz"), 10);
  EXPECT_EQ(trade::txt(s(), "REZ", "jedn_miary"), "szt.");
}

TEST_F(ReservationsTest, ACostEstimateProposesNoReservation) {
  double r = 99;
  // For a cost estimate the function returns false and leaves the variable alone; 99 would reveal
  // any write.
  EXPECT_FALSE(propose_reservation("K", 5, 0, 3, r));
  EXPECT_EQ(r, 99);
  EXPECT_TRUE(propose_reservation("P", 5, 4, 3, r));
  EXPECT_EQ(r, 1) << "only what is not issued yet";
}

TEST_F(ReservationsTest, ACorrectionMovesOnlyTheDifferenceAndIsBoundedByWhatWasShown) {
  // The line already holds 2 and the card has 1 free, so at most 3 can be reserved. Asking for 4
  // is refused; asking for 3 takes only the missing piece, and stan_dp goes from 1 to 0.
  const uint32_t rec = line(1234, 42, 7, {{"ilosc", Value(5.0)}, {"rezerwacja", Value(2.0)}});
  s().go(1, "MG");
  s().replace("MG", {{"stan_dp", Value(1.0)}});
  LineForm f = new_line(5, 1);
  f.mode = 'K';
  f.rekord = rec;
  // Replaces the proposal of new_line, which would be 1 for the one piece available.
  f.rezerwacja = 4;
  EXPECT_EQ(save_line(cx_, ref_, f), SaveResult::AboveAvailable);
  EXPECT_EQ(last_text(), "Proponowana rezerwacja przekracza możliwą do zapisania wartość...");
  EXPECT_EQ(rez(rec, "rezerwacja"), 2) << "nothing written";
  EXPECT_EQ(mg(7, "stan_dp"), 1);
  f.rezerwacja = 3;
  clock_->set(*DateTime::from_parts(2024, 3, 6, 11, 0, 5));
  ASSERT_EQ(save_line(cx_, ref_, f), SaveResult::Saved);
  EXPECT_EQ(rez(rec, "rezerwacja"), 3);
  EXPECT_EQ(mg(7, "stan_dp"), 0);
  EXPECT_EQ(trade::txt(s(), "REZ", "godz_upd"), "11:00:05") << "the correction's own time";
}

TEST_F(ReservationsTest, ACorrectionBelowTheIssuedQuantityIsRefused) {
  // Three of five pieces are already issued, so the ordered quantity cannot go down to 2.
  const uint32_t rec = line(1234, 42, 7, {{"ilosc", Value(5.0)}, {"gotowe", Value(3.0)}});
  LineForm f = new_line(2, 3);
  f.mode = 'K';
  f.rekord = rec;
  EXPECT_EQ(save_line(cx_, ref_, f), SaveResult::BelowIssued);
  EXPECT_EQ(rez(rec, "ilosc"), 5);
  EXPECT_EQ(mg(7, "stan_dp"), 3);
}

TEST_F(ReservationsTest, GoodsWithoutACardAreSavedWithoutReservation) {
  goods(8);
  LineForm f = new_line(2, 0);
  f.indeks = 8;
  // Two pieces are asked for, but without a stock card nothing can be reserved. The line is still
  // saved, and the reported reservation is 0.
  f.rezerwacja = 2;
  double saved = -1;
  ASSERT_EQ(save_line(cx_, ref_, f, &saved), SaveResult::Saved);
  EXPECT_EQ(saved, 0);
}

TEST_F(ReservationsTest, DeletingGivesTheReservationBackAndAnIssuedLineIsRefused) {
  s().go(1, "MG");
  // The card is set to zero by hand because line() writes only the reservation. The deletion must
  // then bring stan_dp from 0 to 4.
  s().replace("MG", {{"stan_dp", Value(0.0)}});
  const uint32_t reserved = line(1234, 42, 7, {{"ilosc", Value(4.0)}, {"rezerwacja", Value(4.0)}});
  const uint32_t issued = line(1234, 42, 7, {{"ilosc", Value(2.0)}, {"gotowe", Value(1.0)}});
  dialogs_->answer(ui::Answer::Yes);
  EXPECT_EQ(delete_line(cx_, reserved), DeleteResult::Deleted);
  EXPECT_EQ(mg(7, "stan_dp"), 4);
  // A deleted line has its quantities cleared as well.
  EXPECT_EQ(rez(reserved, "ilosc"), 0);
  EXPECT_EQ(rez(reserved, "rezerwacja"), 0);
  EXPECT_EQ(delete_line(cx_, issued), DeleteResult::Issued);
  EXPECT_EQ(last_text(), "Najpierw musisz wystawić korektę RW....");
  EXPECT_EQ(rez(issued, "ilosc"), 2);
}

TEST_F(ReservationsTest, ALineOfAnotherWarehouseIsNotDeleted) {
  const uint32_t rec = line(1234, 42, 7, {{"ilosc", Value(4.0)}, {"magazyn", Value(2)}});
  EXPECT_EQ(delete_line(cx_, rec), DeleteResult::WrongWarehouse);
  EXPECT_EQ(last_text(), "Najpierw zmień magazyn na właściwy czyli na magazyn nr:  2");
}

TEST_F(ReservationsTest, TopUpTakesTheSmallerOfTheShortfallAndTheStock) {
  s().go(1, "MG");
  // The limit is stan_dp, not stan: of the 5 missing pieces only 3 can be added although the book
  // stock is 10. The line of warehouse 2 is passed over, and the one with two of two already used
  // as cost is not short.
  s().replace("MG", {{"stan", Value(10.0)}, {"stan_dp", Value(3.0)}});
  const uint32_t short5 = line(1234, 42, 7, {{"ilosc", Value(5.0)}});
  const uint32_t other = line(1234, 42, 7, {{"ilosc", Value(5.0)}, {"magazyn", Value(2)}});
  const uint32_t cost = line(1234, 42, 7, {{"ilosc", Value(2.0)}, {"realizacja", Value(2.0)}});
  ASSERT_TRUE(top_up(cx_, 1234, {short5, other, cost}));
  EXPECT_EQ(rez(short5, "rezerwacja"), 3);
  EXPECT_EQ(mg(7, "stan_dp"), 0);
  EXPECT_EQ(rez(other, "rezerwacja"), 0);
  EXPECT_EQ(rez(cost, "rezerwacja"), 0);
  EXPECT_EQ(last_text(), "Gotowe...");
}

TEST_F(ReservationsTest, TopUpOfAnOrderWithNothingShortSaysSo) {
  const uint32_t rec = line(1234, 42, 7, {{"ilosc", Value(2.0)}, {"rezerwacja", Value(2.0)}});
  EXPECT_FALSE(top_up(cx_, 1234, {rec}));
  EXPECT_EQ(last_text(), "W zleceniu 1234 nie ma pozycji, które można by dorezerwować...");
}

}  // namespace
}  // namespace qel::service::testing
