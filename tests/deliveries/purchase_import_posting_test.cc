/*
 * Builds purchase files as text, reads them into ImportValues and the work table TMP_S, posts them
 * with post_purchase_import and checks the stock cards, REJ, OBR, DOST and DEW. The steps depend
 * on their order: read() fills and converts TMP_S, the posting follows, to_pz() moves to the new
 * REJ entry, and ne() and obr() then work from that current record. Quantities and amounts in the
 * goods lines are in hundredths, so 200 is 2 pieces and 2000 is 20.00.
 */
#include "deliveries/import/purchase_import_posting.h"

#include <gtest/gtest.h>

#include "deliveries/deliveries_fixture.h"
#include "deliveries/identity.h"
#include "deliveries/import/import_reading.h"
#include "deliveries/import_file_writer.h"
#include "trade/posting/numbering.h"

namespace qel::deliveries::testing {
namespace {

using trade::num;
using trade::txt;
using trade::val;

// Two goods cover both card cases: 601 starts with a card of 5 pieces worth 35, while 602 has
// goods data only, so its card comes from the posting.
class PurchasePostingTest : public DeliveriesTest {
 protected:
  void SetUp() override {
    DeliveriesTest::SetUp();
    if (HasFatalFailure()) return;
    goods(601, {{"kod_prod", Value("OLD")}});
    card(601, {{"stan", Value(5.0, 3)}, {"cenaz", Value(7.0, 4)}, {"stan_wz", Value(35.0, 3)}});
    goods(602, {{"kod_prod", Value("NEWCARD")}});
  }
  // A purchase file read; its values with the rate given.
  ImportValues read(const std::string& wal, const std::string& date, const std::string& due,
                    const std::string& kind, std::initializer_list<std::string> more,
                    double kurs = 1) {
    std::string bytes = header_line(wal, date, due, kind, 345, "ACME", "Acme").str() + "\r\n";
    for (const std::string& l : more) bytes += l + "\r\n";
    ImportValues v = read_transaction(cx_, "IBX", "000345", bytes, "I");
    v.pole_kurs = kurs;
    // The window's conversion of the purchase costs.
    for (uint32_t r = 1; r <= s().reccount("TMP_S"); ++r) {
      s().go(r, "TMP_S");
      // The price is rounded per unit: 10.00 at 4.1234 is 41.234 and is stored as 41.23. A rate of
      // 1 leaves zloty prices as they are.
      s().replace("TMP_S", {{"cenaz", Value(trade::r2(num(s(), "TMP_S", "cenar") * kurs), 2)}});
    }
    return v;
  }
  // The posting appends to REJ, so the highest record number is the entry just made.
  void to_pz() { s().go(s().reccount("REJ"), "REJ"); }
  double ne() { return num(s(), "REJ", "num_ewid"); }
  // Collects the OBR record numbers of the current REJ entry. Lines of one identity lie together
  // in order 4, so a seek to the first and a skip until the identity changes finds them. The
  // result is empty when the seek fails.
  std::vector<uint32_t> obr() {
    std::vector<uint32_t> out;
    const double n = ne();
    const Date d = val(s(), "REJ", "data").date();
    const DateTime t = val(s(), "REJ", "time_rej").datetime();
    if (!trade::seek_in(s(), "OBR", 4, Value(identity_key(n, d, t)))) return out;
    for (; has_identity(s(), "OBR", n, d, t); s().skip(1, "OBR")) out.push_back(s().recno("OBR"));
    return out;
  }
};

TEST_F(PurchasePostingTest, AnEuroInvoiceConvertsItsPricesAndKeepsTheCurrency) {
  const ImportValues v = read(
      "EUR", "2024-03-05", "2024-04-04", "I",
      {goods_line({.linia = 1, .kod_prod = "OLD", .ilosc = 200, .cena_det = 1500, .netto = 2000})
           .str(),
       vehicle_line("VIN", "nothing here").str()},
      4.1234);
  ASSERT_TRUE(post_purchase_import(cx_, v, true));
  EXPECT_DOUBLE_EQ(mg(601, "stan"), 7);
  // Two pieces at the rounded 41.23 make 82.46, one grosz less than the 82.47 of the summary,
  // which converts the total of 20.00 in one step.
  EXPECT_DOUBLE_EQ(mg(601, "stan_wz"), 35 + 82.46);
  EXPECT_DOUBLE_EQ(mg(601, "cenaz"), 7);  // an existing card keeps its purchase price
  EXPECT_DOUBLE_EQ(mg(601, "cenad"), 41.23);
  EXPECT_DOUBLE_EQ(mg(601, "cenas"), 61.85);  // 15.00 x 4.1234
  to_pz();
  EXPECT_EQ(txt(s(), "REJ", "rodzaj"), "PZ");
  EXPECT_EQ(text::rtrim(txt(s(), "REJ", "dokument_k")), "000345");
  EXPECT_DOUBLE_EQ(num(s(), "REJ", "wart_t"), 20);
  EXPECT_DOUBLE_EQ(num(s(), "REJ", "wart_r_23"), 82.47);  // 20.00 x 4.1234 on the summary
  const auto lines = obr();
  ASSERT_EQ(lines.size(), 1u);  // the vehicle line writes nothing
  s().go(lines[0], "OBR");
  EXPECT_DOUBLE_EQ(num(s(), "OBR", "cenat"), 10);
  EXPECT_DOUBLE_EQ(num(s(), "OBR", "cenaz"), 41.23);
  EXPECT_DOUBLE_EQ(num(s(), "OBR", "stan"), 7);
  EXPECT_EQ(text::rtrim(txt(s(), "OBR", "waluta")), "EUR");
  ASSERT_TRUE(seek_head(s(), 1, ne(), val(s(), "REJ", "data").date(),
                        val(s(), "REJ", "time_rej").datetime()));
  EXPECT_EQ(txt(s(), "DOST", "stat_ue"), "U");
  EXPECT_DOUBLE_EQ(num(s(), "DOST", "wart_ue"), 20);
  EXPECT_NE(num(s(), "DOST", "num_wewn"), 0);
  ASSERT_TRUE(trade::seek_index(s(), "DEW", 601));
  EXPECT_DOUBLE_EQ(num(s(), "DEW", "cenat"), 10);
  EXPECT_EQ(txt(s(), "DEW", "jak_rej"), "m");
}

TEST_F(PurchasePostingTest, AZlotyInvoiceNumbersAndTerms) {
  for (int i = 0; i < 11; ++i) trade::get_fnum(cx_, 1, "PZ");  // the next PZ is 12
  const ImportValues v =
      read("PLN", "2013-04-25", "2013-04-25", "I",
           {goods_line({.linia = 1, .kod_prod = "NEWCARD", .ilosc = 100, .netto = 500}).str()});
  const uint32_t dew = s().reccount("DEW");
  ASSERT_TRUE(post_purchase_import(cx_, v, false));
  EXPECT_EQ(s().reccount("DEW"), dew);
  EXPECT_DOUBLE_EQ(mg(602, "cenaz"), 5);  // a new card takes the unit cost
  to_pz();
  // The year part follows the invoice's date in 2013, not today's.
  EXPECT_EQ(text::rtrim(txt(s(), "REJ", "dokument")), "00012/13");
  EXPECT_EQ(val(s(), "REJ", "termin").date(), ymd(2013, 4, 25));
  EXPECT_EQ(text::rtrim(txt(s(), "REJ", "waluta")), "");
  ASSERT_TRUE(seek_head(s(), 1, ne(), val(s(), "REJ", "data").date(),
                        val(s(), "REJ", "time_rej").datetime()));
  // With the due date equal to the invoice date, REJ keeps that date while DOST gets one 30 days
  // later.
  EXPECT_EQ(val(s(), "DOST", "termin").date(), ymd(2013, 5, 25));
  EXPECT_EQ(text::rtrim(txt(s(), "DOST", "dokument")), "000345");
  EXPECT_EQ(text::rtrim(txt(s(), "DOST", "stat_ue")), "");
  s().go(obr().at(0), "OBR");
  EXPECT_EQ(text::rtrim(txt(s(), "OBR", "waluta")), "PLN");
  EXPECT_DOUBLE_EQ(num(s(), "OBR", "cenat"), 5);
}

TEST_F(PurchasePostingTest, ZeroRateLinesOfACurrencyInvoiceAndACorrection) {
  const struct {
    const char* date;
    int vat;
  } cases[] = {{"2010-12-31", 22}, {"2011-01-01", 23}};
  for (const auto& c : cases) {
    const ImportValues v =
        read("EUR", c.date, c.date, "I",
             {goods_line({.kod_prod = "OLD", .ilosc = 100, .vat = 0, .netto = 1000}).str()}, 4);
    ASSERT_TRUE(post_purchase_import(cx_, v, false)) << c.date;
    to_pz();
    // 10.00 at rate 4 is 40 in the zero-rate sum, yet the line itself carries the standard rate of
    // its date: 22 on the last day of 2010, 23 on the first of 2011.
    EXPECT_DOUBLE_EQ(num(s(), "REJ", "wart_r_0"), 40) << c.date;
    s().go(obr().at(0), "OBR");
    EXPECT_EQ(num(s(), "OBR", "vat"), c.vat) << c.date;
  }
  // Read here because the two invoices above have already changed the stock. The correction's
  // quantity is written as a positive 300 and still takes 3 pieces off.
  const double before = mg(601, "stan");
  const ImportValues kor =
      read("PLN", "2024-03-05", "2024-03-05", "C",
           {goods_line({.kod_prod = "OLD", .ilosc = 300, .netto = 3000}).str()});
  ASSERT_TRUE(post_purchase_import(cx_, kor, false));
  EXPECT_DOUBLE_EQ(mg(601, "stan"), before - 3);
}

TEST_F(PurchasePostingTest, RefusedWithoutZOrAtRateZero) {
  const ImportValues v =
      read("EUR", "2024-03-05", "2024-04-04", "I",
           {goods_line({.kod_prod = "OLD", .ilosc = 100, .netto = 1000}).str()}, 0);
  const uint32_t entries = s().reccount("REJ");
  EXPECT_FALSE(post_purchase_import(cx_, v, true));
  EXPECT_EQ(dialogs_->last().text, "Brak kursu waluty faktury - rejestracja niemożliwa...");
  cx_.vars->set("has_status", Value("S"));
  // The rate is still 0, so the different message shows that the permission is checked before the
  // rate.
  EXPECT_FALSE(post_purchase_import(cx_, v, true));
  EXPECT_EQ(dialogs_->last().text, "Wymagany poziom uprawnień 'Z'...");
  EXPECT_EQ(s().reccount("REJ"), entries);
}

}  // namespace
}  // namespace qel::deliveries::testing
