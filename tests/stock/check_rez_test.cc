// The reservation of a received delivery: proposals for the item itself and
// for the items it substitutes, offers, shortages, and what saving writes.
#include <gmock/gmock.h>

#include <QApplication>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "platform/ui/windowless.h"

#include "stock/registration/check_rez.h"
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

class CheckRezTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    goods(7, {{"kod_prod", Value("NEW-7")}, {"nazwa", Value("Nowy")}});
    goods(8, {{"kod_prod", Value("OLD-8")}, {"zamiennik", Value("NEW-7")}});
    card(7, {{"stan", Value(10.0)}, {"stan_dp", Value(10.0)}});
    take(1);
  }
  // A customer-order line with its header in ZAM_ARCO.
  void order_line(double ind, double qty, double customer, int order, const std::string& typ = "") {
    const Date day = *Date::from_ymd(2024, 3, order);
    ASSERT_TRUE(s().append_blank("ZMP_O"));
    s().replace("ZMP_O", {{"indeks", Value(ind, 0)},
                          {"ilosc", Value(qty)},
                          {"kontrahent", Value(customer, 0)},
                          {"num_ewid", Value(order)},
                          {"data", Value(day)},
                          {"godzina", Value("10:00")},
                          {"typ_zam", Value(typ)}});
    ASSERT_TRUE(s().append_blank("ZMA_O"));
    s().replace("ZMA_O", {{"magazyn", Value(1)},
                          {"num_ewid", Value(order)},
                          {"zamowienie", Value(order)},
                          {"rok", Value(24)},
                          {"opis", Value("_01")},
                          {"zam_ktr", Value("REF" + std::to_string(order))},
                          {"kontrahent", Value(customer, 0)},
                          {"data", Value(day)},
                          {"godzina", Value("10:00")}});
  }
  void delivered(double ind, const std::string& code, double qty, const std::string& status = "") {
    ASSERT_TRUE(s().append_blank("DOK"));
    s().replace("DOK", {{"indeks", Value(ind, 0)},
                        {"kod_prod", Value(code)},
                        {"ilosc", Value(qty)},
                        {"status", Value(status)}});
  }
};

TEST_F(CheckRezTest, AnOfferIsSkippedForItselfAndProposedForASubstitute) {
  order_line(7, 3, 500, 1, "O");
  order_line(8, 4, 501, 2, "O");
  delivered(7, "NEW-7", 5);
  CheckRez r(cx_, "PZ 1");
  r.open();
  ASSERT_EQ(r.dz.size(), 1u);
  EXPECT_EQ(r.dz[0].indeks_z, 8);
  EXPECT_EQ(r.dz[0].dopisz, 4);
  ASSERT_EQ(r.dk.size(), 1u);
  EXPECT_TRUE(r.dk[0].zmk);
  EXPECT_EQ(r.dk[0].pozostaje, 1);
  EXPECT_FALSE(r.vud_ok());
  EXPECT_EQ(r.info(), "Nie było żadnych, kontrowersyjnych rezerwacji - można rejestrować");
}

TEST_F(CheckRezTest, SavingASubstituteLineMovesItsQuantityToANewLine) {
  order_line(8, 4, 501, 2);
  delivered(7, "NEW-7", 5);
  CheckRez r(cx_, "PZ 1");
  r.open();
  ASSERT_TRUE(r.save());
  ASSERT_EQ(s().reccount("ZMP_O"), 2u);
  s().go(1, "ZMP_O");
  EXPECT_DOUBLE_EQ(trade::num(s(), "ZMP_O", "ilosc"), 0);
  s().go(2, "ZMP_O");
  EXPECT_TRUE(trade::txt(s(), "ZMP_O", "komentarz").starts_with("zamienność: OLD-8"));
  EXPECT_DOUBLE_EQ(trade::num(s(), "ZMP_O", "rezerwacja"), 4);
  EXPECT_DOUBLE_EQ(trade::num(s(), "ZMP_O", "indeks"), 7);
  EXPECT_DOUBLE_EQ(mg(7, "stan_dp"), 6);
  // The list: the reservation with its order and the delivery's remainder is not listed apart.
  EXPECT_EQ(count("RZ_TMP"), 1u);
  s().go_top("RZ_TMP");
  EXPECT_EQ(trade::txt(s(), "RZ_TMP", "opis").substr(0, 30), "zam.2/24/_01  REF2  (501)     ");
}

