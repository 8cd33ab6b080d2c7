// The contract picker of one item and the supplier's open order lines,
// driven through their controls.
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "platform/ui/grid_view.h"
#include "platform/ui/window_class.h"
#include "stock/document/pickers.h"
#include "stock_fixture.h"

namespace qel::stock::testing {
namespace {

// Opens the picker windows by their registered names, works their buttons and grids, and reads the
// choice from the glob_ variables. Source tables are filled first, since a picker gathers its rows
// when it is made. rows() then looks into the working table behind the grid, K_TMP for contracts
// and ZND for order lines. Item 7 exists in each test, while cards, batches and orders are added
// where needed.
class PickersTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    register_get_kone(cx_.registry());
    register_get_twz(cx_.registry());
    goods(7, {{"nazwa", Value("Filtr")}, {"kod_prod", Value("F-7")}});
  }
  // The caller owns the window, and the arguments go by position as the window class expects them.
  std::unique_ptr<QWidget> open(const char* name, std::vector<Value> args) {
    return std::unique_ptr<QWidget>(ui::find_window_class(cx_.registry(), name)->make(cx_, args));
  }
  void batch(const char* code, double left) {
    ASSERT_TRUE(s().append_blank("DSP"));
    s().replace("DSP",
                {{"indeks", Value(7, 0)}, {"kontr_kat", Value(code)}, {"stan", Value(left)}});
  }
  // Pairs each row's contract code, without its padding, with one numeric field, in the order the
  // scan meets them.
  std::vector<std::pair<std::string, double>> rows(const char* alias, const char* what) {
    std::vector<std::pair<std::string, double>> out;
    s().scan(*s().area(alias), [&] {
      out.push_back(
          {text::alltrim(trade::txt(s(), alias, "kontr_kat")), trade::num(s(), alias, what)});
      return true;
    });
    return out;
  }
};

TEST_F(PickersTest, TheContractsOfAnItemAreItsBatchesAndTheUncoveredStock) {
  // The batches below hold 3 + 0 + 2 + 1 = 6 of these 10. The other 4 appear as a row without a
  // contract, and the two batches of K-1 are joined into one row of 4.
  card(7, {{"stan", Value(10.0)}});
  batch("K-1", 3);
  batch("K-2", 0);  // used up, still listed
  batch("K-9", 2);  // not in KONTRAKT
  batch("K-1", 1);
  ASSERT_TRUE(s().append_blank("KNOT"));
  s().replace("KNOT", {{"kontr_kat", Value("K-1")},
                       {"kontr_opis", Value("Umowa ramowa")},
                       {"kontr_nr", Value(5)},
                       {"kontr_dt", Value(*Date::from_ymd(2024, 2, 1))}});
  cx_.vars->set("glob_knot", Value("OLD"));
  // No customer here: code 0 and an empty name leave that part of the title blank. The last
  // argument is the item.
  auto w = open("get_kone", {Value("O"), Value(0), Value(""), Value(7)});
  EXPECT_EQ(w->windowTitle(), "Kontrakty - kontrahent:   towar: Filtr - F-7                 ");
  EXPECT_EQ(w->findChild<QLineEdit*>("pole_stan")->text(), "10.000");
  EXPECT_EQ(rows("K_TMP", "stan"), (std::vector<std::pair<std::string, double>>{
                                       {"", 4}, {"K-1", 4}, {"K-2", 0}, {"K-9", 2}}));
  EXPECT_EQ(w->findChild<QLineEdit*>("pole_opis")->text().trimmed(), "brak kategorii");
  w->findChild<QPushButton*>("Command1")->click();
  // Command1 leaves without choosing, so the earlier value stays.
  EXPECT_EQ(cx_.vars->get("glob_knot").text(), "OLD");
  auto grid = w->findChild<ui::GridView*>("Grid1");
  // Grid rows count from 0, so this is K-1, after the row of uncovered stock.
  grid->go_to_row(1);
  EXPECT_EQ(w->findChild<QLineEdit*>("pole_numer")->text(), "5");
  w->findChild<QPushButton*>("Command2")->click();
  // The code is handed over at its full field width of 7, padding included.
  EXPECT_EQ(cx_.vars->get("glob_knot").text(), "K-1    ");
  EXPECT_EQ(cx_.vars->get("glob_knot_nr").number(), 5);
  EXPECT_EQ(cx_.vars->get("glob_knot_dt").date(), *Date::from_ymd(2024, 2, 1));
  grid->go_to_row(3);
  w->findChild<QPushButton*>("Command2")->click();
  EXPECT_EQ(cx_.vars->get("glob_knot").text(), "K-9    ");
  // K-9 has no entry in KNOT. Its number and date are cleared, or the 5 and the date of K-1 chosen
  // before would stay with it.
  EXPECT_EQ(cx_.vars->get("glob_knot_nr").number(), 0);
  EXPECT_TRUE(cx_.vars->get("glob_knot_dt").date().empty());
}

