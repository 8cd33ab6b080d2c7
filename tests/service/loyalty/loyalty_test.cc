// The loyalty tiers in LOJ.MEM and the import of the programme's parts list
// into NIS_PAR, working in the car-service folder as the current folder.
#include "service/loyalty/loyalty_tiers.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "../receivables/fuller_siblings.h"
#include "data/open/siblings.h"
#include "platform/vars/var_store.h"
#include "service/loyalty/opc_loj_window.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"
#include "trade/documents/library.h"
#include "trade/trade_fixture.h"

namespace qel::service::testing {
namespace {

namespace fs = std::filesystem;
using trade::num;
using trade::txt;

// Runs the loyalty import, the saving of the form and the settings window against a fresh
// car-service database for each test. SetUp builds the database in vud, opens it and makes that
// folder the data folder, so LOJ.MEM is looked for there. The lists to import lie in a separate
// import folder, where import_file writes a real table. Tests then read the outcome from three
// places: the returned ImportResult, the NISP rows as list() prints them, and LOJ.MEM restored
// into a separate VarStore.
class LoyaltyTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    // A fatal failure in the base SetUp returns from that function alone, so it has to be tested
    // here before the steps that build on it.
    if (HasFatalFailure()) return;
    vud_ = dir_.path() / "vud";
    ASSERT_TRUE(make_fuller_car_service_database(vud_));
    ASSERT_TRUE(data::open_vud(cx_, "vud"));
    shell::settings::declare_group(cx_, shell::settings::groups::kLoj);
    // The rights test replaces this value with "SZ", and both saving and importing are then
    // refused.
    cx_.vars->set("has_status", Value("SZA"));
    cx_.set_data_dir(vud_);  // the window works in the car-service folder
    fs::create_directories(dir_.path() / "import");
  }
  void TearDown() override {
    testkit::close_open_windows();
    TradeTest::TearDown();
  }
  // QX_PAR.DBF of `parts` (part number, category) in the import folder.
  void import_file(const std::vector<std::pair<std::string, std::string>>& parts) {
    // A context and session of its own keep the QX alias and the import folder out of cx_, which
    // stays on the car-service folder.
    Context c;
    c.set_data_dir(dir_.path() / "import");
    store::Session s(c);
    ASSERT_TRUE(s.create(dir_.path() / "import" / "QX_PAR.DBF",
                         {{"PARTNR", 'C', 18}, {"SERVTYPE", 'C', 4}, {"OPIS", 'C', 20}}, "QX"));
    for (const auto& [p, k] : parts) {
      ASSERT_TRUE(s.append_blank("QX"));
      ASSERT_TRUE(s.replace("QX", {{"partnr", Value(p)}, {"servtype", Value(k)}}));
    }
    // The table is closed here so that the rows are written out and the import can open the file
    // itself.
    s.close_all();
  }
  // Gives one "part/category=index " entry for each NISP row, in scan order. An index of 0 means
  // that no goods card matched.
  std::string list() {
    std::string out;
    s().scan(*s().area("NISP"), [&] {
      out += text::rtrim(txt(s(), "NISP", "partnr")) + "/" +
             text::rtrim(txt(s(), "NISP", "servtype")) + "=" +
             trade::int_text(num(s(), "NISP", "indeks")) + " ";
      // Returning true lets the scan go on to the next row.
      return true;
    });
    return out;
  }
  fs::path vud_;
};

TEST_F(LoyaltyTest, APartNumberMatchesItsOwnProducerCodeOnly) {
  goods(11, {{"kod_prod", Value("ABC1")}});
  goods(12, {{"kod_prod", Value("ABC")}});
  goods(13, {{"kod_prod", Value("XYZ")}});
  // ABC1 has the lower index, so a match by prefix would give ABC the index 11 instead of 12.
  // "abc" stays unmatched because case counts, and XYZ is matched although its category is empty,
  // which makes 3 matches in 5 records.
  import_file({{"ABC", "K1"}, {"ABC1", "K2"}, {"abc", "K3"}, {"QQQ", "K4"}, {"XYZ", ""}});
  std::vector<int> left;
  const ImportResult r =
      import_loyalty_list(cx_, dir_.path().string() + "/import", [&](int n) { left.push_back(n); });
  EXPECT_EQ(r.step, ImportResult::Step::Imported);
  EXPECT_EQ(r.records, 5);
  EXPECT_EQ(r.matched, 3);
  EXPECT_EQ(list(), "ABC/K1=12 ABC1/K2=11 abc/K3=0 QQQ/K4=0 XYZ/=13 ");
  // The callback runs once for each record and receives the number still to do, ending at 0.
  EXPECT_EQ(left, (std::vector<int>{4, 3, 2, 1, 0}));
  vars::VarStore file;
  // The import also stores the folder it was given, as loj_pth.
  ASSERT_TRUE(file.restore(vud_ / "LOJ.MEM"));
  EXPECT_EQ(file.find("loj_pth")->text(), dir_.path().string() + "/import");
}

