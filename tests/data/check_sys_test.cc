// The maintenance options over real data folders.
#include <gtest/gtest.h>

#include "data/catalogue/catalogue.h"
#include "data/catalogue/database_lists.h"
#include "data/catalogue/tag_list.h"
#include "data/maintenance/check_sys.h"
#include "data/rebuild/rebuild.h"
#include "data_fixture.h"
#include "platform/store/cdx/cdx_file.h"
#include "platform/store/dbc.h"
#include "platform/text/codepage.h"

namespace qel::data {
namespace {

// Runs check_sys on a data folder and then reads the result back from disk: the container's table
// list, the table headers and records, and the index tags in order. Option 2 creates or converts
// tables and builds tags, option 1 rebuilds tags without touching structures, and options 3 to 5
// show when an option may run and which procedure it calls. An option carried out ends the
// program, which ends_ counts. A test that runs a further option after such an end must therefore
// first clear runtime(cx_).ended, by hand or through run_again.
class CheckSys : public testing::DataTest {
 protected:
  // Filled from inside a key function while check_sys is running. It starts empty, so a function
  // that was never called cannot pass for the expected tag name.
  std::string seen_;
  // With test_moto true no identifier is asked for, and options run at once. Tests about the
  // question itself set it back to false.
  CheckSys() { cx_.vars->declare("test_moto", Value(true)); }

  std::unique_ptr<store::Table> open(const std::string& name) {
    return store::Table::open(data_file(cx_, name), store::OpenMode::Shared, cx_.errors());
  }
  // A container that does not open gives an empty list, so a comparison with the expected names
  // fails instead of crashing.
  std::vector<std::string> catalogued(const std::string& dbc) {
    auto db = store::Database::open(data_file(cx_, dbc), cx_.errors());
    return db ? db->tables() : std::vector<std::string>{};
  }
  // The tags of a table's structural index in creation order ("" when none).
  std::vector<std::string> tags(const std::string& table) {
    std::vector<std::string> out;
    if (!data_file_exists(cx_, table + ".CDX")) return out;
    auto f = cdx::CdxFile::open(data_file(cx_, table + ".CDX"), cx_.errors());
    // An index that exists but cannot be opened must not look like a missing one, which gives an
    // empty list. This text equals no expected tag.
    if (!f) return {"(damaged)"};
    // Names are lowered because the expected list, made by listed_tags, is compared with them
    // letter by letter.
    for (const auto& t : f->tags()) out.push_back(text::lower(t.name));
    return out;
  }
  // The expected counterpart of tags(). Both keep their order, so comparing them checks the
  // sequence of the tags as well as their names.
  std::vector<std::string> listed_tags(const std::string& table) {
    std::vector<std::string> out;
    for (const Tag& t : tags_of(table)) out.push_back(t.name);
    return out;
  }
  // Appends one record by field names to a table of the data folder.
  void add(const std::string& table, const std::vector<std::pair<std::string, Value>>& values) {
    auto t = store::Table::open(data_file(cx_, table + ".DBF"), store::OpenMode::Exclusive,
                                cx_.errors());
    // A failed ASSERT leaves just this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(t && t->append_blank()) << table;
    for (const auto& [name, v] : values) {
      int i = t->field_index(name);
      ASSERT_GE(i, 0) << table << " " << name;
      ASSERT_TRUE(t->replace(i, v)) << table << " " << name;
    }
  }
  // Puts back what the previous run left behind. Were ends_ not cleared, a second successful
  // option would bring it to 2 and the check at the end would fail.
  void run_again(int option) {
    runtime(cx_).ended = false;
    ends_ = 0;
    dialogs_->clear();
    check_sys(cx_, option);
    ASSERT_EQ(ends_, 1);
  }
  // Drops repeats and keeps the first occurrence in place, needed because FAKTURA stands twice in
  // the main list while the container can hold it once.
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
  EXPECT_EQ(main.size(), 148u) << "149 entries, FAKTURA twice";
  auto in_main = catalogued("QEL.DBC");
  // Both sides are sorted, so the test asks which tables are catalogued and not in what order they
  // were added.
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
      // The catalogue gives a memo as 10 wide, but the stored width of its pointer depends on the
      // table format, so lengths are compared for the other types.
      if (want[i].type != 'M') {
        EXPECT_EQ(table->fields()[i].len, want[i].len) << t << " " << want[i].name;
      }
    }
    // A table that belongs to a container carries the path back to it in its header; an empty one
    // would mean a free table.
    EXPECT_FALSE(table->backlink().empty()) << t;
  }
  // Option 2 also puts a first warehouse into the new table. Its name exactly fills the 15
  // characters, so there are no trailing blanks to trim.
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

