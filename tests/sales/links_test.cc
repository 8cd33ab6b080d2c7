// The customer links of a station: the catalogue import by VIN (refused
// before the catalogue for a wrong length, parts taken up to the available
// stock), the CRM records in their status order, the contracts of a line and
// of the document, and the payer's files.
#include "sales/station/links.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

#include "platform/core/registry.h"
#include "sales/station/header.h"
#include "sales/station/pricing.h"
#include "sales_fixture.h"
#include "testkit/temp_dir.h"

namespace qel::sales {
namespace {

// Calls the link routines directly on a station whose new document belongs to customer 7 with
// payer 8, and checks what they open and what they write back. The windows they would open are
// replaced in the registry by one recorder, which appends the name to calls, keeps the arguments
// in args and then runs the entry of picks for that name, if there is one. That entry plays the
// user: it leaves its choice in a work area or in variables, where the routine reads it after the
// window returns. A test therefore sets picks before it calls the routine.
class CustomerLinks : public testing::SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    customer(7, {{"platnik", Value(8)}});
    customer(8);
    ASSERT_TRUE(open_stn(cx_, 1));
    bt_new_dok(cx_);
    // Setting the field alone is not enough: pole_pok_odb then loads the customer, and from
    // platnik the payer 8 that the payer tests expect.
    fset(cx_, "pole_ktr", Value(7));
    pole_pok_odb(cx_, 7);
    // Every window of another subsystem is a stand-in noting its arguments.
    for (const char* name :
         {"ewis_epc", "ewis_has", "pok_roz", "crm_one", "get_kone", "get_knot", "doks_kln"})
      cx_.registry().add(name, [this, name](Context& cx, std::vector<Value>& a) {
        calls.push_back(name);
        // Overwritten by each call, so args belongs to the last entry of calls.
        args = a;
        if (auto it = picks.find(name); it != picks.end()) it->second(cx);
        return Value(true);
      });
  }
  // Sets up what bt_epc asks for before it opens the catalogue: the program file, which may be
  // empty, the CEN_ZEW price list and a login. A test then breaks just the condition it is about.
  void catalogue_ready() {
    std::ofstream(dir.path() / "EWANAPI.EXE") << "";
    cx_.vars->set("wis_pth", Value(dir.path().string() + "/"));
    s().select(0);
    ASSERT_TRUE(s().create_cursor("CEN_ZEW", {{"INDEKS", 'N', 10, 0}}));
    cx_.vars->set("has_wis_user", Value("jan"));
    cx_.vars->set("has_wis_pass", Value("tajne"));
  }
  // An argument that was not passed reads as "?", so a short list fails the comparison instead of
  // reading past the end.
  std::string text(size_t i) { return i < args.size() ? args[i].text() : "?"; }

  testkit::TempDir dir;
  std::vector<std::string> calls;
  std::vector<Value> args;
  std::map<std::string, std::function<void(Context&)>> picks;
};

TEST_F(CustomerLinks, VinOfAWrongLengthIsRefusedBeforeTheCatalogue) {
  catalogue_ready();
  // The first three have 16, 18 and 0 characters. The last two have the full 17 but contain blanks
  // or punctuation, and get the same message.
  for (const char* vin :
       {"WVWZZZ1JZXW00000", "WVWZZZ1JZXW0000001", "", "WVWZZZ1JZ\"&rm -rf", "WVWZZZ1JZ XW00001"}) {
    fset(cx_, "pole_dok", Value(vin));
    bt_epc(cx_);
    EXPECT_EQ(last_text(), "Numer VIN ma niewłaściwą długość... popraw...");
  }
  EXPECT_TRUE(calls.empty());
  // With a valid VIN but no password the login window opens instead. The recorder enters no
  // password, so ewis_epc must not follow.
  cx_.vars->set("has_wis_pass", Value(""));
  fset(cx_, "pole_dok", Value("WVWZZZ1JZXW000001"));
  bt_epc(cx_);
  EXPECT_EQ(calls, std::vector<std::string>{"ewis_has"});  // the login first
}

TEST_F(CustomerLinks, CatalogueWithoutItsProgramOrPriceListSaysWhatToSet) {
  // A valid VIN, so that the messages below cannot come from the length check.
  fset(cx_, "pole_dok", Value("WVWZZZ1JZXW000001"));
  bt_epc(cx_);
  EXPECT_EQ(last_text(),
            "Zdefiniuj położenie programu EWANAPI.EXE... (VUD - 'zlecenia bieżace', 'opcje')...");
  std::ofstream(dir.path() / "EWANAPI.EXE") << "";
  // No trailing slash here, unlike in catalogue_ready: the program is found either way, and the
  // next check, the price list, speaks.
  cx_.vars->set("wis_pth", Value(dir.path().string()));
  bt_epc(cx_);
  EXPECT_EQ(last_text(), "Zdefiniuj położenie cennika zewnętrznego... ('cenniki zewnętrzne')...");
  EXPECT_TRUE(calls.empty());
}