TEST_F(CheckRezTest, ShortageGoesToTheLinesReachedFirst) {
  order_line(7, 3, 500, 1);
  order_line(7, 4, 500, 2);
  delivered(7, "NEW-7", 2);
  delivered(7, "NEW-7", 3);
  CheckRez r(cx_, "PZ 1");
  r.open();
  ASSERT_EQ(r.dz.size(), 2u);
  EXPECT_EQ(r.dz[0].dopisz, 3);
  EXPECT_EQ(r.dz[1].dopisz, 2);
  EXPECT_EQ(r.dk[0].ilosc, 5);
  EXPECT_EQ(r.dk[0].brakuje, 2);
  EXPECT_TRUE(r.controversial());
}

TEST_F(CheckRezTest, AProposalBeyondTheDeliveryIsRefusedAndWritesNothing) {
  order_line(7, 6, 500, 1);
  delivered(7, "NEW-7", 5);
  CheckRez r(cx_, "PZ 1");
  r.open();
  r.edit(false, 0, 6);
  EXPECT_EQ(r.dk[0].pozostaje, -1);
  EXPECT_FALSE(r.save());
  EXPECT_THAT(shown_texts(),
              ::testing::Contains(
                  "Znalazłem niekonsekwentne propozycje na liście propozycji nowych rezerwacji... "
                  "Indeks: 7"));
  EXPECT_DOUBLE_EQ(mg(7, "stan_dp"), 10);
  EXPECT_EQ(column("ZMP_O", "rezerwacja"), (std::vector<Value>{Value(0.0, 3)}));
  EXPECT_EQ(count("RZ_TMP"), 1u);  // the list is made all the same
}

TEST_F(CheckRezTest, AnUnreservedItemIsListedOnceWithItsLinesSum) {
  delivered(7, "NEW-7", 2);
  delivered(7, "NEW-7", 3);
  delivered(9, "USL", 1, "U");
  CheckRez r(cx_, "PZ 1");
  r.open();
  ASSERT_TRUE(r.save());
  EXPECT_EQ(column("RZ_TMP", "ilosc"), (std::vector<Value>{Value(5.0, 2), Value(1.0, 2)}));
}

TEST_F(CheckRezTest, TheWindowShowsTheProposalAndSavesWhatWasTypedIntoIt) {
  order_line(7, 3, 500, 1);
  delivered(7, "NEW-7", 5);
  ui::set_windowless(false);
  struct Seen {
    int delivery_rows = -1;
    QString proposed, left_before, left_after;
  } seen;
  QTimer::singleShot(0, [&] {
    QWidget* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->objectName() == "check_rez" && t->isVisible()) w = t;
    ASSERT_NE(w, nullptr);
    auto* grid1 = w->findChild<QTableWidget*>("Grid1");
    auto* grid2 = w->findChild<QTableWidget*>("Grid2");
    seen.delivery_rows = grid1->rowCount();
    seen.proposed = grid2->item(0, 8)->text();
    seen.left_before = grid1->item(0, 7)->text();
    grid2->item(0, 8)->setText("2,5");  // a typed comma is the decimal point
    seen.left_after = grid1->item(0, 7)->text();
    w->findChild<QPushButton*>("Command2")->click();
  });
  open_check_rez(cx_, "PZ 1");
  ui::set_windowless(true);
  EXPECT_EQ(seen.delivery_rows, 1);
  EXPECT_EQ(seen.proposed, "3.000");
  EXPECT_EQ(seen.left_before, "2.000");
  EXPECT_EQ(seen.left_after, "2.500");
  EXPECT_EQ(column("ZMP_O", "rezerwacja"), (std::vector<Value>{Value(2.5, 3)}));
  EXPECT_DOUBLE_EQ(mg(7, "stan_dp"), 7.5);
}

}  // namespace
}  // namespace qel::stock::testing