  // Restored into a store of its own, so the values can have come from nowhere but the file.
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
  // The dialogs are not cleared between the two calls: 0 is the refused question, 1 the accepted
  // one, and 2 the first message of the option itself.
  ASSERT_GE(dialogs_->shown().size(), 3u);
  EXPECT_EQ(dialogs_->shown()[2].text, "Wciśnij ENTER ...");
  EXPECT_EQ(dialogs_->last().title, "Gotowe...");
  EXPECT_EQ(ends_, 1);
  EXPECT_FALSE(data_file_exists(cx_, "QEL.DBC")) << "option 3 touches no data";
}

TEST_F(CheckSys, TheRegisteredAdministratorDialogDecides) {
  cx_.vars->set("test_moto", Value(false));
  int asked = 0;
  // The function returns true both times, so the decision must come from is_ok. The first call
  // leaves it empty and is refused, the second sets X and is granted. It must also arrive empty on
  // each call, or an earlier grant would still count.
  cx_.registry().add("has_og", [&](Context& cx, std::vector<Value>&) {
    EXPECT_EQ(cx.vars->get("is_ok").text(), "");
    cx.vars->set("is_ok", Value(++asked == 2 ? "X" : ""));
    return Value(true);
  });
  check_sys(cx_, 3);
  EXPECT_EQ(ends_, 0);
  check_sys(cx_, 3);
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(asked, 2);
}

