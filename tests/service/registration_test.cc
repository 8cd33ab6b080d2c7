// Registration of a service issue: what an RW and an RWK write into the
// stock cards, the register, the reservation lines and the sibling's lists.
#include <gmock/gmock.h>

#include <set>
#include "data/maintenance/check_sys.h"
#include "data/open/open_tables.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "service/issue/issue_lines.h"
#include "service/issue/registration.h"
#include "service_fixture.h"
#include "trade/posting/numbering.h"

namespace qel::service::testing {
namespace {

// Registers service issues and reads back what they leave in the stock card, the register REJ, the
// reservation line and the order. A test sets up a card and order lines, takes the marked work
// list from issue(), may change it, and posts it with run(), which answers the dialog with Yes and
// stands for the PIN check. The work list is a snapshot: it has to be built after the rows it
// should show. mg and rez then read the card and the reservation line for comparison.
class RegistrationTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    if (HasFatalFailure()) return;
    clock_->set(*DateTime::from_parts(2026, 12, 28, 9, 30, 0));
    goods(7, {{"kod_prod", Value("FILTR-7")}, {"nazwa", Value("Filtr")}});
    order(1234, 42, {{"serwis", Value(3)}, {"kod_RW", Value(1001)}});
    ASSERT_TRUE(s().append_blank("SPRAC"));
    s().replace("SPRAC", {{"kod", Value(5)},
                          {"imie", Value("Jan")},
                          {"nazwisko", Value("Nowak")},
                          {"pin", Value(4321)},
                          {"rodzaj", Value("M")}});
  }
  // The issue window's list for the order, every offered line marked.
  ServiceIssue issue(const std::string& kind = "RW") {
    ServiceIssue i(cx_);
    s().go_top("ZLC");
    i.open(kind, "S", 1234, cx_.clock().today(), "płatne", 42);
    i.header.mechanic = 5;
    i.mark_all();
    return i;
  }
  IssueResult run(ServiceIssue& i, bool pin_ok = true) {
    dialogs_->answer(ui::Answer::Yes);
    return register_issue(cx_, i, [pin_ok](double) { return pin_ok; });
  }
  // A card in warehouse mg, which is left current.
  void card_in(int mg, double ind, const trade::Fields& f) {
    ASSERT_TRUE(data::open_mag(cx_, mg, true));
    card(ind, f);
  }
  // Opens warehouse mg to count its rows and leaves it current, so a check on the current
  // warehouse has to come before this call.
  double counted(int mg, const char* alias) {
    EXPECT_TRUE(data::open_mag(cx_, mg, true));
    return static_cast<double>(count(alias));
  }
};

TEST_F(RegistrationTest, AnRwSmallerThanTheReservationGivesTheRestBack) {
  // Of 3 pieces in stock, 2 are reserved for this order, which leaves 1 available.
  card(7, {{"stan", Value(3.0)}, {"stan_dp", Value(1.0)}, {"stan_wz", Value(10.0)}});
  const uint32_t rec = line(1234, 42, 7, {{"ilosc", Value(3.0)}, {"rezerwacja", Value(2.0)}});
  ServiceIssue i = issue();
  ASSERT_EQ(i.count(), 1u);
  ASSERT_TRUE(i.set_quantity(0, 1));
  // The line has to be marked again after its quantity was changed, or the registration would find
  // nothing to post.
  i.toggle(0);
  const IssueResult r = run(i);
  ASSERT_EQ(r.posted, 1);
  EXPECT_EQ(mg(7, "stan"), 2);
  EXPECT_EQ(mg(7, "stan_dp"), 2) << "the unused reservation of 1 comes back";
  // The unit cost is 10 / 3, rounded to 3.33, and 10 - 3.33 leaves 6.67 as the value of the card.
  EXPECT_NEAR(mg(7, "stan_wz"), 6.67, 1e-9);
  EXPECT_NEAR(r.print.at(0).cenaz, 3.33, 1e-9);
  EXPECT_EQ(rez(rec, "gotowe"), 1);
  EXPECT_EQ(rez(rec, "rezerwacja"), 0);
  EXPECT_EQ(i.line(0).stat_il, "W");
}