TEST_F(LoyaltyTest, AFileThatCannotBeReadLeavesTheListAsItWas) {
  // This row must survive both failures below, so the old list may not be emptied before the new
  // file has been opened as a table.
  ASSERT_TRUE(s().append_blank("NISP"));
  ASSERT_TRUE(s().replace("NISP", {{"partnr", Value("STARY")}}));
  std::ofstream(dir_.path() / "import" / "QX_PAR.DBF", std::ios::binary) << "to nie jest tabela";
  const ImportResult r = import_loyalty_list(cx_, dir_.path().string() + "/import");
  EXPECT_EQ(r.step, ImportResult::Step::Unreadable);
  EXPECT_EQ(list(), "STARY/=0 ");
  // With the file gone the answer changes from Unreadable to NoFile, and a message is shown.
  fs::remove(dir_.path() / "import" / "QX_PAR.DBF");
  EXPECT_EQ(import_loyalty_list(cx_, dir_.path().string() + "/import").step,
            ImportResult::Step::NoFile);
  EXPECT_EQ(dialogs_->last().text, "Nie znalazłem pliku QX_PAR.dbf w podanej lokalizacji...");
  EXPECT_EQ(list(), "STARY/=0 ");
}

TEST_F(LoyaltyTest, SavingAndImportingNeedTheRights) {
  // The refusal comes before anything is written: no LOJ.MEM appears, and a readable file with one
  // part still gives 0 records.
  cx_.vars->set("has_status", Value("SZ"));
  EXPECT_FALSE(save_loyalty(cx_, LoyaltyForm{}));
  EXPECT_FALSE(fs::exists(vud_ / "LOJ.MEM"));
  import_file({{"ABC", "K1"}});
  EXPECT_EQ(import_loyalty_list(cx_, dir_.path().string() + "/import").records, 0);
  EXPECT_EQ(list(), "");
}

TEST_F(LoyaltyTest, TheWindowSavesWhatWasTyped) {
  OpcLojWindow w(cx_);
  w.show();
  auto* t3 = w.findChild<QLineEdit*>("loj_t3");
  ASSERT_NE(t3, nullptr);
  ASSERT_TRUE(testkit::type_into(t3, "5,5"));
  // Clicking this button leaves opt_lista checked, and loj_lista is accordingly saved as "T".
  w.findChild<QRadioButton*>("opt_przypadkowe")->click();
  EXPECT_TRUE(w.findChild<QRadioButton*>("opt_lista")->isChecked());
  QTest::mouseClick(w.findChild<QPushButton*>("bt_zapisz"), Qt::LeftButton);
  EXPECT_EQ(dialogs_->last().text, "Rabaty zostały zapamiętane...");
  vars::VarStore file;
  ASSERT_TRUE(file.restore(vud_ / "LOJ.MEM"));
  // The decimal comma typed as "5,5" is stored as the number 5.5.
  EXPECT_DOUBLE_EQ(file.find("loj_t3")->number(), 5.5);
  EXPECT_EQ(file.find("loj_lista")->text(), "T");
  // Counts the variables by name: 2 * 10 tier values, 3 texts, loj_lista and loj_pth make 25. A
  // missing one lowers the sum, while an additional one would go unnoticed.
  int count = 0;
  for (const char* p : {"loj_u", "loj_t"})
    for (int i = 1; i <= 10; ++i) count += file.find(p + std::to_string(i)) != nullptr;
  for (int i = 1; i <= 3; ++i) count += file.find("loj_tekst" + std::to_string(i)) != nullptr;
  count += file.find("loj_lista") != nullptr;
  count += file.find("loj_pth") != nullptr;
  EXPECT_EQ(count, 25);
  // The saved third tier reaches count_rbl at once, without reopening the database.
  EXPECT_DOUBLE_EQ(trade::count_rbl(cx_, "t", 3), 5.5);
}

}  // namespace
}  // namespace qel::service::testing