// The sales window's call: its customer's code and both name lines.
TEST_F(PickersTest, TheContractPickerOfTheSalesWindowShowsItsCustomer) {
  card(7, {{"stan", Value(2.0)}});
  auto w = open("get_kone", {Value("O"), Value(55), Value("Hurtownia Bis Sp. z o.o."), Value(7)});
  // The first 55 characters end just after the word towar, so the item's part of the title is not
  // compared.
  EXPECT_EQ(w->windowTitle().left(55), "Kontrakty - kontrahent: Hurtownia Bis Sp. z o.o.  towar");
  // Without batches the one row is the uncovered stock, of no contractor.
  EXPECT_EQ(w->findChild<QLineEdit*>("pole_opis")->text().trimmed(), "brak kategorii");
  EXPECT_EQ(w->findChild<QLineEdit*>("pole_ktr_opis")->text(), "nieznany");
}

TEST_F(PickersTest, TheOpenOrderLinesOfTheSupplierWithWhatTheReceiptHolds) {
  card(7, {{"cenab", Value(24.6)}});
  goods(8, {{"nazwa", Value("Pasek")}});
  const Date day = *Date::from_ymd(2024, 2, 5);
  // This lambda hides the fixture's own line(), which is why the receipt's lines below are written
  // with StockTest:: in front.
  auto line = [&](double ktr, double ind, double qty, double done, const char* status,
                  const char* knot) {
    ASSERT_TRUE(s().append_blank("ZMP_D"));
    s().replace("ZMP_D", {{"kontrahent", Value(ktr, 0)},
                          {"indeks", Value(ind, 0)},
                          {"ilosc", Value(qty)},
                          {"realizacja", Value(done)},
                          {"status", Value(status)},
                          {"kontr_kat", Value(knot)},
                          {"num_ewid", Value(3)},
                          {"data", Value(day)},
                          {"godzina", Value("10:00")}});
  };
  line(123, 7, 10, 4, "", "K-1");
  line(123, 7, 6, 0, "", "K-1");  // the same item and contract: the same "Na PZ jest"
  line(123, 8, 5, 5, "", "");     // delivered in full
  line(123, 8, 5, 0, "R", "");    // closed
  line(124, 8, 5, 0, "", "");     // another supplier
  // The order's header, tied to its lines by num_ewid, date and time. It supplies the number shown
  // for them, 17/24, and the customer's own mark.
  ASSERT_TRUE(s().append_blank("ZMA_D"));
  s().replace("ZMA_D", {{"magazyn", Value(1)},
                        {"num_ewid", Value(3)},
                        {"data", Value(day)},
                        {"godzina", Value("10:00")},
                        {"zamowienie", Value(17)},
                        {"rok", Value(24)},
                        {"zam_ktr", Value("ABC ")}});
  supplier(123);
  start("PZ.", 123);
  // Entered without a contract, so these 2 are not counted for the order lines under K-1, which
  // show 3.
  StockTest::line(7, 2, 10);
  d().set("pole_knot", Value("K-1"));
  StockTest::line(7, 3, 10);  // under K-1
  d().set("pole_knot", Value(""));
  // Called when the receipt's lines are complete and before the picker opens, so that it can show
  // what the receipt holds; drop_dkt() at the end is its counterpart.
  d().build_dkt();
  auto w = open("get_twz", {Value(123), Value("Dostawca 123")});
  EXPECT_EQ(w->windowTitle(), "Zamówienia niezrealizowane: [123] - Dostawca 123");
  EXPECT_EQ(rows("ZND", "na_pz"),
            (std::vector<std::pair<std::string, double>>{{"K-1", 3}, {"K-1", 3}}));
  s().go_top("ZND");
  // The number is set right in 5 places and the mark loses its trailing blank.
  EXPECT_EQ(trade::txt(s(), "ZND", "num_zam").substr(0, 14), "   17/24 (ABC)");
  w->findChild<QPushButton*>("Command3")->click();  // filter on that order
  EXPECT_EQ(w->findChild<QPushButton*>("Command3")->text(), "Filtr  -  wyłącz");
  w->findChild<QPushButton*>("Command2")->click();
  EXPECT_EQ(cx_.vars->get("glob_indeks").number(), 7);
  EXPECT_EQ(cx_.vars->get("glob_knot").text(), "K-1    ");
  // The card's gross, as the receipt's lines left it with their net 13.00.
  EXPECT_DOUBLE_EQ(cx_.vars->get("glob_cenab").number(), 15.99);
  d().drop_dkt();
}

}  // namespace
}  // namespace qel::stock::testing

