// The library's stocktaking printout rem_drk: its visibility rules, the
// stocktaking kind handed over in typ_rem, the barcode switch the layouts
// see, the item filter's patterns typed into its boxes (the reserve
// location's among them), and the printout read back from its PDF.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdio>
#include <memory>

#include <QSpinBox>
#include "legacy/register_legacy.h"
#include "legacy/stock_sheets_window.h"
#include "platform/ui/attach.h"
#include "platform/ui/option_group.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "platform/ui/ui_testkit.h"
#include "platform/ui/window_class.h"
#include "stock/stocktaking/rem_rob.h"
#include "trade/trade_fixture.h"

namespace qel::legacy {
namespace {

namespace uit = ui::testing;

// Tests the stocktaking printout by setting its boxes and then reading either the number of rows
// print() returns or the text of the PDF it wrote. The fixture stores two items that differ in
// name, product code and counting state, so one pattern or one setting can separate them. Every
// printout goes to its own file in the temporary directory. This helper returns an empty string
// when pdftotext cannot be started.
std::string pdf_text(const std::filesystem::path& pdf) {
  const std::string cmd = "pdftotext -layout " + pdf.string() + " -";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  char buf[512];
  std::string text;
  while (pipe && fgets(buf, sizeof buf, pipe.get())) text += buf;
  return text;
}

class StockSheets : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    register_legacy(cx_.registry());
    ui::attach_scripted(cx_);
    cx_.vars->set("qel_reports_dir", Value(std::string(QEL_SOURCE_DIR) + "/reports"));
    // The first item has 5 in stock and has not been counted; the second has 3 in stock and was
    // counted as 2.
    goods(1, {{"nazwa", Value("Śruba M6")}, {"kod_prod", Value("AB-100")}});
    card(1, {{"stan", Value(5.0, 3)}, {"remanent", Value(stock::kNotCounted, 3)}});
    goods(2, {{"nazwa", Value("Nakrętka M6")}, {"kod_prod", Value("CD-200")}});
    card(2, {{"stan", Value(3.0, 3)}, {"remanent", Value(2.0, 3)}});
  }
};

// Types one pattern at a time into a fresh form and counts the printed items. Letter case does not
// matter: "śruba" finds "Śruba M6" and "cd" finds CD-200.
TEST_F(StockSheets, ThePatternsTypedFilterTheItems) {
  // Gives the two cards different locations, normal and reserve, moving from the first row to the
  // second.
  s().go_top("MG");
  s().replace("MG", {{"lokal", Value("A1")}, {"lokal_rez", Value("R7")}});
  s().skip(1, "MG");
  s().replace("MG", {{"lokal", Value("B2")}, {"lokal_rez", Value("S1")}});
  // Twenty question marks match any value; the reserve location's box holds this pattern until
  // something is typed there.
  const std::string any(20, '?');
  struct Case {
    const char* box;
    std::string typed;
    int rows;
  } cases[] = {{"pn1", "", 2},
               {"pn1", "śruba", 1},
               {"pn2", "xyz", 0},
               {"po", "cd" + std::string(18, '?'), 1},
               {"pl", "A" + std::string(19, '?'), 1},
               {"pl_r", "S" + std::string(19, '?'), 1},
               {"pl_r", "R7" + std::string(18, '?'), 1},
               {"pl_r", "T" + std::string(19, '?'), 0}};
  int n = 0;
  for (const Case& c : cases) {
    StockSheetsForm f(cx_);
    uit::child<QCheckBox>(&f, "ch_bs")->setChecked(false);
    auto* box = uit::child<ui::TextBox>(&f, c.box);
    box->setFocus();
    // Selected first so that typing replaces the text already in the box instead of adding to it.
    box->selectAll();
    uit::type_text(box, QString::fromStdString(c.typed));
    f.pdf_file = dir_.path() / ("filter" + std::to_string(++n) + ".pdf");
    EXPECT_EQ(f.print(), c.rows) << c.box << " " << c.typed;
    // The model keeps the pattern in capitals. When another box was typed in, the reserve location
    // must still let everything through.
    EXPECT_EQ(f.model().pl_r, c.box == std::string("pl_r") ? text::upper(c.typed) : any);
  }
}

