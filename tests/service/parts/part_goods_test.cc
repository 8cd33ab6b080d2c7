// Goods cards made from catalogue part codes: the next free index from
// IND_FIR.MEM, the supplementary code, the currency price and the stock card.
#include "service/parts/part_goods.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "../service_fixture.h"
#include "platform/vars/var_store.h"

namespace qel::service::testing {
namespace {

// Turns a part code into a goods card through goods_of_part and checks the rows it leaves in CN,
// DEW and MG. SetUp provides the settings that end up on a new card, namely currency, supplier and
// VAT rate, and an empty price list that listed() fills. ind_fir() and ind_fir_file() write and
// read the stored index from which the search for a free one starts. The same call serves two
// variants, which differ in how a code is matched with the price list.
class PartGoodsTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    if (HasFatalFailure()) return;
    cx_.vars->set("cen_waluta", Value("EUR"));
    cx_.vars->set("cen_dost", Value(77));
    cx_.vars->set("glob_vat_a", Value(23));
    s().select(30001);
    ASSERT_TRUE(s().create_cursor(
        "CEN_ZEW", {{"KOD_PROD", 'C', 20}, {"CENA_D", 'N', 12, 2}, {"GRUPA", 'C', 4}}));
    // Codes are indexed in capitals, so the list is found whatever the case of its own entries.
    ASSERT_TRUE(s().index_on(*s().area("CEN_ZEW"), "kod", "UPPER(kod_prod)"));
  }
  void listed(const char* code, double cena, const char* grupa) {
    ASSERT_TRUE(s().append_blank("CEN_ZEW"));
    ASSERT_TRUE(s().replace(
        "CEN_ZEW",
        {{"kod_prod", Value(code)}, {"cena_d", Value(cena, 2)}, {"grupa", Value(grupa)}}));
  }
  void ind_fir(double v) {
    vars::VarStore one;
    one.declare("ind_fir", Value(v, 0));
    ASSERT_TRUE(one.save(dir_.path() / "IND_FIR.MEM"));
  }
  // Returns -1 when the file or the variable is missing, which cannot be mistaken for an index
  // expected by the tests.
  double ind_fir_file() {
    vars::VarStore one;
    if (!one.restore(dir_.path() / "IND_FIR.MEM")) return -1;
    const Value* v = one.find("ind_fir");
    return v ? v->number() : -1;
  }
  // Finding the card also moves CN to it. Direct reads of CN after this call depend on that
  // position.
  std::string cn(double ind, const char* field) {
    return trade::seek_index(s(), "CN", ind) ? trade::txt(s(), "CN", field) : "?";
  }
};

TEST_F(PartGoodsTest, ANewCardTakesTheNextFreeIndexAndTheListsGroup) {
  // The stored 100 and the 101 after it are both taken, so the search ends at 102 and that number
  // is written back to the file.
  ind_fir(100);
  goods(100);
  goods(101);
  listed("1K0615301AA", 12.5, "A7");
  const PartGoods g = goods_of_part(cx_, {catalogue_code("1k0615301aa"), "X", "Tarcza hamulcowa"},
                                    PartVariant::Catalogue);
  EXPECT_TRUE(g.made);
  EXPECT_EQ(g.indeks, 102);
  EXPECT_EQ(ind_fir_file(), 102);
  EXPECT_EQ(g.nazwa, "Tarcza hamulcowa");
  EXPECT_EQ(g.cena, 12.5);
  EXPECT_EQ(g.grupa, "A7");
  // Ten characters: a blank, the flag X, the group A7 and six blanks.
  EXPECT_EQ(cn(102, "uzup"), " XA7      ");
  EXPECT_EQ(text::rtrim(cn(102, "kod_prod")), "1K0615301AA");
  EXPECT_EQ(text::rtrim(cn(102, "jedn_miary")), "szt.");
  // Reads the card that cn() last went to.
  EXPECT_EQ(trade::num(s(), "CN", "dostawca"), 77);
  EXPECT_EQ(trade::num(s(), "CN", "vat"), 23);
  ASSERT_TRUE(trade::seek_index(s(), "DEW", 102));
  EXPECT_EQ(trade::num(s(), "DEW", "cenar"), 12.5);
  EXPECT_EQ(text::rtrim(trade::txt(s(), "DEW", "waluta")), "EUR");
  EXPECT_TRUE(trade::seek_index(s(), "MG", 102));
}

