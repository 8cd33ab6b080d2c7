// The product card of an operation: each component's quantity per product,
// what was issued over all warehouses and what is missing; the 101st
// component not shown; the information line with the quantity rounded.
#include "production/card/product_card.h"

#include <QLineEdit>
#include <QTest>

#include "production/card/jux_info_window.h"
#include "production/production_fixture.h"

namespace qel::production {
namespace {

class Card : public testing::ProductionTest {};

TEST_F(Card, IssuedAndMissingPerComponent) {
  goods(600, {{"nazwa", Value("Podzespół")}, {"zestaw", Value("Z")}, {"jedn_miary", Value("kpl")}});
  goods(610, {{"nazwa", Value("Usługa-zestaw")}, {"zestaw", Value("Z")}, {"uzup", Value("U")}});
  component(500, 0, 9);         // no component: takes no row
  component(500, 600, 1);       // a kit
  component(500, 610, 1);       // a kit that is a service
  component(500, 700, 0.0004);  // not in the catalogue; more than 3 decimals
  order(7);
  operation(7, 1, 500, 2.5, 0, {{"opis", Value("  Montaż stołów  ")}});
  line(1, 7, 10, 1, {{"gotowe", Value(1.0, 3)}});
  line(1, 7, 10, 2, {{"realizacja", Value(0.5, 3)}});  // another warehouse
  line(1, 7, 20, 1, {{"gotowe", Value(12.0, 3)}});     // over-issued
  line(2, 7, 10, 1, {{"gotowe", Value(5.0, 3)}});      // another operation
  const ProductCard c = load_product_card(cx_, 7, 1);
  EXPECT_EQ(c.title, "Montaż stołów");
  EXPECT_EQ(c.info, "ZESTAW - [500] - Stół ST-1    Ilość do produkcji: 3  " +
                        trade::txt(s(), "CNZ", "jedn_miary"));
  EXPECT_EQ(trade::num(s(), "CNZ", "indeks"), 500) << "CNZ left on the product";
  const struct {
    double indeks;
    const char* nazwa;
    bool red, hidden;
    double per_unit, issued;
    const char* missing;
  } rows[] = {
      {10, "Blat", false, false, 1, 1.5, "1.000"},
      {20, "Noga", false, false, 4, 12, ""},
      {30, "Montaż", false, false, 1, 0, "2.500"},
      {600, "Podzespół", true, true, 1, 0, "2.500"},
      {610, "Usługa-zestaw", true, false, 1, 0, "2.500"},
      {700, "brak", false, false, 0, 0, "0.001"},
  };
  ASSERT_EQ(c.rows.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].indeks);
    const CardRow& r = c.rows[i];
    EXPECT_EQ(r.indeks, rows[i].indeks);
    EXPECT_EQ(r.nazwa, rows[i].nazwa);
    EXPECT_EQ(r.red, rows[i].red);
    EXPECT_EQ(r.issued_hidden, rows[i].hidden);
    EXPECT_EQ(r.per_unit, rows[i].per_unit);
    EXPECT_EQ(r.issued, rows[i].issued);
    EXPECT_EQ(r.missing, rows[i].missing);
  }
}

TEST_F(Card, AHundredComponentsAtMostAndAnOperationNotFound) {
  goods(900);
  for (int i = 1; i <= 101; ++i) component(900, 1000 + i, 1);
  order(8);
  operation(8, 1, 900, 1);
  {
    JuxInfoWindow w(cx_, 8, 1);
    EXPECT_EQ(w.card().rows.size(), 100u);
    EXPECT_EQ(w.cell(21, 1)->text(), "1021") << "the 21st on page 2";
    EXPECT_EQ(w.cell(100, 1)->text(), "1100");
    EXPECT_TRUE(w.cell(100, 1)->isEnabled());
    EXPECT_TRUE(w.cell(1, 2)->isReadOnly());
  }
  JuxInfoWindow none(cx_, 8, 0);
  EXPECT_EQ(none.windowTitle(), "");
  EXPECT_EQ(none.card().info.rfind("ZESTAW - [0] - ", 0), 0u);
  for (int r : {1, 50, 100}) {
    EXPECT_FALSE(none.cell(r, 1)->isEnabled());
    EXPECT_EQ(none.cell(r, 2)->text(), "brak");
  }
}

}  // namespace
}  // namespace qel::production