// One form is taken through its states in sequence, so each check depends on the clicks before it.
// The stock choice opc_stan needs "bez stanów" cleared and the barcode box ticked.
TEST_F(StockSheets, TheVisibilityRulesFollowThePrintKindAndTheBoxes) {
  StockSheetsForm f(cx_);
  uit::show_active(&f);
  struct {
    QCheckBox *ch_bs, *ch_bk, *ch_poms;
    ui::OptionGroup *opc_jako, *opc_stan;
  } u{uit::child<QCheckBox>(&f, "ch_bs"), uit::child<QCheckBox>(&f, "ch_bk"),
      uit::child<QCheckBox>(&f, "ch_poms"), uit::child<ui::OptionGroup>(&f, "opc_jako"),
      uit::child<ui::OptionGroup>(&f, "opc_stan")};
  EXPECT_FALSE(u.ch_bs->isVisible());
  EXPECT_FALSE(u.opc_stan->isVisible()) << "bez stanów ticked at the start";
  u.opc_jako->option(2)->setFocus();
  QTest::keyClick(u.opc_jako->option(2), Qt::Key_Space);
  ASSERT_EQ(u.opc_jako->value(), 2);
  // Choosing the second kind brings out both boxes already ticked.
  EXPECT_TRUE(u.ch_bs->isVisible() && u.ch_bs->isChecked());
  EXPECT_TRUE(u.ch_bk->isVisible() && u.ch_bk->isChecked());
  EXPECT_FALSE(u.ch_poms->isVisible()) << "bez stanów ticked hides it";
  u.ch_bs->setFocus();
  // Clearing this box is what brings out the stock choice and ch_poms.
  QTest::keyClick(u.ch_bs, Qt::Key_Space);
  EXPECT_TRUE(u.opc_stan->isVisible());
  EXPECT_TRUE(u.ch_poms->isVisible());
  u.ch_bk->setFocus();
  QTest::keyClick(u.ch_bk, Qt::Key_Space);
  EXPECT_FALSE(u.opc_stan->isVisible()) << "bez kod.kresk. cleared by the user";
  u.opc_jako->option(1)->setFocus();
  QTest::keyClick(u.opc_jako->option(1), Qt::Key_Space);
  EXPECT_FALSE(u.ch_bs->isVisible());
  // Going back to the first kind does not restore the opening state: this box is now cleared and
  // the barcode box is ticked again, so the stock choice stays visible.
  EXPECT_FALSE(u.ch_bs->isChecked());
  EXPECT_TRUE(u.ch_bk->isChecked());
  EXPECT_TRUE(u.opc_stan->isVisible());
}

// The first item was never counted. Kind 1 prints its stock, 5,000, as the counted quantity; kind
// 0 prints 0,000.
TEST_F(StockSheets, AnUncountedItemCountsAsItsStockOnlyForKindOne) {
  for (int kind : {0, 1}) {
    StockSheetsForm f(cx_);
    uit::child<QSpinBox>(&f, "typ_rem")->setValue(kind);
    uit::child<QCheckBox>(&f, "ch_bs")->setChecked(false);
    uit::child<ui::OptionGroup>(&f, "opc_stan")->set_value(3);  // ilość spisana
    f.pdf_file = dir_.path() / ("kind" + std::to_string(kind) + ".pdf");
    ASSERT_EQ(f.print(), 2);
    const std::string text = pdf_text(f.pdf_file);
    // The second item was counted as 2, so neither expected text can come from its counted
    // quantity.
    EXPECT_NE(text.find(kind == 1 ? "5,000" : "0,000"), std::string::npos) << text;
    // The barcode box was left as it was, so the layouts get the value that turns barcodes off or
    // on by this variable, here "BK".
    EXPECT_EQ(trade::var_text(cx_, "rem_bk"), "BK");
  }
  EXPECT_NE(ui::find_window_class(cx_.registry(), "biblioteka.rem_drk"), nullptr);
}

}  // namespace
}  // namespace qel::legacy
