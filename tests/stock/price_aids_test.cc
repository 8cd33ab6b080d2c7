// The aids beside the line fields: the customs price of a foreign line,
// the tariff picker and the focus after the tariff, the supplier-order
// picker with its copy of the lines, and the price history it opens.
#include "platform/text/format.h"
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

// Each test drives a receipt line of the stock desk through its helper buttons, with registry
// stubs standing in for the screens those buttons open. Values reach a stub as arguments or shared
// variables and its answers come back through the variables, so the tests check both directions.
// Supplier 123, item 7 and tariff 8421 at a 5% rate are ready before a document is started.
class PriceAidsTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be tested
    // here before records are written to tables that may not be open.
    if (HasFatalFailure()) return;
    supplier(123, "U");
    goods(7, {{"nazwa", Value("Filtr")}});
    ASSERT_TRUE(s().append_blank("CLA"));
    s().replace("CLA",
                {{"taryfa", Value("8421")}, {"stawka", Value(5.0)}, {"stawka_2", Value(0.0)}});
    cx_.registry().add("hist_cen", [this](Context&, std::vector<Value>& a) {
      history_args = a;
      return Value(true);
    });
  }
  // Arguments of the latest hist_cen call; each call overwrites them.
  std::vector<Value> history_args;
};

// For tariff 8421: 10 x 4.3 = 43, plus 5% duty = 45.15 in pole_cenar2, less the 10% discount =
// 40.635 in pole_cenar. The PW. case keeps the 1.0 typed beforehand, yet still moves the focus and
// opens the history.
TEST_F(PriceAidsTest, TheCustomsPriceAddsDutyAtTheRateLessTheDiscount) {
  struct Case {
    const char* kind;
    const char* tariff;
    double before, price;  // pole_cenar2, pole_cenar
  } cases[] = {
      {"PZ.", "8421", 45.15, 40.635},
      {"PZ.", "9999", 43.0, 38.7},  // a tariff not in CLA: no duty
      {"PW.", "8421", 0, 1.0},      // other kinds compute nothing
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.kind) + " " + k.tariff);
    start(k.kind, std::string(k.kind) == "PZ." ? 123 : 0);
    d().set("pole_indeks", Value(7.0, 0));
    d().pok_tow(7);
    d().set("pole_cenar", Value(1.0));
    d().set("pole_cenat", Value(10.0));
    d().set("pole_kurs", Value(4.3));
    d().set("pole_rab", Value(10.0));
    d().set("pole_taryfa", Value(std::string(k.tariff)));
    d().bt_cen();
    EXPECT_NEAR(d().num("pole_cenar2"), k.before, 1e-9);
    EXPECT_NEAR(d().num("pole_cenar"), k.price, 1e-9);
    EXPECT_EQ(d().focus, "pole_cenar");
    EXPECT_TRUE(d().notref);
    ASSERT_EQ(history_args.size(), 3u);
    EXPECT_EQ(history_args[0].text(), "Z");
    EXPECT_EQ(history_args[1].number(), 7);
    EXPECT_EQ(history_args[2].text(), "zak_obj.pole_cenar");
  }
  EXPECT_EQ(cx_.vars->get("glob_ktr").number(), 0);  // the PW. has no contractor
}

TEST_F(PriceAidsTest, TheTariffPickerAndTheFocusAfterTheTariff) {
  std::string picked = "8421";
  // The stub holds picked by reference, so changing the string later changes what the next call
  // picks. It also expects 0000 on entry, which is why pole_taryfa is put back before the second
  // call.
  cx_.registry().add("get_tr", [&](Context& cx, std::vector<Value>&) {
    EXPECT_EQ(cx.vars->get("glob_taryfa").text(), "0000");  // preset to the one shown
    cx.vars->set("glob_taryfa", Value(picked));
    return Value(true);
  });
  start("PZ.", 123);
  d().set("pole_taryfa", Value("0000"));
  d().bt_tr();
  EXPECT_EQ(d().text("pole_taryfa"), "8421");
  EXPECT_EQ(d().focus, "pole_cenat");  // no foreign price yet
  d().set("pole_taryfa", Value("0000"));
  picked = "";
  d().bt_tr();
  EXPECT_EQ(d().text("pole_taryfa"), "0000");  // nothing picked, nothing changed
  EXPECT_FALSE(d().c("pole_taryfa").read_only);
  struct Case {
    const char* tariff;
    bool read_only;
    const char* focus;
  } cases[] = {{"8421", false, "bt_cen"},
               {" 8421", false, "bt_tr"},
               {"", false, "bt_tr"},
               {"8421", true, "pole_cenar"}};
  // A blank or space-led tariff sends the focus to the picker, a filled one to the price button.
  // With the field read-only, the same 8421 goes on to pole_cenar instead.
  for (const Case& k : cases) {
    d().set("pole_taryfa", Value(std::string(k.tariff)));
    d().c("pole_taryfa").read_only = k.read_only;
    d().taryfa_left();
    EXPECT_EQ(d().focus, k.focus) << "'" << k.tariff << "'";
  }
}

TEST_F(PriceAidsTest, TheSupplierOrderPickerReadsACopyOfTheLinesAndBringsTheContract) {
  goods(8, {{"nazwa", Value("Pasek")}});
  start("PZ.", 123);
  EXPECT_EQ(d().bt_ind_tip(), "prawy klawisz - lista zamówień niezrealizowanych");
  line(7, 1, 10);
  line(8, 2, 5);
  std::vector<Value> args;
  size_t copied = 0;
  double pick = 8;
  cx_.registry().add("get_twz", [&](Context& cx, std::vector<Value>& a) {
    args = a;
    // Counted inside the stub because DKT is closed again by the time bt_ind returns. The seek
    // below needs the copy indexed on the item number as text, and positioned independently of the
    // line being edited.
    copied = s().reccount("DKT");
    EXPECT_TRUE(trade::seek_in(s(), "DKT", 1, Value(text::str(8, 8))));
    if (pick != 0) {
      cx.vars->set("glob_indeks", Value(pick, 0));
      cx.vars->set("glob_knot", Value("K-1"));
      cx.vars->set("glob_knot_nr", Value(12));
    }
    return Value(true);
  });
  d().set("pole_indeks", Value(7.0, 0));
  d().set("pole_knot", Value("K-0"));
  d().bt_ind(true);
  EXPECT_EQ(copied, 2u);
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(args[0].number(), 123);
  EXPECT_EQ(args[1].text(), "Dostawca 123 ");
  EXPECT_FALSE(trade::is_open(s(), "DKT"));
  EXPECT_EQ(d().num("pole_indeks"), 8);
  EXPECT_EQ(d().text("pole_nazwa_1").substr(0, 5), "Pasek");
  EXPECT_EQ(d().text("pole_knot"), "K-1");
  EXPECT_EQ(d().num("pole_knot_nr"), 12);
  // Cancelled: the shown item is looked up again and keeps its contract.
  pick = 0;
  // With pick at 0 the stub leaves the shared variables alone, so item 8 and contract K-1 must
  // survive from the first pick.
  d().bt_ind(true);
  EXPECT_EQ(d().num("pole_indeks"), 8);
  EXPECT_EQ(d().text("pole_knot"), "K-1");
  EXPECT_TRUE(d().c("bt_cen").enabled);
}

}  // namespace
}  // namespace qel::stock::testing
