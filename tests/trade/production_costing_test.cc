// Production costing over the production system's reservation lines: how
// many products the prepared materials allow and the product's unit cost.
#include "trade/documents/production_costing.h"

#include "platform/store/field.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

class Costing : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    cursor("REZ",
           {"POZYCJA,N,6", "ZLECENIE,N,6", "INDEKS,N,8", "MAGAZYN,N,2", "GOTOWE,N,12,3",
            "REALIZACJA,N,12,3", "WYDANO,N,12,3", "SUMA_RW,N,14,2"},
           "str(pozycja,6)+str(zlecenie,6)+str(indeks,8)+str(magazyn,2)");
    cursor("ZLO", {"ZLECENIE,N,6", "LP,N,6", "INDEKS,N,8"}, "str(zlecenie,6)+str(lp,6)");
    goods(100);                        // the product
    goods(1);                          // A
    goods(2);                          // B
    goods(3, {{"uzup", Value("U")}});  // a service
    row("ZLO", {{"zlecenie", Value(7)}, {"lp", Value(1)}, {"indeks", Value(100)}});
  }
  void cursor(const char* alias, std::initializer_list<const char*> lines, const char* key) {
    store::Structure st;
    for (const char* l : lines) {
      store::FieldDef d;
      ASSERT_TRUE(store::parse_field_line(l, d));
      st.push_back(d);
    }
    s().select(0);
    ASSERT_TRUE(s().create_cursor(alias, st));
    ASSERT_TRUE(s().index_on(*s().area(alias), "t1", key));
  }
  void row(const char* alias, const Fields& f) {
    ASSERT_TRUE(s().append_blank(alias));
    ASSERT_TRUE(s().replace(alias, f));
  }
  void component(double ind, double il) {
    row("ZS", {{"indeks", Value(100)}, {"indeks_bis", Value(ind)}, {"ilosc", Value(il)}});
  }
  // A reservation line of operation 1 of order 7.
  void ready(double ind, double gotowe, double wydano = 0, double suma = 0, int mg = 1,
             double real = 0) {
    row("REZ", {{"pozycja", Value(1)},
                {"zlecenie", Value(7)},
                {"indeks", Value(ind)},
                {"magazyn", Value(mg)},
                {"gotowe", Value(gotowe)},
                {"realizacja", Value(real)},
                {"wydano", Value(wydano)},
                {"suma_rw", Value(suma)}});
  }
};

TEST_F(Costing, ProductsThePreparedMaterialsAllow) {
  component(1, 2);
  component(2, 1);
  component(3, 5);
  ready(1, 4, 0, 0, 1);
  ready(1, 3, 0, 0, 2);  // the second warehouse counts too
  ready(2, 10);
  s().select("CN");
  EXPECT_DOUBLE_EQ(count_gotowe(cx_, 7, 1, 100), 3.5);
  EXPECT_EQ(s().current(), s().area_of("CN")) << "the caller's area back";
  ready(1, 0, 3);  // issued lowers it: 7 - 3 = 4 A
  EXPECT_DOUBLE_EQ(count_gotowe(cx_, 7, 1, 100), 2);
  ready(1, 0, 10);  // over-issued
  EXPECT_DOUBLE_EQ(count_gotowe(cx_, 7, 1, 100), 0);
  EXPECT_DOUBLE_EQ(count_gotowe(cx_, 7, 2, 100), 0) << "nothing ready for another operation";
}

TEST_F(Costing, ServicesNeverLimit) {
  component(3, 5);
  component(2, 0);  // a row without quantity is skipped
  EXPECT_DOUBLE_EQ(count_gotowe(cx_, 7, 1, 100), 999999);
  EXPECT_DOUBLE_EQ(count_gotowe(cx_, 7, 1, 555), 999999) << "no components";
}

TEST_F(Costing, UnitCostFromTheIssuedValue) {
  component(1, 2);
  component(2, 1);
  ready(1, 3, 0, 100);  // 33.33 a unit, 66.66 the product
  EXPECT_DOUBLE_EQ(count_cena(cx_, 7, 1), 66.66);
  ready(2, 0, 0, 50);  // B: nothing ready or realised adds nothing
  EXPECT_DOUBLE_EQ(count_cena(cx_, 7, 1), 66.66);
  ready(2, 0, 0, 30, 1, 4);  // realised counts: 80 / 4 = 20
  EXPECT_DOUBLE_EQ(count_cena(cx_, 7, 1), 86.66);
  EXPECT_DOUBLE_EQ(count_cena(cx_, 7, 9), 0) << "no such operation";
}

}  // namespace
}  // namespace qel::trade
