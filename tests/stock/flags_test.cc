// The document's switches: the vehicle boxes shaping the basis field, the
// fixed-asset captions, the production box refused on a PW. of two lines,
// the service flag and the line's contract picked or kept.
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

// Categories 5 and 6 exist for the RW. and PW. documents, supplier 123 for the PZ.; each test
// starts its own document.
class FlagsTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    category("RW", 5, "Zużycie");
    category("PW", 6, "Produkcja");
    supplier(123);
  }
  // Setting the value does not run the window's reaction, so the handler is called by hand. A box
  // not named here would only change its value.
  void tick(const char* box, bool on) {
    d().set(box, Value(on));
    if (std::string(box) == "ch_salon") d().ch_salon_clicked();
    if (std::string(box) == "ch_wlasne") d().ch_wlasne_clicked();
    if (std::string(box) == "ch_prod") d().ch_prod_changed(true);
  }
};

// Either box makes the basis a VIN of at most 19 characters. Ticking the second clears the first
// but keeps the caption; clearing both returns to "podstawa" and 20.
TEST_F(FlagsTest, TheVehicleBoxesExcludeEachOtherAndShapeTheBasis) {
  start("RW.", 5);
  tick("ch_salon", true);
  EXPECT_EQ(d().c("lab4").caption, "numer VIN");
  EXPECT_EQ(d().c("pole_dok").max_length, 19);
  tick("ch_wlasne", true);
  EXPECT_FALSE(d().flag("ch_salon"));
  EXPECT_EQ(d().c("lab4").caption, "numer VIN");
  EXPECT_TRUE(d().c("lab_vin").visible);
  tick("ch_wlasne", false);
  EXPECT_EQ(d().c("lab4").caption, "podstawa");
  EXPECT_EQ(d().c("pole_dok").max_length, 20);
  EXPECT_FALSE(d().c("lab_vin").visible);
}

// The same ch_wlasne box acts differently on a PZ.: it renames the entry fields and leaves the
// basis caption alone.
TEST_F(FlagsTest, AFixedAssetPurchaseRenamesTheEntryAndMarksTheHeader) {
  start("PZ.", 123);
  tick("ch_wlasne", true);
  EXPECT_EQ(d().c("Label5").caption, "Numer NYF");
  EXPECT_EQ(d().c("Label6").caption, "Num.ewidenc.");
  EXPECT_EQ(d().c("lab_uw").caption, "Numer seryjny");
  EXPECT_EQ(d().c("lab4").caption, "podstawa");
  EXPECT_EQ(cx_.vars->get("mm_nyf").text(), "T");  // the clerk's tick saved the header
  tick("ch_wlasne", false);
  EXPECT_EQ(d().c("Label5").caption, "Indeks towaru:");
  d().set("ch_dnf", Value(true));
  d().ch_dnf_changed();
  EXPECT_TRUE(d().c("ch_dnf").red);
}

// Ticking with one line is accepted and clears the order number and basis, and sets today's date.
TEST_F(FlagsTest, TheProductionBoxTicksOnlyOnADocumentOfOneLine) {
  goods(7);
  start("PW.", 6);
  d().set("pole_dok", Value("ZP 1"));
  line(7, 1, 10);
  tick("ch_prod", true);
  EXPECT_TRUE(d().flag("ch_prod"));
  EXPECT_EQ(d().c("lab_ktr").caption, "Zlecenie");
  EXPECT_EQ(d().num("pole_ktr"), 0);
  EXPECT_EQ(d().text("pole_dok"), "");
  EXPECT_EQ(d().date("pole_datas"), cx_.clock().today());
  tick("ch_prod", false);
  EXPECT_EQ(d().c("lab_ktr").caption, "Kategoria");
  // The same item again still makes a second line, and that is enough for the box to be refused
  // and cleared.
  line(7, 1, 10);
  tick("ch_prod", true);
  EXPECT_FALSE(d().flag("ch_prod"));
}

TEST_F(FlagsTest, AServiceShowsItsLocationAndOneAndTheContractIsKeptOnCancel) {
  goods(9, {{"uzup", Value("U")}});
  goods(7);
  card(7);
  start("RW.", 5);
  d().pok_tow(9);
  EXPECT_EQ(d().text("pole_lok"), "USLUGA");
  EXPECT_TRUE(d().c("pole_lok").red);
  EXPECT_EQ(d().num("pole_ilosc"), 1);
  d().pok_tow(7);
  // Holds for an empty text as well as one of blanks only.
  EXPECT_EQ(d().text("pole_lok").find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(d().num("pole_ilosc"), 0);
  std::string chosen;
  std::vector<Value> args;
  cx_.registry().add("get_kone", [&](Context& cx, std::vector<Value>& a) {
    args = a;
    if (!chosen.empty()) cx.vars->set("glob_knot", Value(chosen + "  "));
    return Value(true);
  });
  d().set("pole_indeks", Value(7.0, 0));
  d().set("pole_knot", Value("K-1"));
  d().set("pole_knot_nr", Value(4.0, 0));
  d().bt_knot(false);
  EXPECT_EQ(d().text("pole_knot"), "K-1");
  EXPECT_EQ(d().num("pole_knot_nr"), 4);
  ASSERT_EQ(args.size(), 4u);
  // The fourth argument handed to the picker is the index of the line's item.
  EXPECT_EQ(args[3].number(), 7);
  chosen = "K-2";
  d().bt_knot(false);
  EXPECT_EQ(d().text("pole_knot"), "K-2");  // trimmed
}

}  // namespace
}  // namespace qel::stock::testing
