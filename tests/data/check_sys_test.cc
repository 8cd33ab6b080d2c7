// The maintenance options over real data folders.
#include <gtest/gtest.h>

#include "data/catalogue/catalogue.h"
#include "data/catalogue/database_lists.h"
#include "data/maintenance/check_sys.h"
#include "data/rebuild/rebuild.h"
#include "data_fixture.h"
#include "platform/store/dbc.h"

namespace qel::data {
namespace {

class CheckSys : public testing::DataTest {
 protected:
  CheckSys() { cx_.vars->declare("test_moto", Value(true)); }

  std::unique_ptr<store::Table> open(const std::string& name) {
    return store::Table::open(data_file(cx_, name), store::OpenMode::Shared, cx_.errors());
  }
  std::vector<std::string> catalogued(const std::string& dbc) {
    auto db = store::Database::open(data_file(cx_, dbc), cx_.errors());
    return db ? db->tables() : std::vector<std::string>{};
  }
  static std::vector<std::string> unique(std::span<const std::string_view> list) {
    std::vector<std::string> out;
    for (auto t : list)
      if (std::find(out.begin(), out.end(), t) == out.end()) out.emplace_back(t);
    return out;
  }
};

TEST_F(CheckSys, OptionTwoBuildsTheDatabasesInAnEmptyFolder) {
  check_sys(cx_, 2);
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(dialogs_->last().text, "Operacja zakończona, uruchom program ponownie...");
  EXPECT_EQ(dialogs_->last().title, "Gotowe...");
  EXPECT_EQ(dialogs_->last().timeout_ms, 10000);

  auto main = unique(main_tables());
  EXPECT_EQ(main.size(), 140u) << "141 entries, FAKTURA twice";
  auto in_main = catalogued("QEL.DBC");
  std::sort(in_main.begin(), in_main.end());
  std::sort(main.begin(), main.end());
  EXPECT_EQ(in_main, main);
  for (const std::string& t : main) {
    auto table = open(t + ".DBF");
    ASSERT_TRUE(table) << t;
    store::Structure want = structure_of(t);
    ASSERT_EQ(table->fields().size(), want.size()) << t;
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(table->fields()[i].name, want[i].name) << t;
      EXPECT_EQ(table->fields()[i].type, want[i].type) << t << " " << want[i].name;
      if (want[i].type != 'M') {
        EXPECT_EQ(table->fields()[i].len, want[i].len) << t << " " << want[i].name;
      }
    }
    EXPECT_FALSE(table->backlink().empty()) << t;
  }
  auto mgs = open("MAGAZYNY.DBF");
  ASSERT_TRUE(mgs);
  ASSERT_EQ(mgs->record_count(), 1u);
  ASSERT_TRUE(mgs->read(1));
  EXPECT_EQ(mgs->get(0).number(), 1);
  EXPECT_EQ(mgs->get(1).text(), "Magazyn podstaw") << "NAZWA holds 15 characters";

  auto warehouse = unique(warehouse_tables());
  auto in_warehouse = catalogued("MAG_01/QEL_01.DBC");
  std::sort(in_warehouse.begin(), in_warehouse.end());
  auto sorted = warehouse;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(in_warehouse, sorted);
  EXPECT_EQ(warehouse.size(), 37u);
  for (const std::string& t : warehouse) EXPECT_TRUE(open("MAG_01/" + t + ".DBF")) << t;
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "MAG_01" / "DOKS"));
  EXPECT_FALSE(data_file_exists(cx_, "TMP_S.DBF"));
  EXPECT_FALSE(data_file_exists(cx_, "AKUKU.DBF"));

  vars::VarStore version;
  ASSERT_TRUE(version.restore(data_file(cx_, "VERSION.MEM")));
  EXPECT_EQ(version.get("ver_nr").text(), "v.2.72e");
  EXPECT_EQ(version.get("ver_dat").text(), "2023.03.14");
}

TEST_F(CheckSys, OptionsEndTheProgramOnlyWhenGranted) {
  cx_.vars->set("test_moto", Value(false));
  cx_.vars->declare("line_haslo", Value("ABCD"));
  dialogs_->reply("zzzz");
  check_sys(cx_, 3);
  EXPECT_EQ(ends_, 0) << "a refused identifier returns";
  EXPECT_EQ(dialogs_->last().kind, ui::Shown::Kind::Input);

  dialogs_->reply("abcd");
  check_sys(cx_, 3);
  ASSERT_GE(dialogs_->shown().size(), 3u);
  EXPECT_EQ(dialogs_->shown()[2].text, "Wciśnij ENTER ...");
  EXPECT_EQ(dialogs_->last().title, "Gotowe...");
  EXPECT_EQ(ends_, 1);
  EXPECT_FALSE(data_file_exists(cx_, "QEL.DBC")) << "option 3 touches no data";
}

TEST_F(CheckSys, OptionOneWithoutAContainerOnlyTells) {
  check_sys(cx_, 11);
  EXPECT_EQ(ends_, 0);
  EXPECT_EQ(dialogs_->last().text, "Skorzystaj z opcji 'weryfikacja struktur");
  EXPECT_EQ(dialogs_->last().title, "Ta opcja nie wystarczy");
}

TEST_F(CheckSys, OptionOneAfterOptionTwoEnds) {
  check_sys(cx_, 2);
  runtime(cx_).ended = false;
  ends_ = 0;
  dialogs_->clear();
  check_sys(cx_, 1);
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(dialogs_->last().title, "Gotowe...");
}

}  // namespace
}  // namespace qel::data