TEST_F(RegistrationTest, AnRwWithoutReservationLowersBothStocks) {
  card(7, {{"stan", Value(5.0)}, {"stan_dp", Value(5.0)}, {"stan_wz", Value(50.0)}});
  line(1234, 42, 7, {{"ilosc", Value(2.0)}});
  ServiceIssue i = issue();
  const IssueResult r = run(i);
  ASSERT_EQ(r.posted, 1);
  EXPECT_EQ(mg(7, "stan"), 3);
  EXPECT_EQ(mg(7, "stan_dp"), 3);
  // 2 pieces at the card's average cost of 50 / 5 = 10.
  EXPECT_NEAR(r.total, 20, 1e-9);
  ASSERT_EQ(r.documents.size(), 1u);
  // The number is made of the counter, the year and the warehouse.
  EXPECT_EQ(r.documents[0].dokument, "00001/26/_01");
  s().go_top("LRW");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "LRW", "dokument_k")), "000042/VUD/001234 P3");
  EXPECT_EQ(trade::num(s(), "LRW", "odb_pin"), 1) << "confirmed, the PIN itself is not kept";
  // The key is the order number as text, padded to six characters.
  ASSERT_TRUE(trade::seek_in(s(), "ZLC", 2, Value(std::string("  1234"))));
  EXPECT_NEAR(trade::num(s(), "ZLC", "suma_rw"), 20, 1e-9);
}

TEST_F(RegistrationTest, TheCarReleaseRequestCountsEachRegistrationThatPostedOnce) {
  card(7, {{"stan", Value(5.0)}, {"stan_dp", Value(5.0)}, {"stan_wz", Value(50.0)}});
  line(1234, 42, 7, {{"ilosc", Value(1.0)}, {"magazyn", Value(1)}});
  line(1234, 42, 8, {{"ilosc", Value(1.0)}, {"magazyn", Value(1)}});  // no card: skipped
  ASSERT_TRUE(open_release_requests());
  // The request is found by the service order and the car service's vehicle
  // code; its own pozycja is the vehicle-sales code.
  for (double zl : {999.0, 1234.0}) {
    // Both requests name vehicle 42, so the order number has to decide. The one for 1234 is
    // appended last, which makes the row before it the request of order 999.
    s().append_blank("ZMW");
    s().replace("ZMW", {{"status", Value("AKT")},
                        {"zlecenie", Value(zl, 0)},
                        {"pozycja", Value(777)},
                        {"poz_vud", Value(42)}});
  }
  const uint32_t request = s().recno("ZMW");
  ServiceIssue i = issue();
  EXPECT_EQ(run(i).posted, 1);
  ServiceIssue again = issue();
  // The marks are set by hand so that the second registration has lines to try and can post none
  // of them.
  for (size_t n = 0; n < again.count(); ++n) {  // the issued line and the one without a card
    IssueLine l = again.line(n);
    l.stat_il = "G";
    again.put(n, l);
  }
  EXPECT_EQ(run(again).posted, 0);
  s().go(request, "ZMW");
  EXPECT_EQ(trade::num(s(), "ZMW", "ilosc_RW"), 1) << "the empty registration counts nowhere";
  // One piece at 50 / 5 = 10 from the first registration; the second adds nothing.
  EXPECT_NEAR(trade::num(s(), "ZMW", "suma_RW"), 10, 1e-9);
  s().go(request - 1, "ZMW");
  EXPECT_EQ(trade::num(s(), "ZMW", "ilosc_RW"), 0) << "another order's request";
}

TEST_F(RegistrationTest, ALineShortOfStockStaysMarkedAndNothingIsCounted) {
  card(7, {{"stan", Value(1.0)}, {"stan_dp", Value(1.0)}, {"stan_wz", Value(10.0)}});
  line(1234, 42, 7, {{"ilosc", Value(2.0)}});
  ServiceIssue i = issue();
  IssueLine red = i.line(0);
  // One piece in stock cannot cover the two asked for, so the mark has to be forced past the
  // list's own state.
  red.stat_il = "G";  // marked although red
  i.put(0, red);
  const IssueResult r = run(i);
  EXPECT_EQ(r.posted, 0);
  EXPECT_EQ(i.line(0).stat_il, "G");
  EXPECT_EQ(count("REJ"), 0u) << "the empty entry is deleted";
  ASSERT_TRUE(trade::seek_in(s(), "ZLC", 2, Value(std::string("  1234"))));
  EXPECT_EQ(trade::num(s(), "ZLC", "suma_rw"), 0) << "a registration that posted nothing";
}

