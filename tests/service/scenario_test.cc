// The road of one service order on a verified data folder with substitute
// sibling databases: reserved in two warehouses, topped up after a
// delivery, issued by RW from both, corrected by RWK, its material card
// printed; and a production operation's material issued as cost.
#include <gtest/gtest.h>

#include "data/open/open_tables.h"
#include "data/open/siblings.h"
#include "service/issue/issue_lines.h"
#include "service/issue/issue_print.h"
#include "service/issue/registration.h"
#include "service/reservation/ser_rez_model.h"
#include "service_fixture.h"

namespace qel::service::testing {
namespace {

// Carries one order through reservation, top-up, issue and correction, and separately a production
// operation, checking after each step that cards, lines and order totals agree. SetUp puts the
// same goods into two warehouses and leaves warehouse 1 open, which both tests take as their
// start. The quantities build on one another, so changing an early step shifts the expected values
// of all that follow.
class ScenarioTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    if (HasFatalFailure()) return;
    clock_->set(*DateTime::from_parts(2026, 12, 28, 9, 0, 0));
    goods(7, {{"kod_prod", Value("FILTR-7")}, {"nazwa", Value("Filtr")}});
    card(7, {{"stan", Value(5.0)}, {"stan_dp", Value(5.0)}, {"stan_wz", Value(50.0)}});
    // card() writes into the warehouse that is open, so it has to be switched before the second
    // card is made and back afterwards.
    ASSERT_TRUE(data::open_mag(cx_, 2, true));
    card(7, {{"stan", Value(4.0)}, {"stan_dp", Value(4.0)}, {"stan_wz", Value(48.0)}});
    ASSERT_TRUE(data::open_mag(cx_, 1, true));
    order(1234, 42, {{"serwis", Value(3)}, {"kod_RW", Value(1001)}});
    ASSERT_TRUE(s().append_blank("SPRAC"));
    s().replace("SPRAC", {{"kod", Value(5)}, {"rodzaj", Value("M")}, {"pin", Value(9)}});
  }
  // Opens the wanted warehouse, reads the card and returns to warehouse 1. Non-fatal checks are
  // used because a fatal assertion cannot stand in a function that returns a value.
  double card_of(int w, const char* field) {
    EXPECT_TRUE(data::open_mag(cx_, w, true));
    const double v = mg(7, field);
    EXPECT_TRUE(data::open_mag(cx_, 1, true));
    return v;
  }
  // The steps follow the line panel: a new line first, then the goods, then the quantity that
  // triggers the proposal, then the save.
  void reserve(ServiceReservations& m, double qty) {
    m.bt_nowy();
    m.goods_chosen(7);
    m.quantity_typed(qty);
    ASSERT_EQ(m.bt_zapisz(), SaveResult::Saved);
  }
  // The order must be the current ZLC record before the issue is opened. Mechanic 5 is the SPRAC
  // record from SetUp, the lines are marked before registration, and the callback accepts whatever
  // number it gets.
  IssueResult issue(const char* kind, const std::function<void(ServiceIssue&)>& mark) {
    s().go_top("ZLC");
    ServiceIssue i(cx_);
    i.open(kind, "S", 1234, cx_.clock().today(), "płatne", 42);
    i.header.mechanic = 5;
    mark(i);
    dialogs_->answer(ui::Answer::Yes);
    return register_issue(cx_, i, [](double) { return true; });
  }
};

