// The extra printouts of the open sale: the tax-free form's values, its
// seven-row pre-printed form and the refusal past seven lines, the customs
// list's groups, the goods issue note without text lines and kit
// heads, each rendered to PDF and read back; the window through its controls.
#include "sales/print/extra_prints.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "data/files.h"
#include "options_fixture.h"
#include "platform/text/format.h"
#include "sales/options/m_spr_drk_window.h"

namespace qel::sales {
namespace {

// Builds the extra printouts from the lines of the open sale and checks them twice: as rows of the
// work tables TKS, SP_C and DOK_DR, and as text read back from the PDF. SetUp fills the document
// fields that the headings are made of: number 12, year 24 and mark QEL come out as 12/24/QEL.
// Tests that print call sales_window_open() first, since the print functions return false without
// that window. The last test drives the same printing through the window's controls.
class ExtraPrints : public testing::OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    customer(7, {{"nazwa_2", Value("Jan")}, {"kraj", Value("UA")}});
    fset(cx_, "pole_ktr", Value(7));
    fset(cx_, "pole_nbc", Value(7));
    fset(cx_, "p_num", Value(12));
    fset(cx_, "p_rok", Value(24));
    fset(cx_, "p_opis", Value("QEL"));
    fset(cx_, "pole_data", Value(*Date::from_ymd(2024, 3, 5)));
  }
  // Adds goods 100 + i named "Towar i", so a second call with a higher from continues the
  // numbering: lines(5) and then lines(4, 6) give Towar 1 to Towar 9.
  void lines(int n, int from = 1) {
    for (int i = from; i < from + n; ++i)
      line(100 + i, 1, 10, {{"nazwa", Value("Towar " + std::to_string(i))}});
  }
  std::vector<std::string> column(const char* alias, const char* field) {
    std::vector<std::string> out;
    // Numbers become text with two decimals, so that one helper serves both kinds of field and 5
    // is compared as "5.00". An empty table gives an empty list.
    for (bool m = s().go_top(alias); m && !s().eof(alias); m = s().skip(1, alias))
      out.push_back(text::alltrim(trade::val(s(), alias, field).is_number()
                                      ? text::str(trade::num(s(), alias, field), 12, 2)
                                      : trade::txt(s(), alias, field)));
    return out;
  }
};

TEST_F(ExtraPrints, TaxFreeValuesPerRate) {
  // The net value is 2 x 100 = 200 in each case. 23 adds 46 and 8 adds 16, while 0 and the
  // negative codes -1 and -2 add no tax, and the code itself is kept in the vat column.
  struct Case {
    double vat, brutto, kwota_vat, netto;
  } cases[] = {{23, 246.00, 46.00, 200.00},
               {-1, 200.00, 0, 200.00},
               {-2, 200.00, 0, 200.00},
               {0, 200.00, 0, 200.00},
               {8, 216.00, 16.00, 200.00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vat);
    // The sale's lines are emptied between cases; otherwise the earlier rates would add to the
    // totals and to the row count.
    s().zap("FAK");
    line(101, 2, 100, {{"vat", Value(c.vat, 0)}});
    line(0, 0, 0, {{"nazwa", Value("tekst")}});
    const TaxFreeTotals t = build_tks(cx_, true);
    // The text line, which has index 0, gets no row of its own, and with true the table is not
    // padded.
    ASSERT_EQ(s().reccount("TKS"), 1u);
    s().go_top("TKS");
    EXPECT_DOUBLE_EQ(trade::num(s(), "TKS", "wart_b"), c.brutto);
    EXPECT_DOUBLE_EQ(trade::num(s(), "TKS", "wart_v"), c.kwota_vat);
    EXPECT_DOUBLE_EQ(trade::num(s(), "TKS", "wart_n"), c.netto);
    EXPECT_EQ(trade::num(s(), "TKS", "vat"), c.vat);
    EXPECT_DOUBLE_EQ(t.vat, c.kwota_vat);
    EXPECT_DOUBLE_EQ(t.brt, c.brutto);
  }
}

TEST_F(ExtraPrints, VatTotalInWholeZlotyGroszeAndWords) {
  line(101, 2, 100);
  const TaxFreeTotals t = build_tks(cx_, true);
  EXPECT_EQ(t.vzl, 46);
  EXPECT_EQ(t.vgr, 0);
  EXPECT_EQ(t.slo, "złotych czterdzieści sześć");
  s().zap("FAK");
  // 23% of 10.07 is 2.3161, rounded to 2.32, which splits into 2 and 32.
  line(101, 1, 10.07);  // VAT 2.32
  const TaxFreeTotals u = build_tks(cx_, true);
  EXPECT_EQ(u.vzl, 2);
  EXPECT_EQ(u.vgr, 32);
}

