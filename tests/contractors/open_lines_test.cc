// zam_kl: a customer's open lines by item and date, lines delivered in full
// closed as "R", the ready and missing filters over reservation, available
// and book stock, and the window's list and buttons.
#include "contractors/card/open_lines.h"

#include <QPushButton>
#include <QTableWidget>

#include "contractors/contractors_fixture.h"
#include "platform/vars/var_store.h"

namespace qel::contractors {
namespace {

// A line is ready when its open quantity, ilosc less realizacja, exceeds neither rezerwacja plus
// stan_dp nor stan. Equality is enough: in the second row 10 - 4 = 6 meets 2 + 4 = 6 and stays
// under 8. In the last row the reservation covers all 3, but stan is 2, so the line is not ready.
TEST(OpenLines, ReadyWhenReservationAndAvailableStockCoverTheOpenQuantity) {
  struct Case {
    double ilosc, realizacja, rezerwacja, stan_dp, stan;
    bool ready;
  } cases[] = {
      {10, 4, 2, 3, 8, false},  // open 6 > min(5, 8)
      {10, 4, 2, 4, 8, true},
      {3, 0, 3, 0, 3, true},  // the reservation counts without available stock
      {3, 0, 3, 0, 2, false},
  };
  for (const Case& c : cases) {
    OpenLine l;
    l.ilosc = c.ilosc;
    l.realizacja = c.realizacja;
    l.rezerwacja = c.rezerwacja;
    l.stan_dp = c.stan_dp;
    l.stan = c.stan;
    EXPECT_EQ(line_ready(l), c.ready) << c.ilosc << "/" << c.realizacja << "/" << c.rezerwacja;
  }
}

class ZamKl : public testing::ContractorsTest {
 protected:
  // The empty default status marks a line as still open. Quantities are stored with three
  // decimals, so 2.34 reaches the window unrounded.
  void line(double ktr, double ind, double il, double real, double rez, const char* st = "") {
    row("ZMP_O", {{"kontrahent", Value(ktr, 0)},
                  {"indeks", Value(ind, 0)},
                  {"ilosc", Value(il, 3)},
                  {"realizacja", Value(real, 3)},
                  {"rezerwacja", Value(rez, 3)},
                  {"status", Value(st)},
                  {"data", Value(cx_.clock().today())}});
  }
  // Goes by record number, so the statuses come back in the order the test added the lines. It
  // moves ZMP_O's current record.
  std::vector<std::string> statuses() {
    std::vector<std::string> out;
    for (uint32_t r = 1; r <= s().reccount("ZMP_O"); ++r) {
      s().go(r, "ZMP_O");
      out.push_back(text_of("ZMP_O", "status"));
    }
    return out;
  }
};

TEST_F(ZamKl, DeliveredLinesClosedAndTheWindowFilters) {
  goods(5, {{"kod_prod", Value("OC90")}, {"nazwa", Value("Filtr oleju do silnika wysokopr")}});
  // Item 5 has 6 open against 2 + 3 = 5, so it is missing; item 6 has 3 open against 3 + 0 and a
  // stan of 3, so it is ready.
  card(5, {{"stan", Value(8)}, {"stan_dp", Value(3)}});
  card(6, {{"stan", Value(3)}, {"stan_dp", Value(0)}});
  line(7, 5, 10, 4, 2);
  line(7, 6, 3, 0, 3);
  line(7, 6, 5, 5, 0);
  // Delivered beyond the order, 6 of 5: closed just like the exact delivery above.
  line(7, 6, 5, 6, 0);
  line(7, 5, 2.34, 0, 0, "R");  // already realised
  line(8, 5, 1, 0, 0);          // another customer
  ZamKlWindow w(cx_, 7);
  w.open_modal();
  // The closing is written to the file by the time open_modal returns. The last R was there
  // before.
  EXPECT_EQ(statuses(), (std::vector<std::string>{"", "", "R", "R", "R", ""}));
  ASSERT_EQ(w.list()->rowCount(), 2);
  EXPECT_EQ(w.list()->item(0, 1)->text().toStdString(), "OC90");
  // The name is cut to its first 20 characters.
  EXPECT_EQ(w.list()->item(0, 8)->text().toStdString(), "Filtr oleju do silni");
  EXPECT_EQ(w.list()->item(1, 4)->text().toStdString(), "");  // nothing delivered: empty
  EXPECT_EQ(w.button("bt_wszystkie")->styleSheet().toStdString(), "background-color: #00ff00");
  w.button("bt_gotowe")->click();
  ASSERT_EQ(w.list()->rowCount(), 1);
  EXPECT_EQ(w.list()->item(0, 7)->text().toStdString(), "6");
  EXPECT_EQ(w.button("bt_wszystkie")->styleSheet().toStdString(), "background-color: #e0dfe3");
  // Pressed straight after the ready filter, so the choice has to be made again from both open
  // lines, not from the one still shown.
  w.button("bt_brak")->click();
  ASSERT_EQ(w.list()->rowCount(), 1);
  EXPECT_EQ(w.list()->item(0, 7)->text().toStdString(), "5");
  w.release();
}

TEST_F(ZamKl, QuantitiesShownToOneDecimal) {
  line(7, 5, 2.34, 0, 0);
  ZamKlWindow w(cx_, 7);
  w.open_modal();
  ASSERT_EQ(w.list()->rowCount(), 1);
  EXPECT_EQ(w.list()->item(0, 2)->text().toStdString(), "2.3");
  EXPECT_EQ(w.list()->item(0, 3)->text().toStdString(), "");
  w.release();
}

}  // namespace
}  // namespace qel::contractors
