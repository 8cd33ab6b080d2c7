/*
 * Writes sales files into the jux folder, lets ImportStation choose and post them, and checks the
 * register, FAKT, the stock card, the comments and the advances in WPL. The tests keep an order:
 * file() and advance() come before the station is built, choose() before pokaz_zaliczki(), and
 * zarejestruj() last. The chosen advances travel from the zalicz_i function to the station through
 * the shared variables tb_zali and lp_zali.
 */
#include "deliveries/import/sales_import_posting.h"

#include <gtest/gtest.h>

#include <fstream>

#include "deliveries/deliveries_fixture.h"
#include "deliveries/identity.h"
#include "deliveries/import/import_station.h"
#include "deliveries/import/register_import.h"
#include "deliveries/import_file_writer.h"
#include "platform/core/registry.h"
#include "platform/vars/array.h"

namespace qel::deliveries::testing {
namespace {

using trade::num;
using trade::txt;
using trade::val;

// The card holds 5 pieces worth 250, so each piece sold takes 50 off stan_wz, whatever its sale
// price.
class SalesPostingTest : public DeliveriesTest {
 protected:
  void SetUp() override {
    DeliveriesTest::SetUp();
    if (HasFatalFailure()) return;
    register_import(cx_.registry());
    std::filesystem::create_directories(dir_.path() / "jux");
    cx_.vars->set("jux_pth", Value("jux"));
    cx_.vars->set("has_status", Value("S"));
    cx_.vars->set("glob_vat_lista", Value("23,08,05,00,-1,-2"));
    cx_.vars->declare_array("tb_zali", 1, 4);
    goods(601, {{"kod_prod", Value("TH-1")}});
    card(601, {{"stan", Value(5.0, 3)}, {"stan_dp", Value(5.0, 3)}, {"stan_wz", Value(250.0, 3)}});
    ASSERT_TRUE(s().append_blank("ODB"));
    s().replace("ODB", {{"kod", Value(44)}, {"nazwa", Value("KLIENT")}});
  }
  // The header carries number 471 whatever the file is called. The stream closes on return, so the
  // file is complete before a station reads it.
  void file(const std::string& name, const std::string& kind,
            std::initializer_list<std::string> more) {
    std::ofstream out(dir_.path() / "jux" / name, std::ios::binary);
    out << header_line("PLN", "2024-03-05", "2024-04-04", kind, 471, "KLIENT", "Klient").str()
        << "\r\n";
    for (const std::string& l : more) out << l << "\r\n";
  }
  // nr is both the advance's number and its day in March 2024, so it has to lie from 1 to 31. The
  // tax is taken out of the gross amount: 100 x 23 / 123 gives 18.70.
  uint32_t advance(double kwota, int nr) {
    EXPECT_TRUE(s().append_blank("WPL"));
    s().replace("WPL", {{"typ_kontr", Value("O")},
                        {"kontrahent", Value(44)},
                        {"status", Value("NEW")},
                        {"kwota", Value(kwota, 2)},
                        {"data", Value(ymd(2024, 3, nr))},
                        {"f_zal_nr", Value(nr)},
                        {"f_zal_rk", Value(24)},
                        {"f_zal_vat", Value(r2(kwota * 23 / 123), 2)}});
    return s().recno("WPL");
  }
  static double r2(double v) { return trade::r2(v); }
  // The advance window's answer: these WPL records chosen.
  void choose(std::vector<uint32_t> recs) {
    // recs is captured by value because the function runs after choose() has returned. Column 2 of
    // each row holds a WPL record number, rows count from 1, and lp_zali tells how many there are.
    cx_.registry().add("zalicz_i", [recs](Context& cx, std::vector<Value>&) {
      cx.vars->declare_array("tb_zali", recs.size(), 4);
      vars::Array* tb = cx.vars->array("tb_zali");
      for (size_t i = 0; i < recs.size(); ++i) {
        tb->set(i + 1, 1, Value(0.0));
        tb->set(i + 1, 2, Value(static_cast<double>(recs[i]), 0));
        tb->set(i + 1, 3, Value("zal"));
      }
      cx.vars->set("lp_zali", Value(static_cast<int>(recs.size())));
      return Value(true);
    });
  }
  // The register's last entry, the one just posted.
  void to_entry() { s().go(s().reccount("REJ"), "REJ"); }
};

TEST_F(SalesPostingTest, AnInvoiceSettlesTheChosenAdvances) {
  file(
      "P000471.IAP", "I",
      {goods_line({.linia = 1, .kod_prod = "TH-1", .ilosc = 200, .cena_det = 15000, .netto = 20000})
           .str(),
       comment_line('6', 1, "Sales Support Demo").str(), comment_line('7', 2, "Dziękujemy").str()});
  const uint32_t a = advance(100, 1), b = advance(50, 2);
  ImportStation st(cx_, "I");
  ASSERT_TRUE(st.advances_enabled());
  choose({a, b});
  st.pokaz_zaliczki();
  ASSERT_TRUE(st.register_enabled());
  ASSERT_TRUE(st.zarejestruj());
  EXPECT_EQ(dialogs_->last().text, "Faktura sprzedaży została zarejestrowana...");
  to_entry();
  EXPECT_EQ(txt(s(), "REJ", "rodzaj"), "FV");
  EXPECT_EQ(text::rtrim(txt(s(), "REJ", "dokument")), "000471/24/I-P");
  // Net 200.00 at 23% gives 46 of tax, and so the 246 in FAKT. wart_z is the cost: 2 pieces at 50.
  EXPECT_DOUBLE_EQ(num(s(), "REJ", "vat_23"), 46);
  EXPECT_DOUBLE_EQ(num(s(), "REJ", "wart_z"), 100);
  EXPECT_DOUBLE_EQ(mg(601, "stan"), 3);
  EXPECT_DOUBLE_EQ(mg(601, "stan_wz"), 150);
  const double ne = num(s(), "REJ", "num_ewid");
  // Counted because the checks inside the loop would not run at all if no FAKT record matched.
  int fakt = 0;
  for (uint32_t r = 1; r <= s().reccount("FAKT"); ++r) {
    s().go(r, "FAKT");
    if (num(s(), "FAKT", "num_ewid") != ne) continue;
    ++fakt;
    EXPECT_DOUBLE_EQ(num(s(), "FAKT", "wartosc"), 246);
    EXPECT_EQ(val(s(), "FAKT", "termin").date(), ymd(2024, 4, 4));
    // Both advances together, 100 + 50.
    EXPECT_DOUBLE_EQ(num(s(), "FAKT", "zal_kwt"), 150);
    EXPECT_EQ(text::rtrim(txt(s(), "FAKT", "opis")), "I-P");
  }
  EXPECT_EQ(fakt, 1);
  for (uint32_t r : {a, b}) {
    s().go(r, "WPL");
    EXPECT_EQ(text::rtrim(txt(s(), "WPL", "status")), "OLD");
    EXPECT_EQ(num(s(), "WPL", "faktura"), 471);
    EXPECT_EQ(num(s(), "WPL", "rok"), 24);
  }
  ASSERT_TRUE(trade::seek_in(s(), "ODB", 1, Value(text::str(44, 6))));
  EXPECT_EQ(text::rtrim(txt(s(), "ODB", "system_opr")), "QEL");
  int comments = 0, lines = 0;
  for (uint32_t r = 1; r <= s().reccount("OBR_K"); ++r) {
    s().go(r, "OBR_K");
    comments += num(s(), "OBR_K", "num_ewid") == ne;
  }
  for (uint32_t r = 1; r <= s().reccount("OBR"); ++r) {
    s().go(r, "OBR");
    lines += num(s(), "OBR", "num_ewid") == ne;
  }
  EXPECT_EQ(comments, 2);  // the line comment and the invoice comment
  EXPECT_EQ(lines, 2);     // the goods line and the invoice comment's line
}

TEST_F(SalesPostingTest, AnAdvanceSettledMeanwhileIsNotCountedOnTheInvoice) {
  file("P000471.IAP", "I",
       {goods_line({.linia = 1, .kod_prod = "TH-1", .ilosc = 100, .netto = 20000}).str()});
  const uint32_t a = advance(100, 1), b = advance(50, 2);
  ImportStation st(cx_, "I");
  choose({a, b});
  st.pokaz_zaliczki();
  // The status changes between the choice and the posting, so the posting has to look at WPL again
  // instead of relying on the choice. Only the 50 of b is left to count.
  s().go(a, "WPL");
  s().replace("WPL", {{"status", Value("OLD")}});  // settled at another station
  ASSERT_TRUE(st.zarejestruj());
  to_entry();
  const double ne = num(s(), "REJ", "num_ewid");
  for (uint32_t r = 1; r <= s().reccount("FAKT"); ++r) {
    s().go(r, "FAKT");
    if (num(s(), "FAKT", "num_ewid") == ne) {
      EXPECT_DOUBLE_EQ(num(s(), "FAKT", "zal_kwt"), 50);
    }
  }
  s().go(a, "WPL");
  // The advance left out must not be tied to this invoice either.
  EXPECT_EQ(num(s(), "WPL", "faktura"), 0);
}

TEST_F(SalesPostingTest, AnIssueAndACorrection) {
  // The rows build on each other: the issue takes the stock from 5 to 4, and the correction, also
  // written with a positive quantity, brings it back to 5.
  const struct {
    const char* kind;
    const char* rodzaj;
    double stan;
    const char* counter;
    const char* message;
  } cases[] = {
      {"R", "RW", 4, "ror", "Wydanie RW zostało zarejestrowana..."},
      {"C", "FV", 5, "spr", "Faktura sprzedaży została zarejestrowana..."},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string name = "P00047" + std::to_string(++n) + ".IAP";
    file(name, c.kind, {goods_line({.kod_prod = "TH-1", .ilosc = 100, .netto = 1000}).str()});
    ImportStation st(cx_, "I");
    // In the second round the station has to come up with P000472.IAP, the file just written.
    ASSERT_EQ(st.chosen(), name);
    const uint32_t fakt = s().reccount("FAKT");
    ASSERT_TRUE(st.zarejestruj()) << c.kind;
    EXPECT_EQ(dialogs_->last().text, c.message);
    to_entry();
    EXPECT_EQ(txt(s(), "REJ", "rodzaj"), c.rodzaj);
    EXPECT_DOUBLE_EQ(mg(601, "stan"), c.stan) << c.kind;
    // Only an FV adds a FAKT record. The std::string makes this a comparison of text, not of
    // pointers.
    EXPECT_EQ(s().reccount("FAKT"), fakt + (c.rodzaj == std::string("FV") ? 1u : 0u));
  }
  // The two documents go to separate counters: the issue adds 1 to ror, and the correction takes 1
  // from spr.
  EXPECT_DOUBLE_EQ(mg(601, "ror"), 1);
  EXPECT_DOUBLE_EQ(mg(601, "spr"), -1);
}

}  // namespace
}  // namespace qel::deliveries::testing