TEST_F(CheckSys, OptionsFourAndFiveCallTheirProcedures) {
  std::vector<std::string> called;
  // Each function keeps its own copy of name, while called is shared by reference and records the
  // order.
  for (const char* name : {"def_mags", "imp_dat"})
    cx_.registry().add(name, [&called, name](Context&, std::vector<Value>&) {
      called.push_back(name);
      return Value(true);
    });
  check_sys(cx_, 4);
  // The flag is cleared but ends_ is not, so the two options add up to 2.
  runtime(cx_).ended = false;
  check_sys(cx_, 5);
  EXPECT_EQ(called, (std::vector<std::string>{"def_mags", "imp_dat"}));
  EXPECT_EQ(ends_, 2);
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

// Checks the tags in both folders, since the warehouse tables have their indexes under MAG_01.
TEST_F(CheckSys, OptionTwoBuildsEveryTagInItsSequence) {
  check_sys(cx_, 2);
  for (const std::string& t : unique(main_tables())) EXPECT_EQ(tags(t), listed_tags(t)) << t;
  for (const std::string& t : unique(warehouse_tables()))
    EXPECT_EQ(tags("MAG_01/" + t), listed_tags(t)) << t;
  // The members of the GRUPA family share one structure, yet the tag bears the name of its own
  // table.
  EXPECT_EQ(tags("GRUPA_4"), std::vector<std::string>{"grupa_4"});
  EXPECT_FALSE(data_file_exists(cx_, "ERROR_I.MEM"));
}

TEST_F(CheckSys, OptionTwoConvertsOlderTablesKeepingTheirRecords) {
  check_sys(cx_, 2);
  // An older STREFY without OPIS and a CLA with a narrower OPIS, with records.
  store::remove_table_files(data_file(cx_, "STREFY.DBF"));
  // This table takes the place of the files that option 2 made, and the next run must bring it up
  // to the catalogue's three fields.
  make_table("STREFY.DBF", {{"KOD", 'N', 3}, {"NAZWA", 'C', 40}},
             {{Value(5), Value("Zachód")}, {Value(2), Value("Wschód")}});
  store::remove_table_files(data_file(cx_, "CLA.DBF"));
  make_table("CLA.DBF", {{"TARYFA", 'C', 12}, {"OPIS", 'C', 10}, {"STAWKA", 'N', 5, 2}},
             {{Value("8708"), Value("Części"), Value(4.5)}});
  run_again(2);
  auto strefy = open("STREFY.DBF");
  ASSERT_TRUE(strefy);
  EXPECT_EQ(strefy->fields().size(), 3u);
  ASSERT_EQ(strefy->record_count(), 2u);
  ASSERT_TRUE(strefy->read(1));
  // Text comes back padded to the field's width, hence the trim. Record 1 still being the one with
  // KOD 5 shows that the physical order was kept, not sorted by key.
  EXPECT_EQ(text::rtrim(strefy->get(1).text()), "Zachód");
  auto cla = open("CLA.DBF");
  ASSERT_TRUE(cla && cla->read(1));
  EXPECT_EQ(cla->fields().size(), 6u);
  EXPECT_EQ(text::rtrim(cla->get(1).text()), "Części");
  // STAWKA was field 2 in the older table and is field 3 now, so the value must have been carried
  // over by field name and not by position.
  EXPECT_DOUBLE_EQ(cla->get(3).number(), 4.5);
  EXPECT_EQ(tags("STREFY"), listed_tags("STREFY"));
  EXPECT_EQ(tags("CLA"), listed_tags("CLA"));
  auto db = store::Database::open(data_file(cx_, "QEL.DBC"), cx_.errors());
  EXPECT_TRUE(db && db->has_table("STREFY") && db->has_table("CLA"));
}

TEST_F(CheckSys, OptionOneRebuildsTagsOnly) {
  check_sys(cx_, 2);
  store::remove_table_files(data_file(cx_, "STREFY.DBF"));
  make_table("STREFY.DBF", {{"KOD", 'N', 3}}, {{Value(5)}});
  auto db = store::Database::open(data_file(cx_, "QEL.DBC"), cx_.errors());
  ASSERT_TRUE(db);
  // The old entry is taken out and the new file added, so that the container and the one-field
  // table agree before option 1 starts.
  ASSERT_TRUE(db->remove_table("STREFY"));
  ASSERT_TRUE(db->add_table(data_file(cx_, "STREFY.DBF")));
  // Lets go of the container before option 1 works on it.
  db.reset();
  run_again(1);
  auto strefy = open("STREFY.DBF");
  ASSERT_TRUE(strefy);
  EXPECT_EQ(strefy->fields().size(), 1u) << "option 1 converts nothing";
  EXPECT_EQ(tags("STREFY"), listed_tags("STREFY"));
  EXPECT_EQ(tags("CENNIK"), listed_tags("CENNIK"));
  EXPECT_EQ(tags("MAG_01/OBROTY"), listed_tags("OBROTY"));
}

TEST_F(CheckSys, AMissingContainerMemoRebuildsTheContainerAndKeepsTheRecords) {
  check_sys(cx_, 2);
  add("KODY", {{"KOD", Value("ADM")}, {"IMIE", Value("Jan")}});
  // A container consists of several files, and losing its memo makes it incomplete even though
  // QEL.DBC is still there. The record added above shows that the tables outlive the rebuilding of
  // the container.
  std::filesystem::remove(data_file(cx_, "QEL.DCT"));
  run_again(2);
  EXPECT_TRUE(container_complete(cx_, "QEL"));
  auto kody = open("KODY.DBF");
  ASSERT_TRUE(kody);
  ASSERT_EQ(kody->record_count(), 1u);
  EXPECT_EQ(catalogued("QEL.DBC").size(), 148u);
}

TEST_F(CheckSys, AWarehouseOutsideTheListIsVerifiedButNotReindexed) {
  std::filesystem::create_directories(dir_ / "MAG_07");
  // The container starts empty, so the 37 tables found in it later were added by option 2.
  ASSERT_TRUE(store::Database::create(dir_ / "MAG_07" / "QEL_07.DBC", cx_.errors()));
  check_sys(cx_, 2);
  EXPECT_EQ(catalogued("MAG_07/QEL_07.DBC").size(), 37u);
  EXPECT_EQ(tags("MAG_07/MAGAZYN"), listed_tags("MAGAZYN"));
  // The index is removed in both warehouses, so the same run of option 1 shows the difference:
  // MAG_01 gets its tags back and MAG_07 stays without.
  std::filesystem::remove(data_file(cx_, "MAG_07/MAGAZYN.CDX"));
  std::filesystem::remove(data_file(cx_, "MAG_01/MAGAZYN.CDX"));
  run_again(1);
  EXPECT_EQ(tags("MAG_01/MAGAZYN"), listed_tags("MAGAZYN"));
  EXPECT_TRUE(tags("MAG_07/MAGAZYN").empty());
}

TEST_F(CheckSys, TheTagBeingBuiltIsNamedWhileItIsBuilt) {
  check_sys(cx_, 2);
  // A key function that is missing makes the build of ADRESY's second tag
  // fail: the fatal end finds ERROR_I.MEM naming that tag.
  cx_.registry().add("cnv_nip", [this](Context&, std::vector<Value>&) {
    vars::VarStore note;
    // Read while the build is waiting for this key, because after a successful run the file is
    // gone.
    note.restore(data_file(cx_, "ERROR_I.MEM"));
    seen_ = note.get("kli_tmp").text();
    return Value(1);  // a number where the key wants text
  });
  // Registered after the first run, the function meets an index that was already built; removing
  // it makes option 1 evaluate the keys again.
  std::filesystem::remove(data_file(cx_, "ADRESY.CDX"));
  runtime(cx_).ended = false;
  check_sys(cx_, 1);
  EXPECT_EQ(seen_, "adresy2");
}

}  // namespace
}  // namespace qel::data
