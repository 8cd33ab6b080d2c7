// The production orders without their window: operations from the highest
// number down with what each may still receive, the pseudo-row of an order
// without operations, the material list built from the lines and the bill
// of materials (an all-zero line deleted), the search per keystroke, the
// order switch, the workers and the warehouse steps.
#include "production/orders/production_orders.h"

#include <fstream>

#include "data/library/text_functions.h"

#include "production/production_fixture.h"

namespace qel::production {
namespace {

class Orders : public testing::ProductionTest {
 protected:
  std::vector<std::string> texts(const char* alias, const char* field) {
    std::vector<std::string> out;
    for (const Value& v : column(alias, field)) out.push_back(text::rtrim(v.text()));
    return out;
  }
};

TEST_F(Orders, OperationsFromTheHighestNumberWithWhatTheyMayStillReceive) {
  order(7, "N", {{"opis", Value("Stoły")}, {"num_zam", Value("ZAM/1")}, {"priorytet", Value(2)}});
  operation(7, 1, 500, 10, 10);  // done
  operation(7, 2, 500, 10, 2);   // materials for 3, 8 still to make
  operation(7, 3, 500, 2, 0);    // materials for 3, only 2 planned
  operation(8, 1, 500, 5);       // another order
  for (double lp : {2.0, 3.0}) {
    line(lp, 7, 10, 1, {{"gotowe", Value(3.0, 3)}});
    line(lp, 7, 20, 2, {{"realizacja", Value(12.0, 3)}});
  }
  ProductionOrders m(cx_);
  ASSERT_TRUE(m.open(1));
  EXPECT_EQ(m.order().zlecenie, 7);
  EXPECT_EQ(m.order().num_zam, "ZAM/1");
  EXPECT_EQ(m.order().priorytet, "  2");
  EXPECT_TRUE(m.order().open);
  EXPECT_EQ(numbers(kOperations, "lp"), (std::vector<double>{3, 2, 1}));
  EXPECT_EQ(numbers(kOperations, "do_pw"), (std::vector<double>{2, 3, 0}));
  EXPECT_EQ(m.operation().lp, 3) << "the panel first shows the highest";
  EXPECT_FALSE(m.order().can_close);
  EXPECT_TRUE(m.order().rw) << "an open order: the browse mode enables RW";
}

TEST_F(Orders, AnOrderWithoutOperationsHasItsGeneralCostsRow) {
  order(9, "Z");
  ProductionOrders m(cx_);
  ASSERT_TRUE(m.open(1));
  EXPECT_EQ(numbers(kOperations, "lp"), (std::vector<double>{0}));
  EXPECT_EQ(texts(kOperations, "nazwa"), (std::vector<std::string>{"koszty ogólne zlecenia nr 9"}));
  EXPECT_TRUE(m.order().can_close);
  EXPECT_FALSE(m.order().open);
}

// Three components, a line for one of them, a line outside the bill and an
// all-zero line: the lines first, then the components without one.
TEST_F(Orders, MaterialsAreTheLinesThenTheComponentsWithoutOne) {
  order(7);
  operation(7, 1, 500, 3);
  line(1, 7, 20, 1, {{"ilosc", Value(12.0, 3)}, {"rezerwacja", Value(5.0, 3)}});
  line(1, 7, 40, 1, {{"ilosc", Value(1.0, 3)}});  // outside the bill
  line(1, 7, 15, 1);                              // nothing at all
  ProductionOrders m(cx_);
  ASSERT_TRUE(m.open(1));
  const struct {
    double indeks, zamowiono, rezerwacja;
    bool has_line;
  } rows[] = {{20, 12, 5, true}, {40, 0, 0, true}, {10, 3, 0, false}, {30, 3, 0, false}};
  const auto ind = numbers(kMaterials, "indeks");
  const auto zam = numbers(kMaterials, "zamowiono");
  const auto rez = numbers(kMaterials, "rezerwacja");
  const auto rec = numbers(kMaterials, "rekord");
  ASSERT_EQ(ind.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].indeks);
    EXPECT_EQ(ind[i], rows[i].indeks);
    EXPECT_EQ(zam[i], rows[i].zamowiono);
    EXPECT_EQ(rez[i], rows[i].rezerwacja);
    EXPECT_EQ(rec[i] != 0, rows[i].has_line);
  }
  EXPECT_EQ(texts(kMaterials, "nazwa").at(2), "Blat");
  EXPECT_EQ(numbers("REZ", "indeks"), (std::vector<double>{20, 40})) << "the empty line is gone";
  EXPECT_EQ(texts(kBill, "status"), (std::vector<std::string>{"", "X", ""}));
}

