// The stocktaking printouts: which goods are printed under the filters, the
// quantities, the layouts to PDF and the spreadsheet copy.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>

#include "platform/device/printers.h"
#include "platform/ui/print_destination.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/windowless.h"
#include "shell/services/state.h"
#include "stock/stocktaking/rem_drk.h"
#include "stock/stocktaking/rem_rob.h"
#include "trade/trade_fixture.h"

namespace qel::stock::testing {
namespace {

// Builds a small stock whose goods differ in quantity, kind and code, then runs StockPrint over
// it. A test sets options on a StockPrint, calls drukuj() and checks its result: the number of
// goods taken, or -1 with a message when the choice is refused. printed() goes further and reads
// the PDF back through pdftotext, so that program must be installed. The label test puts a shell
// script in place of the label program and examines the files it was handed.
class RemDrkTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    ui::set_windowless(true);
    // Goods for each rule: a negative stock, one close to nothing, a plain positive one, a kit
    // (Z), a service (U) and goods without a card. The service is in no expected list, so none of
    // the filter settings tried may let it in.
    item(1, "ŚRUBA M6", "AB-100", -2, kNotCounted);
    item(2, "Nakrętka M6", "AB-200", 0.0005, 1);
    item(3, "Podkładka", "CD-300", 4, kNotCounted);
    item(4, "Zestaw kół", "AB-400", 1, 1, "Z");
    item(5, "Usługa", "US-1", 1, 1, "", "U");
    goods(6, {{"nazwa", Value("Bez karty")}, {"kod_prod", Value("EF-600")}});
    // The layouts lie in the source tree.
    cx_.vars->set("qel_reports_dir", Value(std::string(QEL_SOURCE_DIR) + "/reports"));
  }
  void item(double ind, const char* name, const char* code, double stan, double rem,
            const char* zestaw = "", const char* uzup = "") {
    goods(ind, {{"nazwa", Value(name)},
                {"kod_prod", Value(code)},
                {"zestaw", Value(zestaw)},
                {"uzup", Value(uzup)}});
    // stan_dp is the same 1 for all goods, so it cannot be what separates printed from unprinted.
    card(ind, {{"stan", Value(stan, 3)}, {"remanent", Value(rem, 3)}, {"stan_dp", Value(1.0, 3)}});
  }
  // The indexes the printout takes, by the spreadsheet copy's rows.
  std::vector<int> printed(StockPrint& p) {
    p.pdf_file = dir_.path() / "out.pdf";
    p.ch_ex = true;
    cx_.vars->set("has_folder", Value(dir_.path().string()));
    // A refusal gives a negative number and so an empty list, before any output file is looked
    // for.
    const int n = p.drukuj();
    std::vector<int> out;
    if (n < 0) return out;
    EXPECT_TRUE(std::filesystem::exists(p.last_xls));
    std::error_code ec;
    // Removed at once, so a copy left by one case cannot satisfy the check above in a later one.
    std::filesystem::remove(p.last_xls, ec);
    // Read back what the PDF shows in its first column.
    const std::string cmd = "pdftotext -layout " + p.pdf_file.string() + " -";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    char buf[512];
    std::string text;
    while (pipe && fgets(buf, sizeof buf, pipe.get())) text += buf;
    // An index counts when it stands alone: "\n3 " or " 3 " matches, "CD-300" does not. A lone
    // digit in another column would match too; the comparison with n below then shows one index
    // too many.
    for (int i = 1; i <= 6; ++i)
      if (text.find("\n" + std::to_string(i) + " ") != std::string::npos ||
          text.find(" " + std::to_string(i) + " ") != std::string::npos)
        out.push_back(i);
    EXPECT_EQ(static_cast<int>(out.size()), n) << text;
    return out;
  }
};

