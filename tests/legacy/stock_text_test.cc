// The library's stock printout rem_rob: RAPORT.TXT byte for byte against a
// golden file (warehouse columns, "Mag.xx", an item without stock left out,
// an exempt item at its cost, both value lines), the filters, and the pages.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <fstream>

#include "legacy/register_legacy.h"
#include "legacy/stock_text_print.h"
#include "legacy/stock_text_window.h"
#include "platform/store/session.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/ui_testkit.h"
#include "testkit/temp_dir.h"
#include "trade/trade_fixture.h"

namespace qel::legacy {
namespace {

namespace uit = ui::testing;

// The fixture creates both tables empty, goods in KAT and stock by warehouse in MAG; each test
// adds its rows with goods_row and stock_row, tied together by the same indeks. The printout then
// lands in RAPORT.TXT in the data folder, where raport() picks it up.
class StockText : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    // A fatal assertion in the base SetUp only returns from that function, so without this check
    // the lines below would go on with a context that may be half built.
    if (HasFatalFailure()) return;
    register_legacy(cx_.registry());
    dialogs_ = &ui::attach_scripted(cx_);
    for (const char* n : {"pri_prt", "pri_pag", "pd_tppl", "pri_prn"})
      cx_.vars->declare(n, Value(""));
    cx_.vars->set("pri_prt", Value("A"));
    cx_.vars->set("pd_tppl", Value("W"));
    cx_.vars->set("std_tp_drk", Value("LPT0"));  // the file RAPORT.TXT
    cx_.vars->set("line_adr1", Value("Firma Handlowa"));
    // With the clock fixed, a date or time put on the page is the same at every run, which a
    // byte-for-byte comparison needs.
    clock_->set(*DateTime::from_parts(2024, 5, 8, 14, 37, 5));
    store::Session& s = *cx_.session;
    ASSERT_TRUE(s.create(cx_.data_dir() / "KAT",
                         {{"INDEKS", 'N', 8, 0},
                          {"OZNACZENIE", 'C', 20, 0},
                          {"NAZWA", 'C', 40, 0},
                          {"DOSTAWCA", 'N', 6, 0},
                          {"DZIAL", 'N', 2, 0},
                          {"GRUPA", 'C', 2, 0},
                          {"VAT", 'N', 2, 0},
                          {"CENAS", 'N', 12, 2},
                          {"CENAB", 'N', 12, 2}},
                         "KAT"));
    // STR pads the number on the left to 8 places, so 2 sorts before 10 although the key is text.
    s.index_on(*s.area("KAT"), "kat1", "STR(indeks, 8)");
    s.index_on(*s.area("KAT"), "kat2", "UPPER(nazwa)");
    s.select(0);
    ASSERT_TRUE(s.create(cx_.data_dir() / "MAG",
                         {{"INDEKS", 'N', 8, 0},
                          {"MAGAZYN", 'C', 2, 0},
                          {"STAN", 'N', 11, 3},
                          {"STAN_DP", 'N', 11, 3},
                          {"STAN_WZ", 'N', 17, 4}},
                         "MAG"));
    s.index_on(*s.area("MAG"), "magazyn1", "STR(indeks, 8)");
  }
  void goods_row(double ind, const char* ozn, const char* name, const char* grupa, int vat,
                 double cenas, double cenab, int dostawca = 3) {
    store::Session& s = *cx_.session;
    ASSERT_TRUE(s.append_blank("KAT"));
    s.replace("KAT", {{"indeks", Value(ind, 0)},
                      {"oznaczenie", Value(ozn)},
                      {"nazwa", Value(name)},
                      {"dostawca", Value(dostawca)},
                      {"dzial", Value(1)},
                      {"grupa", Value(grupa)},
                      {"vat", Value(vat)},
                      {"cenas", Value(cenas, 2)},
                      {"cenab", Value(cenab, 2)}});
  }
  void stock_row(double ind, const char* mag, double stan, double dp, double wz) {
    store::Session& s = *cx_.session;
    ASSERT_TRUE(s.append_blank("MAG"));
    s.replace("MAG", {{"indeks", Value(ind, 0)},
                      {"magazyn", Value(mag)},
                      {"stan", Value(stan, 3)},
                      {"stan_dp", Value(dp, 3)},
                      {"stan_wz", Value(wz, 4)}});
  }
  // Binary mode keeps line ends and form feeds as written, so the golden comparison and the page
  // search see the file's real bytes. A missing file gives an empty text, not an error.
  std::string raport() {
    std::ifstream in(cx_.data_dir() / "RAPORT.TXT", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ui::ScriptedDialogs* dialogs_ = nullptr;
};

TEST_F(StockText, ThePrintoutMatchesItsGoldenFile) {
  // One item in three warehouses: stan adds up to 4 + 2 + 1 = 7 and stan_wz to 6 + 3 + 1.5 = 10.5.
  // It counts once in the result, not three times.
  goods_row(1, "AB-100", "Śruba M6", "A1", 23, 2.00, 2.46);
  stock_row(1, " 1", 4, 3, 6);
  stock_row(1, " 7", 2, 2, 3);
  stock_row(1, " 0", 1, 1, 1.5);
  goods_row(2, "CD-200", "Nakrętka bez stanu", "A2", 23, 1.00, 1.23);
  // Only stan is 0 here while stan_dp is 5, so it is stan that leaves the item out, and the count
  // below is 2, not 3.
  stock_row(2, " 2", 0, 5, 0);
  goods_row(3, "EF-300", "Usługa zwolniona", "B1", -1, 5.00, 5.00);
  stock_row(3, " 5", 3, 3, 10);
  StockTextFilter f;
  f.with_vat = true;
  ASSERT_EQ(print_stock_text(cx_, f), 2);
  const std::string golden =
      testkit::read_file(std::string(QEL_SOURCE_DIR) + "/tests/legacy/golden/rem_rob.txt");
  EXPECT_EQ(raport(), golden) << raport();
}

TEST_F(StockText, TheFiltersAndThePagesOf52And55Lines) {
  for (int i = 1; i <= 60; ++i) {
    // Odd numbers go to group A1, which makes 30 of the 60; numbers 41 to 60 get supplier 4, which
    // makes 20.
    goods_row(i, "X", "Towar", i % 2 ? "A1" : "B1", 23, 1, 1.23, i <= 40 ? 3 : 4);
    stock_row(i, " 1", 1, 1, 1);
  }
  StockTextFilter f;
  f.grupa = "A?";
  EXPECT_EQ(print_stock_text(cx_, f), 30);
  // The filter object is reused, so the group is opened again with two wildcards before the
  // supplier is tried alone; supplier 0 further down switches that filter off too.
  f.grupa = "??";
  f.dostawca = 4;
  EXPECT_EQ(print_stock_text(cx_, f), 20);
  f.dostawca = 0;
  ASSERT_EQ(print_stock_text(cx_, f), 60);
  const std::string text = raport();
  const size_t ff = text.find('\f');
  ASSERT_NE(ff, std::string::npos);
  // rfind looks backwards from the first form feed, so it sees the first page only: item 52 must
  // be there and item 53 must not.
  EXPECT_NE(text.rfind("  52.", ff), std::string::npos);
  EXPECT_EQ(text.rfind("  53.", ff), std::string::npos) << "53 on the second page";
}

TEST_F(StockText, StartAsksAndEachActivationResetsTheFilters) {
  StockTextForm f(cx_);
  uit::show_active(&f);
  auto* dzial = uit::child<ui::TextBox>(&f, "pole_r_dzial");
  dzial->setFocus();
  dzial->selectAll();
  uit::type_text(dzial, "7");
  // The answer is queued before start(), because the question is asked and answered inside that
  // call.
  dialogs_->answer(ui::Answer::No);
  EXPECT_EQ(f.start(), -1);
  EXPECT_EQ(dialogs_->last().text, "Chcesz wydrukować aktualne stany magazynowe?");
  EXPECT_EQ(dialogs_->last().title, "WYDRUK");
  EXPECT_TRUE(uit::child<QPushButton>(&f, "Command21")->isVisible());
  f.reset();
  EXPECT_EQ(dzial->value(), "0");
  EXPECT_EQ(uit::child<ui::TextBox>(&f, "pole_r_grupa")->value(), "??");
}

}  // namespace
}  // namespace qel::legacy
