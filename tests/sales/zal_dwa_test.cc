// An advance split in two: the parts' VAT in proportion, the PLN values of
// a foreign advance scaled per part, the confirmation kept disabled for a
// split that leaves nothing or a negative part, a record changed meanwhile
// left alone, and both parts offered by the registration dialog.
#include "sales/registration/zal_dwa.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "platform/core/registry.h"
#include "platform/ui/text_box.h"
#include "platform/ui/windowless.h"
#include "sales/registration/sale_advances.h"
#include "sales_fixture.h"
#include "testkit/qt/close_windows.h"

namespace qel::sales {
namespace {

// Checks the split of an advance at three levels: split_parts as plain arithmetic, the registered
// zal_dwa call writing to WPL, and ZalDwaWindow driven by keys and clicks. The first part keeps
// the advance's own record and the rest is appended at the end, so the tests find it at the record
// count. Windowless mode is set outside the fixture object, so TearDown has to put it back for the
// tests that follow.
class AdvanceSplit : public testing::SalesTest {
 protected:
  // Opened by name, the dialog does its work without a display.
  void SetUp() override {
    SalesTest::SetUp();
    ui::set_windowless(true);
  }
  void TearDown() override {
    ui::set_windowless(false);
    testkit::close_open_windows();
  }
  // The first part is given in the advance's own currency: 30 of an advance of 100 EUR, not of its
  // 430 PLN.
  void split(uint32_t rec, double first) {
    std::vector<Value> args = {Value(rec, 0), Value(first, 2)};
    (*cx_.registry().find("zal_dwa"))(cx_, args);
  }
  // Makes an open advance of customer 8 and returns its record number. The caller's fields go in
  // after the common ones, all into the record that append_blank has just made current.
  uint32_t advance(const trade::Fields& f) {
    trade::Fields all = {{"typ_kontr", Value("O")},   {"kontrahent", Value(8)},
                         {"status", Value("NEW")},    {"f_zal_nr", Value(5)},
                         {"f_zal_rk", Value(24)},     {"f_zal_op", Value("ABC")},
                         {"opis", Value("Zaliczka")}, {"data", Value(today(cx_))}};
    all.insert(all.end(), f.begin(), f.end());
    EXPECT_TRUE(s().append_blank("WPL"));
    EXPECT_TRUE(s().replace("WPL", all));
    return s().recno("WPL");
  }
  double wpl(uint32_t rec, const char* f) {
    s().go(rec, "WPL");
    return trade::num(s(), "WPL", f);
  }
};

TEST_F(AdvanceSplit, PartsShareTheVatAndConfirmOnlyWhenBothAreLeftPositive) {
  // a1 and v1 are the whole advance and its VAT, a2 and v2 the first part, a3 and v3 the rest. In
  // the first row 186.99 * 400 / 1000 = 74.796 rounds to 74.80 and leaves 112.19, so the parts add
  // up to 186.99 again.
  struct Case {
    double a1, v1, a2, v2, a3, v3;
    bool valid;
  } cases[] = {
      {1000.00, 186.99, 400.00, 74.80, 600.00, 112.19, true},
      {100.00, 18.70, 30.00, 5.61, 70.00, 13.09, true},
      {1000.00, 186.99, 0, 0, 1000.00, 186.99, false},
      {1000.00, 186.99, 1000.00, 186.99, 0, 0, false},
      {1000.00, 186.99, 1200.00, 224.39, -200.00, -37.40, false},
      {0, 0, 10.00, 0, -10.00, 0, false},  // an advance of 0 cannot be split
  };
  for (const Case& c : cases) {
    const SplitParts p = split_parts(c.a1, c.v1, c.a2);
    SCOPED_TRACE(c.a2);
    EXPECT_DOUBLE_EQ(p.first_vat, c.v2);
    EXPECT_DOUBLE_EQ(p.rest, c.a3);
    EXPECT_DOUBLE_EQ(p.rest_vat, c.v3);
    EXPECT_EQ(p.valid, c.valid);
  }
}

TEST_F(AdvanceSplit, SplitWritesBothPartsInTheirCurrencies) {
  // For 430.00 PLN worth 100.00 EUR, a first part of 30.00 EUR takes 430 * 30 / 100 = 129.00 PLN
  // and leaves 301.00. The PLN row starts with 0 in kwota_dew and f_zal_vad, and the split fills
  // both with the PLN figures.
  struct Case {
    const char* waluta;
    double kwota, kwota_dew, vat, vad;
    const char* vat_spec;
    double first;
    double first_kwota, first_dew, first_vat, first_vad;
    double rest_kwota, rest_dew, rest_vat, rest_vad;
  } cases[] = {
      {"PLN", 1000.00, 0, 186.99, 0, "", 400.00,  //
       400.00, 400.00, 74.80, 74.80, 600.00, 600.00, 112.19, 112.19},
      {"EUR", 430.00, 100.00, 80.41, 18.70, "", 30.00,  //
       129.00, 30.00, 24.12, 5.61, 301.00, 70.00, 56.29, 13.09},
      {"EUR", 430.00, 100.00, 0, 0, "Z", 30.00,  //
       129.00, 30.00, 0, 0, 301.00, 70.00, 0, 0},
      // No VAT in the currency, not zero-rated: the PLN VAT follows the amounts.
      {"EUR", 430.00, 100.00, 10.00, 0, "", 30.00,  //
       129.00, 30.00, 3.00, 0, 301.00, 70.00, 7.00, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.waluta) + " " + c.vat_spec);
    const uint32_t rec = advance({{"waluta", Value(c.waluta)},
                                  {"kwota", Value(c.kwota, 2)},
                                  {"kwota_dew", Value(c.kwota_dew, 2)},
                                  {"f_zal_vat", Value(c.vat, 2)},
                                  {"f_zal_vad", Value(c.vad, 2)},
                                  {"vat_spec", Value(c.vat_spec)},
                                  {"vat", Value(0)}});
    split(rec, c.first);
    const uint32_t rest = s().reccount("WPL");
    // Records of earlier rows stay in WPL, so the rest is expected right after rec, not at a fixed
    // number.
    ASSERT_EQ(rest, rec + 1);
    EXPECT_DOUBLE_EQ(wpl(rec, "kwota"), c.first_kwota);
    EXPECT_DOUBLE_EQ(wpl(rec, "kwota_dew"), c.first_dew);
    EXPECT_DOUBLE_EQ(wpl(rec, "f_zal_vat"), c.first_vat);
    EXPECT_DOUBLE_EQ(wpl(rec, "f_zal_vad"), c.first_vad);
    EXPECT_DOUBLE_EQ(wpl(rest, "kwota"), c.rest_kwota);
    EXPECT_DOUBLE_EQ(wpl(rest, "kwota_dew"), c.rest_dew);
    EXPECT_DOUBLE_EQ(wpl(rest, "f_zal_vat"), c.rest_vat);
    EXPECT_DOUBLE_EQ(wpl(rest, "f_zal_vad"), c.rest_vad);
    // No record is named here: the wpl() calls above left WPL on the rest, so this reads the
    // status of the rest.
    EXPECT_EQ(trade::txt(s(), "WPL", "status"), "NEW");
    EXPECT_EQ(wpl(rest, "f_zal_nr"), 5);
  }
}

TEST_F(AdvanceSplit, BothPartsAreUndecidedRowsOfTheDialogWithOneInvoiceNumber) {
  const uint32_t rec =
      advance({{"waluta", Value("PLN")}, {"kwota", Value(1000, 2)}, {"f_zal_vat", Value(186.99)}});
  split(rec, 400);
  run_zaliczki(cx_, {Value("FV"), Value(8), Value(2000, 2), Value("PLN")}, [&] {
    EXPECT_EQ(fnum(cx_, "pole_zk1"), 400);
    EXPECT_EQ(fnum(cx_, "pole_zk2"), 600);
    // -1 is the undecided state: the split itself chooses neither part for settling.
    EXPECT_EQ(fnum(cx_, "ch1"), -1);
    EXPECT_EQ(fnum(cx_, "ch2"), -1);
    EXPECT_EQ(ftxt(cx_, "pole_zf1"), ftxt(cx_, "pole_zf2"));
    // The number is padded to six characters, so 5 stands after five blanks, before the year 24
    // and ABC.
    EXPECT_EQ(ftxt(cx_, "pole_zf1"), "     5/24/ABC");
  });
}

TEST_F(AdvanceSplit, WindowConfirmsATypedCommaAndLeavesAChangedAdvanceAlone) {
  const uint32_t rec =
      advance({{"waluta", Value("PLN")}, {"kwota", Value(1000, 2)}, {"f_zal_vat", Value(186.99)}});
  {
    ZalDwaWindow w(cx_, rec);
    EXPECT_EQ(w.box("pole_kwota1")->value(), "1000.00");
    EXPECT_EQ(w.box("pole_wal3")->value(), "PLN");
    EXPECT_FALSE(w.button("bt_ok")->isEnabled());
    w.box("pole_kwota2")->clear();
    QTest::keyClicks(w.box("pole_kwota2"), "1000");
    EXPECT_FALSE(w.button("bt_ok")->isEnabled());  // the whole leaves nothing
    w.box("pole_kwota2")->clear();
    QTest::keyClicks(w.box("pole_kwota2"), "400,5");
    EXPECT_EQ(w.box("pole_kwota2")->value(), "400.5");
    // 186.99 * 400.5 / 1000 = 74.889 gives 74.89, and 1000 - 400.5 leaves 599.50.
    EXPECT_EQ(w.box("pole_vat2")->value(), "74.89");
    EXPECT_EQ(w.box("pole_kwota3")->value(), "599.50");
    ASSERT_TRUE(w.button("bt_ok")->isEnabled());
    // Settled at another station after the opening.
    s().go(rec, "WPL");
    // The window still holds the figures of its opening, so the confirmation has to look at the
    // record again; otherwise a settled advance would be split.
    s().replace("WPL", {{"status", Value("OLD")}});
    w.button("bt_ok")->click();
  }
  EXPECT_EQ(last_text(), "Zaliczka została zmieniona na innym stanowisku...");
  EXPECT_EQ(s().reccount("WPL"), rec);
  EXPECT_EQ(wpl(rec, "kwota"), 1000);
  // wpl() has just left WPL on rec, so this makes the same advance open again for the second
  // window.
  s().replace("WPL", {{"status", Value("NEW")}});
  {
    ZalDwaWindow w(cx_, rec);
    w.box("pole_kwota2")->clear();
    QTest::keyClicks(w.box("pole_kwota2"), "400,5");
    w.button("bt_ok")->click();
  }
  EXPECT_EQ(s().reccount("WPL"), rec + 1);
  EXPECT_EQ(wpl(rec, "kwota"), 400.5);
  EXPECT_EQ(wpl(rec + 1, "f_zal_vat"), 112.10);
}

}  // namespace
}  // namespace qel::sales