namespace qel::stock::testing {
namespace {

// Looks up a production order by typed number through an index the test has to build itself. The
// picker relies on the fourth index of ZLC, so the order in which the indexes are made matters.
TEST_F(PickersTest, AProductionOrderIsFoundByItsNumberOrNotAtAll) {
  register_get_zlec(cx_.registry());
  const store::Structure f = {{"ZLECENIE", 'N', 6, 0},
                              {"DATA", 'D', 8, 0},
                              {"NUM_ZAM", 'C', 20, 0},
                              {"SUMA_RW", 'N', 12, 3},
                              {"OPIS", 'C', 50, 0}};
  s().select(0);
  ASSERT_TRUE(s().create_cursor("ZLC", f));
  // Added out of order, so record order and number order differ.
  for (double n : {12.0, 5.0, 30.0}) {
    s().append_blank("ZLC");
    s().replace("ZLC", {{"zlecenie", Value(n, 0)}, {"opis", Value("Zlecenie")}});
  }
  store::WorkArea* z = s().area("ZLC");
  // These three just fill the first places, so that zlec4 becomes number 4.
  for (const char* t : {"z1", "z2", "z3"}) s().index_on(*z, t, "opis");
  // STR pads on the left to 6 places, which makes the text order of the keys the order of the
  // numbers: 5, 12, 30.
  s().index_on(*z, "zlec4", "STR(zlecenie, 6)");
  struct Case {
    const char* typed;
    double got;
  } cases[] = {{"30", 30}, {"7", 0}, {"", 0}};
  for (const Case& k : cases) {
    // Reset for each case; otherwise the 30 found first could pass for the result of a later
    // search.
    cx_.vars->set("glob_odb", Value(0));
    auto w = open("get_zlec", {});
    EXPECT_EQ(s().order_number(*z), 4);
    auto* seek = w->findChild<QLineEdit*>("pole_seek");
    seek->setText(k.typed);
    // In Qt setText() does not emit textEdited, which comes from a user's typing, so the signal is
    // sent by hand after the text is in place.
    emit seek->textEdited(k.typed);
    w->findChild<QPushButton*>("Command1")->click();
    EXPECT_EQ(cx_.vars->get("glob_odb").number(), k.got) << k.typed;
  }
  cx_.vars->set("glob_odb", Value(0));
  auto w = open("get_zlec", {});
  w->findChild<QPushButton*>("bt_end")->click();
  EXPECT_EQ(cx_.vars->get("glob_odb").number(), 0);
}

}  // namespace
}  // namespace qel::stock::testing