TEST_F(RemDrkTest, TheFiltersChooseTheGoods) {
  struct Case {
    const char* what;
    std::function<void(StockPrint&)> set;
    std::vector<int> rows;
  };
  const std::vector<Case> cases = {
      {"non-zero stock only: -2 printed, 0.0005 not", [](StockPrint&) {}, {1, 3}},
      {"all goods, cards or not", [](StockPrint& p) { p.opc_zkr = 2; }, {1, 2, 3, 6}},
      {"kits too", [](StockPrint& p) { p.opc_zest = 2; }, {1, 3, 4}},
      {"names in any case",
       [](StockPrint& p) {
         // Without this the stock of 0.0005 would keep item 2 out whatever its name. The filled
         // name fields are alternatives: item 1 meets the first, item 2 the third, and the one
         // between them is left alone.
         p.opc_zkr = 2;
         p.pn[0] = "ŚRUBA";
         p.pn[2] = "nakrętka";
       },
       {1, 2}},
      {"producer code pattern",
       [](StockPrint& p) {
         p.opc_zkr = 2;
         p.opc_zest = 2;
         // Each ? stands for any character. In AB-100 four of them cover "-100", and the 14 left
         // over must not shut the item out. Kit 4 also needs opc_zest = 2.
         p.po = "AB" + std::string(18, '?');
       },
       {1, 2, 4}},
      {"cleared again",
       [](StockPrint& p) {
         p.po = "AB" + std::string(18, '?');
         // Item 3 has the code CD-300, so it is printed only if the pattern is really dropped;
         // still in force, it would leave item 1 alone.
         p.pole_cls();
       },
       {1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new object for each case, so options set by one case do not reach the next.
    StockPrint p(cx_, 0, 1);
    c.set(p);
    EXPECT_EQ(printed(p), c.rows);
  }
}

TEST_F(RemDrkTest, TheQuantityPrintedFollowsTheChoices) {
  EXPECT_TRUE(StockPrint(cx_, 0, 1).pole_lok("x", "AB", "", ""));
  StockPrint sheets(cx_, 0, 2);
  // set_jako() also sets ch_bs, in both directions: 2 turns it on and 1 turns it off again.
  sheets.set_jako(2);
  EXPECT_TRUE(sheets.ch_bs);  // count sheets start without quantities
  sheets.set_jako(1);
  EXPECT_FALSE(sheets.ch_bs);
  StockPrint p(cx_, 0, 2);
  EXPECT_EQ(p.caption(), "Wydruk stanów remanentowych - magazyn: 01");
  // The location order without the location list is refused.
  p.opc_hr = 5;
  EXPECT_EQ(p.drukuj(), -1);
  EXPECT_EQ(dialogs_->last().text, "Spróbuj ponownie...");
  // Labels without the label program are refused.
  p.opc_hr = 1;
  p.opc_jako = 3;
  // This folder does not exist. With opc_hr back at 1, the lacking program is the reason left for
  // a refusal.
  cx_.vars->set("std_lab_pth", Value((dir_.path() / "none").string()));
  EXPECT_EQ(p.drukuj(), -1);
  EXPECT_THAT(dialogs_->last().text, ::testing::HasSubstr("KJ_LAB_PRINT"));
}

TEST_F(RemDrkTest, WithoutPrintersTheDialogsPdfTakesThePrintout) {
  shell::services::state(cx_).printers =
      std::make_shared<device::FixedPrinterList>(std::vector<device::PrinterInfo>{});
  const auto pdf = dir_.path() / "dialog.pdf";
  dialogs_->clear();
  dialogs_->reply(ui::pdf_destination(pdf));
  // pdf_file is not set here, so the path has to come from the queued reply.
  StockPrint p(cx_, 0, 1);
  EXPECT_GT(p.drukuj(), 0);
  EXPECT_EQ(dialogs_->misfits(), 0) << "the PDF was offered";
  EXPECT_TRUE(std::filesystem::exists(pdf));
}

TEST_F(RemDrkTest, LabelsAreOneFileAndOneRunOfTheLabelProgramPerItem) {
  // The stand-in program keeps each file it is given and its label type.
  const std::filesystem::path bin = dir_.path() / "lab", kept = dir_.path() / "kept";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(kept);
  {
    std::ofstream p(bin / "KJ_LAB_PRINT");
    // Copies are named by how many are already kept, 0.lab and then 1.lab, so a later run does not
    // overwrite an earlier one. $1 is the label type, $2 the file to print.
    p << "#!/bin/sh\nn=$(ls '" << kept.string() << "' | wc -l)\ncp \"$2\" '" << kept.string()
      << "'/$n.lab\necho \"$1\" >> '" << (dir_.path() / "runs.log").string() << "'\n";
  }
  // The stream was closed by the end of the block, so the script is whole on disk before it runs;
  // it also needs the execute permission.
  std::filesystem::permissions(bin / "KJ_LAB_PRINT", std::filesystem::perms::owner_all);
  cx_.vars->set("std_lab_pth", Value(bin.string()));
  cx_.vars->set("std_lab_etk", Value("3"));
  // An eight-digit index gets no label.
  item(10000001, "Długi indeks", "GH-800", 2, kNotCounted);
  StockPrint p(cx_, 0, 1);
  p.opc_jako = 3;
  // The result counts goods taken, not labels made: 3 here, with two label files.
  EXPECT_EQ(p.drukuj(), 3);  // rows 1, 3 and the long index
  std::vector<std::string> labels;
  for (const auto& e : std::filesystem::directory_iterator(kept)) {
    std::ifstream in(e.path(), std::ios::binary);
    labels.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ASSERT_EQ(labels.size(), 2u);
  int ab = 0, cd = 0;
  // A directory is listed in no fixed order, so labels are recognised by their codes and not by
  // position.
  for (const std::string& l : labels) {
    EXPECT_EQ(std::count(l.begin(), l.end(), '\n'), 1) << l;  // one item a file
    ab += l.find("AB-100") != std::string::npos;
    cd += l.find("CD-300") != std::string::npos;
    EXPECT_EQ(l.find("GH-800"), std::string::npos) << l;
  }
  EXPECT_EQ(ab, 1);
  EXPECT_EQ(cd, 1);
  std::ifstream log(dir_.path() / "runs.log");
  std::string runs((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  // One line for each run, holding the type from std_lab_etk; a single run for both labels would
  // log one line.
  EXPECT_EQ(runs, "3\n3\n");
  // The program's files are gone from the data folder once it ran.
  for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
    EXPECT_NE(e.path().extension(), ".lab") << e.path();
}

}  // namespace
}  // namespace qel::stock::testing