TEST_F(ExtraPrints, PrePrintedFormHasSevenRowsAndRefusesMore) {
  sales_window_open();
  lines(5);
  build_tks(cx_, false);
  // With false the table is filled up to the form's seven rows; the two padding rows carry number
  // 0.
  EXPECT_EQ(column("TKS", "llp"),
            (std::vector<std::string>{"1.00", "2.00", "3.00", "4.00", "5.00", "0.00", "0.00"}));
  const auto pdf5 = dir_ / "tax5.pdf";
  ASSERT_TRUE(print_tax_free(cx_, opening_traveller(cx_), false, pdf5));
  const std::string out5 = pdf_text(pdf5);
  EXPECT_NE(out5.find("Towar 5"), std::string::npos) << out5;
  EXPECT_NE(out5.find("12/24/QEL"), std::string::npos) << out5;
  EXPECT_NE(out5.find("5 MARZEC 2024"), std::string::npos) << out5;
  // Brings the sale to nine lines, two more than the pre-printed form can hold.
  lines(4, 6);
  const auto refused = dir_ / "tax9.pdf";
  EXPECT_FALSE(print_tax_free(cx_, opening_traveller(cx_), false, refused));
  // The refusal comes before any output, so not even an empty file is left behind.
  EXPECT_FALSE(std::filesystem::exists(refused));
  EXPECT_NE(last_text().find("co najwyżej siedem pozycji"), std::string::npos);
  const auto blank = dir_ / "tax9b.pdf";
  // The same nine lines print when the flag is true, since the limit belongs to the pre-printed
  // form only.
  ASSERT_TRUE(print_tax_free(cx_, opening_traveller(cx_), true, blank));
  const std::string out = pdf_text(blank);
  EXPECT_NE(out.find("Towar 9"), std::string::npos) << out;
  EXPECT_NE(out.find("9."), std::string::npos) << out;
}