TEST_F(CustomerLinks, CataloguePartsBecomeLinesOfWhatIsAvailable) {
  catalogue_ready();
  goods(501, {{"nazwa", Value("Klocki")}, {"kod_prod", Value("KL-1")}, {"status_1", Value("P")}});
  goods(502, {{"nazwa", Value("Tarcza")}});
  goods(503, {{"nazwa", Value("Pasek")}});
  card(501, {{"stan", Value(10)}, {"stan_dp", Value(10)}});
  card(502, {{"stan", Value(5)}, {"stan_dp", Value(2)}});  // 3 reserved elsewhere
  card(503, {{"stan", Value(4)}, {"stan_dp", Value(0)}});
  // IMPT has to be open by the time the catalogue is called, as its picks are appended there. Of
  // the four, 501 gets the 3 asked, 502 only its 2 available, 503 has nothing available and 504 is
  // no known goods, so two lines result.
  picks["ewis_epc"] = [this](Context&) {
    for (auto [ind, q] : {std::pair{501.0, 3.0}, {502.0, 5.0}, {503.0, 1.0}, {504.0, 2.0}}) {
      s().append_blank("IMPT");
      s().replace("IMPT", {{"indeks", Value(ind, 0)},
                           {"ilosc", Value(q, 3)},
                           {"cenas", Value(100.0, 4)},
                           {"cenar", Value(80.0, 4)}});
    }
  };
  // The blanks around the VIN are trimmed before the length is checked and before it is passed on.
  fset(cx_, "pole_dok", Value(" WVWZZZ1JZXW000001 "));
  bt_epc(cx_);
  ASSERT_EQ(calls, std::vector<std::string>{"ewis_epc"});
  EXPECT_EQ(text(0), "FV");
  EXPECT_EQ(text(4), "D");
  EXPECT_EQ(text(7), "P");
  EXPECT_EQ(text(8), "WVWZZZ1JZXW000001");
  ASSERT_EQ(s().reccount("FAK"), 2u);
  s().go(1, "FAK");
  EXPECT_EQ(trade::num(s(), "FAK", "ilosc"), 3);
  EXPECT_EQ(text::rtrim(trade::txt(s(), "FAK", "kod_prod")), "KL-1");
  EXPECT_EQ(trade::txt(s(), "FAK", "stat_cen"), "P");
  s().go(2, "FAK");
  EXPECT_EQ(trade::num(s(), "FAK", "indeks"), 502);
  EXPECT_EQ(trade::num(s(), "FAK", "ilosc"), 2);  // what is available, not the 5 asked
  // The new lines reserve their stock at once: 10 - 3 = 7, and 2 - 2 = 0 for the other.
  EXPECT_EQ(mg(501, "stan_dp"), 7);
  EXPECT_EQ(mg(502, "stan_dp"), 0);
  // The import area is closed again once its rows are taken over.
  EXPECT_EQ(s().area_of("IMPT"), 0);
}

TEST_F(CustomerLinks, CrmRecordsActiveThenNewThenClosed) {
  ASSERT_TRUE(trade::is_open(s(), "CRM"));
  struct Task {
    const char* status;
    int day;
    double ktr;
  } tasks[] = {{"OLD", 1, 7}, {"NEW", 5, 7}, {"AKT", 9, 7},
               {"NEW", 2, 7}, {"AKT", 3, 7}, {"AKT", 1, 8}};
  // Pressed before any of the records below is added: only the message appears, and the single
  // entry expected in calls later proves that crm_one stayed closed.
  fset(cx_, "pole_ktr", Value(8));
  bt_more(cx_);
  std::vector<std::string> order;
  picks["crm_one"] = [&](Context&) {
    // TCR is read while the window is open, in the order the window would show. Status plus day
    // identifies a record.
    for (bool m = s().go_top("TCR"); m && !s().eof("TCR"); m = s().skip(1, "TCR"))
      order.push_back(
          trade::txt(s(), "TCR", "status") +
          std::to_string(static_cast<int>(trade::val(s(), "TCR", "termin").date().day())));
  };
  EXPECT_EQ(last_text(), "Brak zapisów w module CRM dla tego klienta...");
  for (const Task& t : tasks) {
    ASSERT_TRUE(s().append_blank("CRM"));
    ASSERT_TRUE(s().replace("CRM", {{"status", Value(t.status)},
                                    {"kontrahent", Value(t.ktr, 0)},
                                    {"termin", Value(*Date::from_ymd(2026, 5, t.day))}}));
  }
  fset(cx_, "pole_ktr", Value(7));
  pole_pok_odb(cx_, 7);
  bt_more(cx_);
  ASSERT_EQ(calls, std::vector<std::string>{"crm_one"});
  // Within a status the earlier termin comes first, whatever the order of entry: AKT3 was added
  // after AKT9. The AKT record of day 1 belongs to customer 8 and is left out.
  EXPECT_EQ(order, (std::vector<std::string>{"AKT3", "AKT9", "NEW2", "NEW5", "OLD1"}));
  EXPECT_EQ(text(0), "O");
  EXPECT_EQ(text(1), "Firma 7  ");
  EXPECT_EQ(args[3].number(), 7);
  EXPECT_EQ(cx_.vars->get("glob_tcrm").text(), "VUD");
}