TEST_F(Orders, TheSearchSeeksAtEveryKeystroke) {
  for (double z : {1.0, 5.0, 12.0}) order(z);
  ProductionOrders m(cx_);
  ASSERT_TRUE(m.open(1));
  const struct {
    const char* typed;
    double shown;  // 0: no current order
  } cases[] = {{"1", 1}, {"12", 12}, {"123", 0}, {"", 0}, {"5x", 5}, {"x5", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    m.szukaj(c.typed);
    EXPECT_EQ(m.order().zlecenie, c.shown);
    EXPECT_EQ(m.order().present, c.shown != 0);
    if (c.shown == 0) {
      EXPECT_EQ(m.order().data, "---");
      EXPECT_EQ(numbers(kOperations, "zlecenie"), (std::vector<double>{0})) << "the pseudo-row";
    }
  }
}

// The switch remembers the order; ordering 1 holds only active orders here.
TEST_F(Orders, TheSwitchKeepsTheOrderItCan) {
  order(1, "Z");
  order(2);
  ProductionOrders m(cx_);
  ASSERT_TRUE(m.open(1));
  EXPECT_EQ(m.order().zlecenie, 1);
  EXPECT_FALSE(m.przelacz()) << "from ordering 2 to 1, still 'przełącz na wszystkie'";
  EXPECT_EQ(m.order().present, false) << "order 1 is not active";
  EXPECT_TRUE(m.przelacz()) << "back to ordering 2: 'przełącz na aktywne'";
  m.szukaj("2");  // the search makes ordering 2 current
  EXPECT_EQ(m.order().zlecenie, 2);
  EXPECT_FALSE(m.przelacz());
  EXPECT_EQ(m.order().zlecenie, 2) << "an active order is kept";
}

TEST_F(Orders, WorkersMachineAndTimes) {
  order(7);
  operation(7, 1, 500, 1, 0,
            {{"pracownik", Value(3, 0)},
             {"prac_2", Value(4, 0)},
             {"prac_3", Value(3, 0)},
             {"prac_5", Value(9, 0)},
             {"maszyna", Value(77, 0)},
             {"czas_jedn", Value(90, 0)},
             {"czas_real", Value(135, 0)},
             {"data_start", Value(*Date::from_ymd(2024, 3, 5))},
             {"godz_start", Value("23:10:00")}});
  row("SPRAC", {{"kod", Value(3, 0)}, {"imie", Value("Jan")}, {"nazwisko", Value("Nowak")}});
  row("SPRAC", {{"kod", Value(4, 0)}, {"imie", Value("Ewa")}, {"nazwisko", Value("Kot")}});
  row("MS", {{"kod", Value(77, 0)}, {"numer", Value(5, 0)}, {"nazwa", Value("Piła")}});
  ProductionOrders m(cx_);
  ASSERT_TRUE(m.open(1));
  EXPECT_EQ(numbers(kWorkers, "kod"), (std::vector<double>{3, 4, 9}));
  EXPECT_EQ(texts(kWorkers, "opis"), (std::vector<std::string>{"Jan Nowak", "Ewa Kot", ""}));
  EXPECT_EQ(m.operation().machine, "(5) - Piła");
  EXPECT_EQ(m.operation().start, "2024.03.05 23:10");
  EXPECT_EQ(m.operation().end, "2024.03.06 01:25");
  EXPECT_DOUBLE_EQ(m.operation().czas_h, 1.5);
}

// Twelve warehouses: ten buttons; ">" from the tenth reaches the eleventh,
// from the last it wraps to the first; one that cannot open ends the program.
TEST_F(Orders, WarehouseStepsAndAWarehouseThatCannotOpen) {
  for (int n = 3; n <= 12; ++n) {
    const std::string nn = data::strzero(n, 2);
    std::filesystem::create_directories(dir_.path() / ("MAG_" + nn));
    std::ofstream(dir_.path() / ("MAG_" + nn) / ("QEL_" + nn + ".DBC")) << "x";
  }
  ProductionOrders m(cx_);
  ASSERT_TRUE(m.open(1));
  EXPECT_EQ(m.buttons, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(next_warehouse(cx_, 10, 1), 11);
  EXPECT_EQ(next_warehouse(cx_, 12, 1), 1);
  EXPECT_EQ(next_warehouse(cx_, 1, -1), 12);
  EXPECT_EQ(m.button_warehouse(40), 1) << "a missing warehouse keeps the current";
  EXPECT_EQ(m.warehouse_label().rfind("Magazyn nr: 1 - ", 0), 0u);
  EXPECT_FALSE(m.ustaw_mag(12));
  EXPECT_EQ(dialogs->last().text, "Uruchom program ponownie...");
  EXPECT_EQ(dialogs->last().title.rfind("Błąd otwarcia danych... ", 0), 0u);
  EXPECT_EQ(ends_, 1);
}

}  // namespace
}  // namespace qel::production
