// Formats read field by field: T's decimal commas, M's item rows and codes,
// and the "-" list of an issue checked against this installation's stock.
#include "stock/import/delimited_formats.h"
#include "import_fixture.h"
#include "platform/store/session.h"
#include "stock/import/imp_settings.h"
#include "stock/import/read_z_plk.h"

namespace qel::stock::testing {
namespace {

using trade::num;
using trade::txt;

// Feeds short lists of formats T and M to read_delimited_list and checks the IMPT rows and, for M,
// the mb_ header variables. The last test takes a "|" separated issue list all the way through the
// ReadZPlk window, from the saved settings and the file in the folder to document lines and
// reserved stock.
class DelimitedTest : public ImportTest {
 protected:
  bool read(char letter, const std::vector<std::string>& lines, bool issue = false) {
    ListEnv env;
    env.letter = letter;
    env.dst = 9999;
    // IMPT is emptied first, so the rows a test counts come from its own list.
    s().zap("IMPT");
    return read_delimited_list(cx_, env, bytes_of(lines), issue);
  }
};

TEST_F(DelimitedTest, TabListWithDecimalCommas) {
  // Only the first row stays: a quantity of 0 and a row of empty fields are both left out.
  read('T', {"K-1\tPasek klinowy\t2,5\t10,40\tA", "K-2\tZero\t0\t3,00\tA", "\t\t\t\t"});
  ASSERT_EQ(impt_rows(), 1u);
  EXPECT_EQ(impt_num(1, "ilosc"), 2.5);
  EXPECT_EQ(impt_num(1, "cenaz"), 10.4);
  EXPECT_EQ(impt_num(1, "cenas"), 0);
  EXPECT_EQ(impt(1, "nazwa"), "Pasek klinowy");
  EXPECT_EQ(impt(1, "kod"), "A");
}

TEST_F(DelimitedTest, MercedesItemRowsCodesAndHeader) {
  // Of the four rows only the one marked D becomes an item. Its cost is the 45.00 left after the
  // discount, and the 50.00 before it goes to cenas.
  read('M', {"typ;faktura;data;kod;nazwa;ilosc;cena;rabat;cenar;wartosc;zam",
             "H;FM/9;21/03/2025;;;;;;;;",
             "D;FM/9;21/03/2025;123-456-78;Łożysko...;2;50.00;10;45.00;90.00;Z1",
             "S;FM/9;21/03/2025;999;Suma;;;;;;"});
  ASSERT_EQ(impt_rows(), 1u);
  EXPECT_EQ(impt(1, "kod_prod"), "12345678");
  EXPECT_EQ(impt(1, "nazwa"), "Łożysko");
  EXPECT_EQ(impt_num(1, "cenaz"), 45);
  EXPECT_EQ(impt_num(1, "cenas"), 50);
  EXPECT_EQ(cx_.vars->get("mb_dok").text(), "FM/9");
  EXPECT_EQ(cx_.vars->get("mb_dok_dat").date(), *Date::from_ymd(2025, 3, 21));
  EXPECT_EQ(cx_.vars->get("mb_ktr").number(), 9999);
}

TEST_F(DelimitedTest, AnIssueListIsCutToTheStockAndUnknownGoodsStayOut) {
  goods(7, {{"kod_prod", Value("FILTR-7")}, {"nazwa", Value("Filtr")}});
  // The average cost is 30 / 3 = 10, and only 2 of the 3 pieces are available.
  card(7, {{"stan", Value(3.0)}, {"stan_dp", Value(2.0)}, {"stan_wz", Value(30.0)}});
  goods(8, {{"kod_prod", Value("OLEJ-8")}, {"nazwa", Value("Olej")}});
  card(8, {{"stan", Value(9.0)}, {"stan_dp", Value(9.0)}, {"cenaz", Value(4.0)}});
  cx_.vars->set("imp_pthm", Value(folder_.string()));
  ASSERT_TRUE(save_imp(cx_, 1, false));
  // The first row wants 5 pieces where 2 are available, the second has index 0 and must be found
  // by its code, and the third matches no goods here. The first and third are therefore marked X.
  write("L.RW", {"7|FILTR-7|5.000|szt|0|0|1.000", "0|OLEJ-8|1.000|szt|0|0|1.000",
                 "4444|OBCY|1.000|szt|0|0|1.000", ""});
  start("RW.");
  ReadZPlk w(cx_);
  w.open("RW.");
  ASSERT_EQ(w.pole_plk, "L.RW");
  w.bt_read();
  ASSERT_EQ(impt_rows(), 3u);
  EXPECT_TRUE(w.lu_visible);
  EXPECT_EQ(impt(1, "status"), "X");
  EXPECT_EQ(impt_num(1, "cenaz"), 10);  // this installation's average cost
  EXPECT_EQ(impt_num(2, "indeks"), 8);  // found by its code
  EXPECT_EQ(impt(2, "status"), "");
  EXPECT_EQ(impt(3, "status"), "X");
  // Accepting cuts the first row to 2 pieces and leaves the unknown goods out, so three rows give
  // two lines.
  w.bt_akc();
  ASSERT_EQ(lines(), 2u);
  s().go_top("DOK");
  EXPECT_EQ(num(s(), "DOK", "indeks"), 7);
  EXPECT_EQ(num(s(), "DOK", "ilosc"), 2);
  EXPECT_EQ(mg(7, "stan_dp"), 0);
  EXPECT_EQ(mg(8, "stan_dp"), 8);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "L.R1"));
}

}  // namespace
}  // namespace qel::stock::testing