TEST_F(ExtraPrints, NothingPrintsWithoutTheSalesWindow) {
  lines(1);
  const auto pdf = dir_ / "none.pdf";
  // sales_window_open() is deliberately not called here: a line exists, so the missing window is
  // what makes the three calls return false.
  EXPECT_FALSE(print_tax_free(cx_, {}, true, pdf));
  EXPECT_FALSE(print_spec_cel(cx_, pdf));
  EXPECT_FALSE(print_fakt_wz(cx_, false, 'Z', pdf));
  EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(ExtraPrints, CustomsListGroupsByTariffAndCountry) {
  sales_window_open();
  goods(101, {{"waga", Value(1.5)}});
  goods(102, {{"waga", Value(2)}});
  // Both goods share one tariff code and country and so fall into one group. Goods 103 and 104 get
  // no DEW row and gather under the empty code.
  for (double ind : {101.0, 102.0}) {
    ASSERT_TRUE(s().append_blank("DEW"));
    s().replace(
        "DEW", {{"indeks", Value(ind, 0)}, {"taryfa", Value("8421230000")}, {"kraj", Value("DE")}});
  }
  ASSERT_TRUE(s().append_blank("CLA"));
  s().replace("CLA", {{"taryfa", Value("8421230000")}, {"opis", Value("Filtry oleju")}});
  line(101, 2, 10, {{"cenat", Value(2.5, 4)}});
  line(102, 3, 20, {{"cenat", Value(5, 4)}});
  line(103, 1, 7);  // no currency price row
  line(104, 4, 1);
  line(0, 0, 0, {{"nazwa", Value("tekst")}});
  ASSERT_TRUE(build_sp_c(cx_));
  EXPECT_EQ(column("SP_C", "taryfa"), (std::vector<std::string>{"", "8421230000"}));
  // Quantities add up within a group: 1 + 4 = 5 without a code and 2 + 3 = 5 with one.
  EXPECT_EQ(column("SP_C", "ilosc"), (std::vector<std::string>{"5.00", "5.00"}));
  // Unit weight times quantity: 2 x 1.5 + 3 x 2 = 9. Goods without a weight count as 0.
  EXPECT_EQ(column("SP_C", "waga"), (std::vector<std::string>{"0.00", "9.00"}));
  EXPECT_EQ(column("SP_C", "cenar"), (std::vector<std::string>{"11.00", "80.00"}));
  // The coded group uses the currency prices, 2 x 2.5 + 3 x 5 = 20. Lines without one fall back on
  // the sale price, so the first group repeats its 7 + 4 = 11 from cenar.
  EXPECT_EQ(column("SP_C", "cenat"), (std::vector<std::string>{"11.00", "20.00"}));
  EXPECT_EQ(column("SP_C", "opis"), (std::vector<std::string>{"", "Filtry oleju"}));
  const auto pdf = dir_ / "spec.pdf";
  ASSERT_TRUE(print_spec_cel(cx_, pdf));
  const std::string out = pdf_text(pdf);
  EXPECT_NE(out.find("SPECYFIKACJA CELNA"), std::string::npos) << out;
  EXPECT_NE(out.find("Filtry oleju"), std::string::npos) << out;
  EXPECT_NE(out.find("00012/24/QEL"), std::string::npos) << out;
}

TEST_F(ExtraPrints, GoodsIssueNoteShowsKitsThroughTheirComponents) {
  sales_window_open();
  // The heads with status K and D and the text line must all drop out, leaving the two E lines.
  // Their names run against the line order, so that the two sortings below give different results.
  line(200, 1, 50, {{"status", Value("K")}, {"nazwa", Value("Zestaw")}, {"subkonto", Value(1)}});
  line(201, 2, 10, {{"status", Value("E")}, {"nazwa", Value("Czesc B")}, {"subkonto", Value(2)}});
  line(202, 3, 10, {{"status", Value("E")}, {"nazwa", Value("Czesc A")}, {"subkonto", Value(3)}});
  line(0, 0, 0, {{"nazwa", Value("tekst")}, {"subkonto", Value(4)}});
  line(203, 1, 9, {{"status", Value("D")}, {"nazwa", Value("Zestaw D")}, {"subkonto", Value(5)}});
  // With 3 in the third place the note is sorted by name; with 0 it keeps the order of the lines.
  cx_.vars->set("std_param", Value("003"));
  ASSERT_TRUE(build_wz_note(cx_));
  EXPECT_EQ(column("DOK_DR", "nazwa"), (std::vector<std::string>{"Czesc A", "Czesc B"}));
  cx_.vars->set("std_param", Value("000"));
  ASSERT_TRUE(build_wz_note(cx_));
  EXPECT_EQ(column("DOK_DR", "nazwa"), (std::vector<std::string>{"Czesc B", "Czesc A"}));
  const auto pdf = dir_ / "wz.pdf";
  ASSERT_TRUE(print_fakt_wz(cx_, false, 'R', pdf));
  const std::string out = pdf_text(pdf);
  EXPECT_NE(out.find("Ceny SPRZEDAŻY"), std::string::npos) << out;
  // The value of the second component, 3 x 10.
  EXPECT_NE(out.find("30.00"), std::string::npos) << out;
  EXPECT_EQ(out.find("Zestaw"), std::string::npos) << out;
}

TEST_F(ExtraPrints, WindowFillsTheTravellerAndKeepsTheTownAndCopyPaper) {
  sales_window_open();
  ASSERT_TRUE(s().append_blank("KNTK"));
  s().replace("KNTK", {{"rodzaj", Value("O")}, {"kod", Value(7, 0)}, {"dw_num", Value("AB123")}});
  // Must be set before the window is built, because the copy paper box takes its state from this
  // variable.
  cx_.vars->set("glob_igla", Value(true));
  lines(8);
  {
    MSprDrkWindow w(cx_);
    w.open_modal();
    auto f = [&](const char* n) { return w.findChild<QLineEdit*>(n); };
    EXPECT_EQ(f("pole_nazwisko")->text().toStdString(), "Firma 7");
    EXPECT_EQ(f("pole_imie")->text().toStdString(), "Jan");
    EXPECT_EQ(f("pole_adres")->text().toStdString(), "00-950 Warszawa ul. Prosta 1");
    EXPECT_EQ(f("pole_kraj")->text().toStdString(), "UA");
    EXPECT_EQ(f("pole_pass")->text().toStdString(), "AB123");
    EXPECT_TRUE(w.findChild<QCheckBox*>("ch_czysta")->isChecked());
    EXPECT_TRUE(w.findChild<QCheckBox*>("ch_kop")->isChecked());
    EXPECT_FALSE(w.findChild<QCheckBox*>("ch_det")->isChecked());
    EXPECT_FALSE(w.findChild<QCheckBox*>("ch_sort")->isChecked());
    w.findChild<QCheckBox*>("ch_kop")->click();
    // The box writes the variable at once, without waiting for the window to close.
    EXPECT_FALSE(trade::var_flag(cx_, "glob_igla"));
    w.findChild<QRadioButton*>("opt_bez")->click();
    EXPECT_EQ(w.findChild<QLabel*>("lab_cen")->text().toStdString(), "BEZ CEN");
    // Eight lines on the pre-printed form: refused, the town already saved.
    f("pole_miejsc")->setText("Terespol");
    // The box starts checked, so this click switches to the pre-printed form and its seven-row
    // limit.
    w.findChild<QCheckBox*>("ch_czysta")->click();
    w.findChild<QPushButton*>("bt_drk_tax")->click();
    EXPECT_NE(last_text().find("co najwyżej siedem pozycji"), std::string::npos);
    w.findChild<QPushButton*>("bt_end")->click();
    EXPECT_FALSE(w.is_open());
  }
  EXPECT_EQ(tax_town(cx_), "Terespol");
  // A new window shows the town without being opened, so the value is read while the window is
  // being built.
  MSprDrkWindow again(cx_);
  EXPECT_EQ(again.findChild<QLineEdit*>("pole_miejsc")->text().toStdString(), "Terespol");
}

}  // namespace
}  // namespace qel::sales