TEST_F(RegistrationTest, TheChecksStopBeforeAnythingIsWritten) {
  card(7, {{"stan", Value(5.0)}, {"stan_dp", Value(5.0)}});
  line(1234, 42, 7, {{"ilosc", Value(2.0)}});
  // Each case breaks one condition of an otherwise valid issue, so the message shown belongs to
  // that condition.
  struct Case {
    const char* what;
    std::function<void(ServiceIssue&)> spoil;
    const char* text;
  } cases[] = {
      {"nothing marked", [](ServiceIssue& i) { i.unmark_all(); },
       "Musisz wskazać pozycje do wystawienia RW..."},
      {"no category", [](ServiceIssue& i) { i.header.kategoria = 0; }, "Określ kategorię RW..."},
      {"unknown mechanic", [](ServiceIssue& i) { i.header.mechanic = 77; },
       "Wskaż mechanika odbierającego części..."},
  };
  for (const Case& c : cases) {
    // A new list for each case, since spoil changes the one it is given.
    ServiceIssue i = issue();
    c.spoil(i);
    const IssueResult r = register_issue(cx_, i, [](double) { return true; });
    EXPECT_FALSE(r.ran) << c.what;
    EXPECT_EQ(last_text(), c.text) << c.what;
  }
  ServiceIssue i = issue();
  EXPECT_FALSE(run(i, false).ran) << "the PIN refused";
  // Neither the refused PIN nor the cases before it touched the stock or left a register entry.
  EXPECT_EQ(mg(7, "stan"), 5);
  EXPECT_EQ(count("REJ"), 0u);
}

TEST_F(RegistrationTest, AnActiveMonthOtherThanTodaysStopsTheIssue) {
  card(7, {{"stan", Value(5.0)}, {"stan_dp", Value(5.0)}});
  line(1234, 42, 7, {{"ilosc", Value(2.0)}});
  std::string param(53, '0');
  // Index 43 is position 44 of the settings; the other positions stay '0'.
  param[43] = '1';
  cx_.vars->set("std_param", Value(param));
  vars::VarStore month;
  month.declare("mmm_miesiac", Value(11.0, 0));
  month.declare("mmm_rok", Value(2026.0, 0));
  // The warehouse's month file says November 2026, while the clock stands at 28 December.
  ASSERT_TRUE(month.save(dir_.path() / "MAG_01" / "MIESIAC.MEM"));
  ServiceIssue i = issue();
  EXPECT_FALSE(register_issue(cx_, i, [](double) { return true; }).ran);
  EXPECT_EQ(last_text(), "Niezgodność aktywnego miesiąca w magazynie nr:  1");
  month.set("mmm_miesiac", Value(12.0, 0));
  ASSERT_TRUE(month.save(dir_.path() / "MAG_01" / "MIESIAC.MEM"));
  // The same list is used again: the refused attempt left its lines marked and ready to post.
  EXPECT_EQ(run(i).posted, 1);
}

TEST_F(RegistrationTest, AnRwkTakesBackAtTheIssueCostAndNeverAboveWhatWasIssued) {
  card(7, {{"stan", Value(5.0)}, {"stan_dp", Value(5.0)}, {"stan_wz", Value(100.0)}});
  // 5 pieces were issued at 12.00 and 1 of them is used up, so at most 5 - 1 = 4 can come back.
  const uint32_t rec = line(1234, 42, 7,
                            {{"ilosc", Value(5.0)},
                             {"realizacja", Value(5.0)},
                             {"wydano", Value(1.0)},
                             {"cenaz", Value(12.0)},
                             {"stat_sp", Value("K")}});
  ServiceIssue i = issue("RWK");
  ASSERT_EQ(i.count(), 1u);
  EXPECT_EQ(i.line(0).ilosc_akt, 4) << "issued less what was used up";
  EXPECT_FALSE(i.set_quantity(0, 4.5));
  EXPECT_EQ(last_text(), "Nie można zwrócić więcej niż wydano...");
  ASSERT_TRUE(i.set_quantity(0, 3));
  i.toggle(0);
  const IssueResult r = run(i);
  ASSERT_EQ(r.posted, 1);
  EXPECT_EQ(mg(7, "stan"), 8);
  EXPECT_EQ(mg(7, "stan_dp"), 8);
  // 100 + 3 * 12 = 136; at the card's average of 100 / 5 = 20 it would be 160.
  EXPECT_NEAR(mg(7, "stan_wz"), 136, 1e-9) << "back at 12.00, not at the card's 20.00";
  EXPECT_EQ(rez(rec, "realizacja"), 2);
  EXPECT_EQ(rez(rec, "ilosc"), 2) << "returned parts leave the order";
  // A return counts as a negative total: 3 * 12 = 36 taken back.
  EXPECT_NEAR(r.total, -36, 1e-9);
}

