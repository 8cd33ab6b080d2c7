/*
 * Checks the printout of a supplier order in two steps. The fixture saves one order with two
 * lines, and each case rewrites fields of its header before printing. First the chosen layout and
 * the named values prepared for it are compared, then whole PDFs are made and their text is read
 * back.
 */
#include "orders/printout.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "orders/orders_fixture.h"
#include "orders/supplier_orders.h"

namespace qel::orders::testing {
namespace {

// The "-" sends the text to standard output, where the pipe collects it. If popen fails, p is
// null, the loop does not run and the result is empty; otherwise pclose ends the command on
// return.
std::string pdf_text(const std::filesystem::path& pdf) {
  std::string out;
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' - 2>/dev/null";
  std::unique_ptr<FILE, int (*)(FILE*)> p(popen(cmd.c_str(), "r"), pclose);
  char buf[4096];
  size_t n;
  while (p && (n = fread(buf, 1, sizeof buf, p.get())) > 0) out.append(buf, n);
  return out;
}

class PrintoutTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    supplier(20, {{"nazwa_2", Value("Hurtownia Łódź")}, {"nip", Value("5250001009")}});
    stock(100, 1, 1, {}, {{"nazwa", Value("Filtr oleju")}});
    stock(101, 1, 1, {}, {{"nazwa", Value("Świeca zapłonowa")}});
    // The header has to be saved before lines can be added. Supplier 20 and priority "P" are the
    // pair by which the print calls below find the order.
    ASSERT_TRUE(save_order(w, 20, "P"));
    for (double i : {100, 101}) {
      w.set_index(i, 0);
      w.set_quantity(2);
      w.line.cena = 10;
      ASSERT_TRUE(w.add_line());
    }
    s().go(w.pole_rekord(), "ZMA_D");
  }
  // The printout leaves the data folder current, as the program keeps it.
  void TearDown() override {
    std::filesystem::current_path(cwd_);
    OrdersTest::TearDown();
  }
  // Moves to the order's header first, since replace() writes to the current record.
  void header(const trade::Fields& f) {
    s().go(w.pole_rekord(), "ZMA_D");
    s().replace("ZMA_D", f);
  }
  SupplierOrders w{cx_};
  std::filesystem::path cwd_ = std::filesystem::current_path();
};

TEST_F(PrintoutTest, TheLayoutAndTheNamedValues) {
  struct Case {
    const char* typ;
    const char* waluta;
    const char* layout;
    const char* bez_cen;
  } cases[] = {{"C", "PLN", "zam_d", "N"},
               {"B", "PLN", "zam_d", "T"},
               {" ", "-", "zam_drkl", "N"},
               {"T", "EUR", "zam_del", "N"},
               {"E", "PLN", "zam_del", "N"}};
  // Types T and E lead to zam_del whatever the currency. Type B uses the same layout as C but sets
  // bez_cen to T.
  for (const Case& c : cases) {
    header({{"typ_zam", Value(c.typ)}, {"waluta_r", Value(c.waluta)}});
    EXPECT_EQ(prepare_order_print(cx_, 20, "P"), c.layout) << c.typ << c.waluta;
    EXPECT_EQ(trade::var_text(cx_, "bez_cen"), c.bez_cen) << c.typ;
  }
  // Two lines of 2 pieces at 10 make 40 net; with the 23 percent VAT given by stock() that is 49.2
  // gross.
  EXPECT_EQ(trade::var_num(cx_, "zz_netto"), 40);
  EXPECT_EQ(trade::var_num(cx_, "zz_brutto"), 49.2);
  EXPECT_EQ(trade::var_text(cx_, "ops_kod"), "[000020]");
  EXPECT_EQ(trade::var_num(cx_, "lp_buf"), 2) << "the buffer takes the lines";
  header({{"info", Value("@1@ul. Długa 1#00-950 Warszawa@2@Jan Nowak@3@SN-77")}});
  prepare_order_print(cx_, 20, "P");
  // The text after @1@ is the address, split into lines at #; @2@ opens the contact and @3@ the
  // serial number. Two address parts leave the third line empty.
  EXPECT_EQ(trade::var_text(cx_, "line_del1"), "ul. Długa 1");
  EXPECT_EQ(trade::var_text(cx_, "line_del2"), "00-950 Warszawa");
  EXPECT_EQ(trade::var_text(cx_, "line_del3"), "");
  EXPECT_EQ(trade::var_text(cx_, "dane_op"), "Jan Nowak");
  EXPECT_EQ(trade::var_text(cx_, "ser_num"), "SN-77");
  // Markers count only when the text begins with one, so this text goes whole into dane_op.
  header({{"info", Value("bez znaczników @1@ i @2@")}});
  prepare_order_print(cx_, 20, "P");
  EXPECT_EQ(trade::var_text(cx_, "dane_op"), "bez znaczników @1@ i @2@");
}

TEST_F(PrintoutTest, ReadBackFromThePdf) {
  header({{"typ_zam", Value("C")}, {"waluta_r", Value("PLN")}});
  const auto pln = dir_ / "zam_d.pdf";
  ASSERT_TRUE(print_order_pdf(cx_, 20, "P", pln));
  const std::string a = pdf_text(pln);
  EXPECT_NE(a.find("Świeca zapłonowa"), std::string::npos) << a;
  EXPECT_NE(a.find("Hurtownia Łódź"), std::string::npos) << a;
  EXPECT_NE(a.find("Brutto:"), std::string::npos) << a;
  EXPECT_NE(a.find("zł"), std::string::npos) << a;
  header({{"typ_zam", Value(" ")}, {"waluta_r", Value("EUR")}});
  const auto eur = dir_ / "zam_drkl.pdf";
  ASSERT_TRUE(print_order_pdf(cx_, 20, "P", eur));
  const std::string b = pdf_text(eur);
  EXPECT_NE(b.find("Waluta zamówienia: EUR"), std::string::npos) << b;
  EXPECT_NE(b.find("Filtr oleju"), std::string::npos) << b;
  header({{"typ_zam", Value("B")}, {"waluta_r", Value("PLN")}});
  const auto bare = dir_ / "bez_cen.pdf";
  // The same order as type B must print without the gross total that type C showed.
  ASSERT_TRUE(print_order_pdf(cx_, 20, "P", bare));
  EXPECT_EQ(pdf_text(bare).find("Brutto:"), std::string::npos);
}

}  // namespace
}  // namespace qel::orders::testing
