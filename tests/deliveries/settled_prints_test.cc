/*
 * Prints the two documents of a settled delivery to PDF and checks the text found in them. The
 * fixture builds its own data: settled_view registers a euro PZ, settles it at new prices and
 * opens the view on the resulting ZW. Each test prints from that view, turns the PDF into text
 * with pdf_text, and then checks what the print leaves behind in the variables and tables.
 */
#include "deliveries/settled_prints.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "deliveries/deliveries_fixture.h"
#include "deliveries/settled_view.h"
#include "deliveries/zw_registration.h"
#include "platform/ui/scripted_dialogs.h"
#include "trade/documents/settlement_rows.h"

namespace qel::deliveries::testing {
namespace {

// Collects the standard output of pdftotext, which must be on the path. If it cannot run, the text
// stays empty and the searches for expected words fail.
std::string pdf_text(const std::filesystem::path& pdf) {
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' -";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

class PrintsTest : public DeliveriesTest {
 protected:
  // An EUR delivery of two lines settled at new prices; the view on its ZW.
  std::unique_ptr<SettledView> settled_view() {
    goods(601, {{"nazwa", Value("Wahacz przedni")}, {"kod_prod", Value("W-601")}});
    goods(602, {{"nazwa", Value("Amortyzator tylny")}, {"kod_prod", Value("A-602")}});
    rate("EUR", ymd(2024, 3, 1), 4.0, "042/A/NBP/2024");
    EXPECT_TRUE(s().append_blank("DST"));
    s().replace("DST", {{"kod", Value(321)},
                        {"nazwa_1", Value("Części")},
                        {"nazwa_2", Value("Samochodowe GmbH")},
                        {"nip", Value("DE123")}});
    // Each line gives goods, quantity, VAT rate, price in zloty and price in euro. The stored net
    // is 2 x 40 + 1 x 20 = 100.
    const uint32_t r = pz(3, {{601, 2, 23, 40, 10}, {602, 1, 23, 20, 5}},
                          {{"wart_r_23", Value(100.0, 3)}, {"vat_23", Value(23.0, 3)}}, "EUR");
    Settlement st = settle(r);
    st.set_new_price(0, 11);
    st.set_new_price(1, 6);
    st.invoice().pole_dok = "INV 77";
    dialogs_->answer(ui::Answer::Yes);
    EXPECT_EQ(register_zw(cx_, st), ZwResult::registered);
    const uint32_t zw = s().reccount("REJ");
    // ROB takes the view's rows, so it is made first. REJ is then put back on the ZW, because the
    // view's key is read from the current record.
    trade::make_rob_settlement(cx_);
    s().go(zw, "REJ");
    return std::make_unique<SettledView>(cx_, zw, trade::num(s(), "REJ", "num_ewid"),
                                         trade::val(s(), "REJ", "data").date(),
                                         trade::val(s(), "REJ", "time_rej").datetime());
  }
};

TEST_F(PrintsTest, TheInternalInvoicePrintsTheFinalPricesAndKeepsNoValues) {
  auto v = settled_view();
  ASSERT_TRUE(v->internal_print_enabled());
  // This value must still be 777 after the print, whatever the print itself sets.
  cx_.vars->set("mm_r23", Value(777.0, 2));  // a stock workstation's document
  const auto pdf = dir_.path() / "fw.pdf";
  ASSERT_TRUE(print_internal_invoice(cx_, *v, pdf));
  const std::string text = pdf_text(pdf);
  EXPECT_NE(text.find("FAKTURA WEWNĘTRZNA nr 1/24"), std::string::npos) << text;
  EXPECT_NE(text.find("do faktury: INV 77"), std::string::npos) << text;
  EXPECT_NE(text.find("Części Samochodowe GmbH"), std::string::npos) << text;
  EXPECT_NE(text.find("NIP: DE123"), std::string::npos) << text;
  EXPECT_NE(text.find("88,00"), std::string::npos) << text;  // 2 x 44.00, the final price
  EXPECT_LT(text.find("Wahacz"), text.find("Amortyzator"));  // in the order added
  EXPECT_DOUBLE_EQ(trade::var_num(cx_, "mm_r23"), 777);
  EXPECT_FALSE(cx_.vars->exists("u_nr"));
}

TEST_F(PrintsTest, TheZwDocumentListsTheLinesInTheChosenOrder) {
  auto v = settled_view();
  ASSERT_TRUE(v->zw_print_enabled());
  cx_.vars->set("std_param", Value("03110000000001110100000100000010101000000000010000001"));
  const auto pdf = dir_.path() / "zw.pdf";
  ASSERT_TRUE(print_zw_document(cx_, *v, pdf));
  const std::string text = pdf_text(pdf);
  EXPECT_NE(text.find("KOREKTA KOSZTU WŁASNEGO ZW nr 1/24"), std::string::npos) << text;
  EXPECT_NE(text.find("dokument źródłowy: INV 77 z dn.2024.03.04"), std::string::npos) << text;
  EXPECT_LT(text.find("Amortyzator"), text.find("Wahacz"));             // by name
  // Final net 2 x 44 + 1 x 24 = 112 less 100 gives 12, and VAT 25.76 less 23.00 gives 2.76, so the
  // gross is 14.76.
  EXPECT_NE(text.find("brutto:    14.76"), std::string::npos) << text;  // the correction
  EXPECT_FALSE(cx_.vars->exists("kor_ops"));
  EXPECT_TRUE(trade::is_open(s(), "DOK_DR"));
}

}  // namespace
}  // namespace qel::deliveries::testing