TEST_F(RegistrationTest, AMarkedLineOfNoQuantityIsNotPosted) {
  card(7, {{"stan", Value(5.0)}, {"stan_dp", Value(5.0)}});
  line(1234, 42, 7, {{"ilosc", Value(2.0)}});
  ServiceIssue i = issue();
  // Zero is accepted as a quantity; it is the registration that passes over the line.
  ASSERT_TRUE(i.set_quantity(0, 0));
  i.toggle(0);
  EXPECT_EQ(run(i).posted, 0);
  EXPECT_EQ(mg(7, "stan"), 5);
}

TEST_F(RegistrationTest, ALineChangedByAnotherStationIsSkippedAndStaysMarked) {
  card(7, {{"stan", Value(5.0)}, {"stan_dp", Value(5.0)}});
  const uint32_t rec = line(1234, 42, 7, {{"ilosc", Value(2.0)}});
  ServiceIssue i = issue();
  s().go(rec, "REZ");
  // The list was built before this change and still offers the 2 pieces. The registration goes by
  // the row as it is now, so the parts are not issued twice.
  s().replace("REZ", {{"gotowe", Value(2.0)}});  // issued meanwhile elsewhere
  EXPECT_EQ(run(i).posted, 0);
  EXPECT_EQ(i.line(0).stat_il, "G");
  EXPECT_EQ(mg(7, "stan"), 5);
}

TEST_F(RegistrationTest, ThreeWarehousesGiveThreeDocumentsUnderOneStamp) {
  data::gen_mag(cx_, 3, false);
  // Building a warehouse leaves the tables closed: the station opens them again.
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_vud(cx_, "vud"));
  for (int w : {1, 2, 3}) card_in(w, 7, {{"stan", Value(5.0)}, {"stan_dp", Value(5.0)}});
  // card_in left warehouse 3 current; the issue is to start from warehouse 1.
  ASSERT_TRUE(data::open_mag(cx_, 1, true));
  // Eleven numbers are drawn, so the next RW of warehouse 3 must be number 12.
  for (int n = 0; n < 11; ++n) trade::get_fnum(cx_, 3, "RW");  // the counter of warehouse 3 at 11
  // The lines are added out of warehouse order so that the sorting of the list can be seen.
  for (int w : {3, 1, 2}) line(1234, 42, 7, {{"ilosc", Value(1.0)}, {"magazyn", Value(w)}});
  ServiceIssue i = issue();
  ASSERT_EQ(i.count(), 3u);
  EXPECT_EQ(i.line(0).magazyn, 1) << "in warehouse order";
  const IssueResult r = run(i);
  ASSERT_EQ(r.documents.size(), 3u);
  EXPECT_EQ(r.documents[0].magazyn, 1);
  EXPECT_EQ(r.documents[2].dokument, "00012/26/_03");
  EXPECT_EQ(trade::var_num(cx_, "mag_akt"), 1) << "back in the warehouse of the start";
  for (int w : {1, 2, 3}) EXPECT_EQ(counted(w, "REJ"), 1) << w;
  // A set keeps equal stamps once, so a size of 1 means that the three register entries carry the
  // same time. Each warehouse has to be opened in turn, as REJ is that of the current one.
  std::set<std::string> stamps;
  for (int w : {1, 2, 3}) {
    ASSERT_TRUE(data::open_mag(cx_, w, true));
    s().go_top("REJ");
    stamps.insert(text::ttoc(trade::val(s(), "REJ", "time_rej").datetime()));
  }
  EXPECT_EQ(stamps.size(), 1u);
}

}  // namespace
}  // namespace qel::service::testing