TEST_F(PartGoodsTest, WithoutTheSettingsFileTheSearchStartsAtOneAndWritesIt) {
  // remove() does not fail when the file is absent, so the test starts the same way in either
  // case.
  std::filesystem::remove(dir_.path() / "IND_FIR.MEM");
  goods(1);
  const PartGoods g = goods_of_part(cx_, {catalogue_code("ZZZ"), " ", "x"}, PartVariant::Catalogue);
  EXPECT_EQ(g.indeks, 2);
  EXPECT_EQ(ind_fir_file(), 2);
  // With a blank flag and no group from the price list, the whole field stays blank.
  EXPECT_EQ(cn(2, "uzup"), "          ");  // not listed: two blanks for the group
}

TEST_F(PartGoodsTest, AnExistingCardKeepsItsNameAndItsCurrencyPrice) {
  // The card's code is in small letters and is still found by ABC, so no second card is made.
  goods(7, {{"kod_prod", Value("abc")}, {"nazwa", Value("Filtr oleju")}});
  ASSERT_TRUE(s().append_blank("DEW"));
  ASSERT_TRUE(s().replace(
      "DEW", {{"indeks", Value(7)}, {"cenar", Value(3.0, 2)}, {"waluta", Value("USD")}}));
  card(7, {{"stan", Value(4.0, 3)}, {"stan_wz", Value(10.0, 4)}, {"cenaz", Value(9.0, 2)}});
  listed("ABC", 5, "B1");
  const PartGoods g =
      goods_of_part(cx_, {catalogue_code("ABC"), "X", "inna"}, PartVariant::Catalogue);
  EXPECT_FALSE(g.made);
  EXPECT_EQ(g.indeks, 7);
  EXPECT_EQ(g.nazwa, "Filtr oleju");
  // The cost is stock value by quantity, 10 / 4 = 2.5, not the 9 in cenaz.
  EXPECT_EQ(g.cost, 2.5);
  ASSERT_TRUE(trade::seek_index(s(), "DEW", 7));
  // A price already in the row wins over the list: 3 USD stays although the list says 5.
  EXPECT_EQ(trade::num(s(), "DEW", "cenar"), 3);
  EXPECT_EQ(text::rtrim(trade::txt(s(), "DEW", "waluta")), "USD");
}

TEST_F(PartGoodsTest, ARowWithoutAPriceTakesTheListsPriceAndCurrency) {
  goods(7, {{"kod_prod", Value("ABC")}});
  ASSERT_TRUE(s().append_blank("DEW"));
  // The row exists but has no cenar, and that empty price is what lets the list's 5 in.
  ASSERT_TRUE(s().replace("DEW", {{"indeks", Value(7)}, {"waluta", Value("USD")}}));
  listed("ABC", 5, "B1");
  goods_of_part(cx_, {catalogue_code("ABC"), "X", ""}, PartVariant::Catalogue);
  ASSERT_TRUE(trade::seek_index(s(), "DEW", 7));
  EXPECT_EQ(trade::num(s(), "DEW", "cenar"), 5);
  EXPECT_EQ(text::rtrim(trade::txt(s(), "DEW", "waluta_r")), "EUR");
}

// The catalogue takes only an equal listed code; the XFR list also the first
// that begins with the code, and writes a currency price only for a price.
TEST_F(PartGoodsTest, PriceListMatchByVariant) {
  listed("QABC1", 8, "C2");
  listed("QABC2", 9, "C3");
  // QABC is not itself listed, so the catalogue gives price 0 and a blank group but still writes a
  // currency row. The part list takes the first entry beginning with it, QABC1 at 8. For QABC2 the
  // equal code at 9 is used, not the first similar one.
  struct Case {
    PartVariant v;
    const char* code;
    double cena;
    const char* grupa;
    bool currency_row;
  } cases[] = {
      {PartVariant::Catalogue, "QABC", 0, "  ", true},
      {PartVariant::PartList, "QABC", 8, "C2", true},
      {PartVariant::PartList, "QABC2", 9, "C3", true},
      {PartVariant::PartList, "QXYZ", 0, "  ", false},
  };
  // The cases share one database, so the second meets the QABC card and currency row made by the
  // first. Their order matters for this reason.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // Padded to 20, the width of the code field, without going through catalogue_code.
    const PartGoods g = goods_of_part(cx_, {text::pad_right(c.code, 20), "B", "n"}, c.v);
    EXPECT_TRUE(g.indeks > 0);
    EXPECT_EQ(g.cena, c.cena);
    EXPECT_EQ(g.grupa, c.grupa);
    EXPECT_EQ(trade::seek_index(s(), "DEW", g.indeks), c.currency_row);
    // A stock card must exist in all four cases, even where no currency row is written.
    EXPECT_TRUE(trade::seek_index(s(), "MG", g.indeks));
  }
}

}  // namespace
}  // namespace qel::service::testing