TEST_F(CustomerLinks, LineContractFromThePickerReachesAnEmptyGoodsCategory) {
  goods(101, {{"nazwa", Value("Filtr")}});
  card(101, {{"stan", Value(5)}, {"stan_dp", Value(5)}});
  pole_tow(cx_, 101);
  picks["get_kone"] = [](Context& cx) {
    // The trailing blank must be gone when the contract reaches the field.
    cx.vars->set("glob_knot", Value("K-2026 "));
    cx.vars->set("glob_knot_nr", Value(12));
  };
  bt_knot(cx_, false);
  EXPECT_EQ(calls.back(), "get_kone");
  EXPECT_EQ(args[3].number(), 101);
  EXPECT_EQ(ftxt(cx_, "pole_knot"), "K-2026");
  EXPECT_EQ(fnum(cx_, "pole_kontr_nr"), 12);  // the line takes it
  // The goods record had no kat_1, so the chosen contract is stored there as well as on the line.
  ASSERT_TRUE(trade::seek_index(s(), "CN", 101));
  EXPECT_EQ(text::rtrim(trade::txt(s(), "CN", "kat_1")), "K-2026");
  // A picker left without a choice keeps the contract; the right click offers all.
  picks.clear();
  bt_knot(cx_, true);
  EXPECT_EQ(calls.back(), "get_knot");
  EXPECT_EQ(ftxt(cx_, "pole_knot"), "K-2026");
  // The document's contract.
  picks["get_knot"] = [](Context& cx) { cx.vars->set("glob_knot", Value("DOK-1  ")); };
  // Uses the same get_knot window as the right click on the line, but writes to pole_kontr and
  // leaves the line's contract alone.
  bt_kn(cx_);
  EXPECT_EQ(ftxt(cx_, "pole_kontr"), "DOK-1");
  EXPECT_EQ(ftxt(cx_, "pole_knot"), "K-2026");
}

TEST_F(CustomerLinks, PayerLinksNeedARealPayer) {
  // The document path wins when it is set. Without it the central path serves for cent_typ "XOT",
  // while "QEL" gets an empty base.
  struct Case {
    const char* std_pth_dok;
    const char* cent_typ;
    const char* base;
  } cases[] = {{"/srv/dok/", "XOT", "/srv/dok/"}, {"", "XOT", "/srv/cent/"}, {"", "QEL", ""}};
  cx_.vars->set("cent_pth", Value("/srv/cent/"));
  for (const Case& c : cases) {
    cx_.vars->set("std_pth_dok", Value(c.std_pth_dok));
    cx_.vars->set("cent_typ", Value(c.cent_typ));
    bt_dok(cx_);
    ASSERT_EQ(calls.back(), "doks_kln");
    EXPECT_EQ(text(0), c.base);
    EXPECT_EQ(args[2].number(), 8);  // the payer
  }
  bt_roz(cx_);
  EXPECT_EQ(calls.back(), "pok_roz");
  calls.clear();
  // None of these counts as a payer, and bt_roz then opens nothing. The call with payer 8 above
  // shows that the button otherwise works.
  for (double payer : {0.0, 9999.0, 999999.0}) {
    fset(cx_, "pole_nbc", Value(payer, 0));
    bt_roz(cx_);
  }
  EXPECT_TRUE(calls.empty());
  // Without a customer bt_dok stops at the message, before it opens the files.
  fset(cx_, "pole_ktr", Value(0));
  bt_dok(cx_);
  EXPECT_EQ(last_text(), "Najpierw wskaż klienta...");
  EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace qel::sales