TEST_F(ScenarioTest, AnOrderFromReservationToCorrection) {
  // The vehicle-sales system's request for this car, in its own database.
  ASSERT_TRUE(open_release_requests());
  ASSERT_TRUE(s().append_blank("ZMW"));
  s().replace("ZMW", {{"status", Value("AKT")},
                      {"zlecenie", Value(1234)},
                      {"pozycja", Value(501)},
                      {"poz_vud", Value(42)}});
  ServiceReservations m(cx_);
  ASSERT_TRUE(m.open(1));
  reserve(m, 6);  // 5 of 6 available in warehouse 1
  ASSERT_TRUE(m.show_warehouse(2));
  reserve(m, 2);
  EXPECT_EQ(card_of(1, "stan_dp"), 0);
  EXPECT_EQ(card_of(2, "stan_dp"), 2);
  // A delivery of 3 in warehouse 1, then the top-up there.
  ASSERT_TRUE(m.show_warehouse(1));
  s().go(1, "MG");
  // Reserving had left stan at 5 and stan_dp at 0; the delivery adds 3 to both. The top-up then
  // needs 1 for the short line and leaves 2 free.
  s().replace("MG", {{"stan", Value(8.0)}, {"stan_dp", Value(3.0)}, {"stan_wz", Value(80.0)}});
  // Clears earlier messages so that the text printed on a failure comes from the top-up.
  dialogs_->clear();
  ASSERT_TRUE(m.bt_dorez()) << last_text() << " " << m.line_count() << " " << m.order().zlecenie;
  EXPECT_EQ(card_of(1, "stan_dp"), 2) << "the line was short by 1";
  m.close();

  // Goods from two warehouses make two documents, each with its own numbering. In warehouse 1 the
  // stock falls from 8 to 2, while stan_dp stays at 2 because the six pieces were already
  // reserved.
  const IssueResult rw = issue("RW", [](ServiceIssue& i) { i.mark_all(); });
  ASSERT_EQ(rw.documents.size(), 2u);
  EXPECT_EQ(rw.documents[0].dokument, "00001/26/_01");
  EXPECT_EQ(rw.documents[1].dokument, "00001/26/_02");
  EXPECT_EQ(card_of(1, "stan"), 2);
  EXPECT_EQ(card_of(1, "stan_dp"), 2) << "the issue used the reservation";
  EXPECT_EQ(card_of(2, "stan"), 2);
  EXPECT_EQ(trade::var_num(cx_, "mag_akt"), 1);

  // Two of the six issued pieces come back, so both stan and stan_dp in warehouse 1 rise from 2 to
  // 4. The quantity is set before the line is marked.
  const IssueResult rwk = issue("RWK", [](ServiceIssue& i) {
    ASSERT_TRUE(i.set_quantity(0, 2));
    i.toggle(0);
  });
  ASSERT_EQ(rwk.posted, 1);
  EXPECT_EQ(card_of(1, "stan"), 4);
  EXPECT_EQ(card_of(1, "stan_dp"), 4);
  // A correction has a negative total, so the order's sum is found by adding it to that of the
  // issue.
  EXPECT_LT(rwk.total, 0);
  // The order number is sought right-aligned in six characters.
  ASSERT_TRUE(trade::seek_in(s(), "ZLC", 2, Value(std::string("  1234"))));
  EXPECT_NEAR(trade::num(s(), "ZLC", "suma_rw"), rw.total + rwk.total, 1e-9);
  s().go_top("ZMW");
  EXPECT_EQ(trade::num(s(), "ZMW", "ilosc_RW"), 2) << "the RW and the RWK, once each";
  EXPECT_NEAR(trade::num(s(), "ZMW", "suma_RW"), rw.total + rwk.total, 1e-2);

  s().go_top("ZLC");
  ServiceIssue card(cx_);
  card.open("RW", "S", 1234, cx_.clock().today(), "płatne", 42);
  EXPECT_TRUE(km_pdf(cx_, card, dir_.path() / "karta.pdf"));
}

TEST_F(ScenarioTest, AProductionOperationTakesItsMaterialAsCost) {
  ASSERT_TRUE(make_production_database(cx_, dir_.path() / "jux"));
  // The production tables take over names such as ZLC and REZ, so the order and line below go into
  // the production's own database.
  ASSERT_TRUE(data::open_jux(cx_, "jux"));
  ASSERT_TRUE(s().append_blank("ZLC"));
  s().replace("ZLC", {{"zlecenie", Value(77)}, {"status", Value("N")}});
  ASSERT_TRUE(s().append_blank("ZLO"));
  s().replace("ZLO", {{"zlecenie", Value(77)}, {"lp", Value(1)}});
  // The second number is the operation here, matching lp in ZLO; for a service order the vehicle
  // stands there.
  const uint32_t rec = line(77, 1, 7, {{"ilosc", Value(2.0)}});
  s().go_top("ZLC");
  ServiceIssue i(cx_);
  i.open("RW", "P", 77, cx_.clock().today(), "obudowa", 1);
  EXPECT_FALSE(i.header.service);
  EXPECT_FALSE(i.header.for_sale);
  EXPECT_FALSE(i.header.pin_required);
  i.header.kategoria = 2001;
  i.mark_all();
  dialogs_->answer(ui::Answer::Yes);
  // No callback is needed, because the header does not require a PIN.
  const IssueResult r = register_issue(cx_, i, {});
  ASSERT_EQ(r.posted, 1);
  // The two pieces count as used, and their cost of 20 appears both on the line and on the
  // operation.
  EXPECT_EQ(rez(rec, "realizacja"), 2);
  EXPECT_EQ(trade::txt(s(), "REZ", "stat_sp"), "K");
  EXPECT_NEAR(rez(rec, "suma_rw"), 20, 1e-9);
  s().go_top("ZLO");
  EXPECT_NEAR(trade::num(s(), "ZLO", "suma_rw"), 20, 1e-9);
  s().go_top("LRW");
  // The character field is padded with spaces to its full width, which the comparison includes.
  EXPECT_EQ(trade::txt(s(), "LRW", "dokument_k"), "000001/JUX/000077   ");
  EXPECT_EQ(trade::num(s(), "LRW", "odb_pin"), -1);
}

}  // namespace
}  // namespace qel::service::testing
