// Contractor table synchronisation: the merge rules (dated and undated
// tables, new codes, only the customer structure's fields), files that do
// not pass their check left under their names and named with nothing
// written, a file claimed by an import that died, the export copy and the
// run's modes with STP.MEM.
#include "trade/exchange/contractor_sync.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "testkit/temp_dir.h"
#include "trade/posting/stock_checks.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

// The tests place their times on one day, so the hour alone says which record is newer. It has to
// be a valid hour, since the result of from_parts is dereferenced at once.
DateTime at(int hour) {
  return *DateTime::from_parts(2024, 3, 1, hour, 0, 0);
}

// Tests reach columns by position: 0 is KOD, 1 NAZWA and 5 TIME_REJ. row() lists its values in the
// same order, so a column moved here has to move there too.
const store::Structure kPeer = {
    {"KOD", 'N', 6, 0},      {"NAZWA", 'C', 25, 0},   {"NAZWA_1", 'C', 50, 0}, {"NIP", 'C', 14, 0},
    {"DATA_REJ", 'D', 8, 0}, {"TIME_REJ", 'T', 8, 0}, {"OBCE", 'C', 10, 0}};

// Two tables meet here: the own ODB, filled by own(), and the peer's ODBIORCY.DBF, written by
// peer() into the import folder. syn_imp merges the second into the first, syn_exp copies out, and
// synchro runs either, both or neither. The outcome is read from name_of(), the folders and the
// dialogs.
class ContractorSync : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    fs::create_directories(dir_.path() / "wymiana");
    fs::create_directories(dir_.path() / "eksport");
    cx_.vars->set("stp_si_odb", Value("wymiana"));
    peer_ = dir_.path() / "wymiana" / "ODBIORCY.DBF";
  }
  void own(double kod, const char* nazwa, DateTime t) {
    ASSERT_TRUE(s().append_blank("ODB"));
    ASSERT_TRUE(s().replace(
        "ODB", {{"kod", Value(kod, 0)}, {"nazwa", Value(nazwa)}, {"time_rej", Value(t)}}));
  }
  // A customer row of the peer's table in kPeer's order.
  static std::vector<Value> row(double kod, const char* nazwa, DateTime t = at(11)) {
    return {Value(kod, 0),
            Value(nazwa),
            Value("Pełna nazwa"),
            Value("796-000-11-22"),
            Value(*Date::from_ymd(2024, 2, 3)),
            Value(t),
            Value("obce")};
  }
  void peer(const store::Structure& st, const std::vector<std::vector<Value>>& rows) {
    make_table("wymiana/ODBIORCY.DBF", st, rows);
  }
  std::string name_of(double kod) {
    // "(brak)" stands for a code that was not found, which keeps it apart from a record whose name
    // is empty. A hit leaves the table on that record, and the txt and val calls that follow in
    // the tests read from it.
    if (!seek_in(s(), "ODB", 1, Value(text::str(kod, 6)))) return "(brak)";
    return text::rtrim(txt(s(), "ODB", "nazwa"));
  }
  std::vector<std::string> files(const char* folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_.path() / folder))
      out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
  fs::path peer_;
};

TEST_F(ContractorSync, ADatedTableOverwritesOlderRecordsAndAddsNewCodes) {
  own(1, "Stary", at(10));  // older: taken over
  own(2, "Stary", at(12));  // newer: kept
  own(3, "", at(11));       // same time, no name: taken over
  own(4, "Stary", at(11));  // same time, named: kept
  peer(kPeer, {row(1, "Nowy"), row(2, "Nowy"), row(3, "Nowy"), row(4, "Nowy"), row(5, "Nowy")});
  const size_t shown = dialogs_->shown().size();
  syn_imp(cx_);
  EXPECT_EQ(name_of(1), "Nowy");
  EXPECT_EQ(val(s(), "ODB", "time_rej").datetime(), at(11));
  EXPECT_EQ(text::rtrim(txt(s(), "ODB", "nazwa_1")), "Pełna nazwa");
  EXPECT_EQ(name_of(2), "Stary");
  EXPECT_EQ(name_of(3), "Nowy");
  EXPECT_EQ(name_of(4), "Stary");
  EXPECT_EQ(name_of(5), "Nowy") << "a new code is added";
  EXPECT_EQ(text::rtrim(txt(s(), "ODB", "nip")), "796-000-11-22");
  EXPECT_EQ(val(s(), "ODB", "data_rej").date(), *Date::from_ymd(2024, 2, 3));
  EXPECT_EQ(files("wymiana"), std::vector<std::string>{"ODBIORCY._BF"}) << "read once, kept";
  EXPECT_EQ(dialogs_->shown().size(), shown);
}

TEST_F(ContractorSync, AnUndatedTableFillsOnlyNamelessRecords) {
  own(1, "Stary", at(10));
  own(3, "", at(10));
  store::Structure undated = kPeer;
  // Index 5 is TIME_REJ in kPeer and in row() alike, so structure and rows lose the same column.
  undated.erase(undated.begin() + 5);  // no TIME_REJ
  auto r = [](double kod) {
    std::vector<Value> v = row(kod, "Nowy");
    v.erase(v.begin() + 5);
    return v;
  };
  peer(undated, {r(1), r(3), r(6)});
  syn_imp(cx_);
  EXPECT_EQ(name_of(1), "Stary");
  EXPECT_EQ(name_of(3), "Nowy");
  EXPECT_EQ(val(s(), "ODB", "time_rej").datetime(), at(10)) << "no time came with it";
  EXPECT_EQ(name_of(6), "Nowy");
}

TEST_F(ContractorSync, AFileThatDoesNotPassStaysAndNothingOfItIsWritten) {
  auto patch = [&](const std::string& from, const std::string& to) {
    std::string b = testkit::read_file(peer_);
    const size_t at = b.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    b.replace(at, from.size(), to);
    testkit::write_file(peer_, b);
  };
  store::Structure wide = kPeer, numeric = kPeer;
  // At 40 characters the peer's column can hold the 26-character name, one more than the 25 of
  // kPeer, so the value reaches the import untruncated.
  wide[1].len = 40;
  numeric[1] = {"NAZWA", 'N', 10, 0};
  const std::string too_long(26, 'x');
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  // Several cases put a sound row 901 ahead of the bad one, so a merge that wrote rows as it read
  // them would leave that code behind.
  const Case cases[] = {
      {"a code that is no number",
       [&] {
         peer(kPeer, {row(901, "Dobry"), row(777, "Zly")});
         patch("   777", "  7x7");
       }},
      {"an impossible date",
       [&] {
         peer(kPeer, {row(901, "Dobry"), row(902, "Zly")});
         patch("20240203", "20240230");
       }},
      {"a name wider than the own field",
       [&] {
         make_table("wymiana/ODBIORCY.DBF", wide,
                    {row(901, "Dobry"), {Value(902, 0), Value(too_long)}});
       }},
      {"a code with a fraction",
       [&] {
         store::Structure st = kPeer;
         st[0] = {"KOD", 'N', 8, 1};
         make_table("wymiana/ODBIORCY.DBF", st, {row(901, "Dobry"), {Value(90.5, 1)}});
       }},
      {"a name kept as a number", [&] { make_table("wymiana/ODBIORCY.DBF", numeric, {}); }},
      {"a table cut short",
       [&] {
         peer(kPeer, {row(901, "Dobry"), row(902, "Zly")});
         std::string b = testkit::read_file(peer_);
         // A record takes a delete flag and seven fields, 1 + 6 + 25 + 50 + 14 + 8 + 8 + 10 = 122
         // bytes, so losing the last 40 leaves row 901 whole and breaks into the one after it.
         testkit::write_file(peer_, b.substr(0, b.size() - 40));
       }},
      {"no table at all", [&] { testkit::write_file(peer_, "to nie jest tabela\r\n"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    const std::string before = testkit::read_file(peer_);
    const size_t shown = dialogs_->shown().size();
    syn_imp(cx_);
    EXPECT_EQ(name_of(901), "(brak)") << "nothing written before the check";
    EXPECT_EQ(files("wymiana"), std::vector<std::string>{"ODBIORCY.DBF"});
    EXPECT_EQ(testkit::read_file(peer_), before);
    // Exactly one message per run. The path in it is the folder as written in stp_si_odb, a
    // backslash and the file name.
    ASSERT_EQ(dialogs_->shown().size(), shown + 1);
    EXPECT_EQ(dialogs_->shown().back().text,
              "Nie wczytano plików synchronizacji kontrahentów o błędnej treści: "
              "wymiana\\ODBIORCY.DBF");
    fs::remove(peer_);
  }
}

TEST_F(ContractorSync, AFileClaimedByAnImportThatDiedIsReadAgain) {
  peer(kPeer, {row(7, "Nowy")});
  // A claimed name is a prefix, a number and the original name. The import has to recover the last
  // part, since the file ends up as ODBIORCY._BF.
  fs::rename(peer_, dir_.path() / "wymiana" / ".qel_claim_99999_ODBIORCY.DBF");
  syn_imp(cx_);
  EXPECT_EQ(name_of(7), "Nowy");
  EXPECT_EQ(files("wymiana"), std::vector<std::string>{"ODBIORCY._BF"});
}

TEST_F(ContractorSync, ATableLeftUnderTheAliasRobsDoesNotStopTheImport) {
  make_table("inna.dbf", {{"X", 'C', 1, 0}});
  store::UseOptions o;
  o.alias = "ROBS";
  // The merge reads the table open as ROBS, so an unrelated one left under that alias in area 50
  // would be merged in its place or block the import.
  o.area = 50;
  ASSERT_TRUE(s().use(dir_.path() / "inna.dbf", o));
  peer(kPeer, {row(8, "Nowy")});
  syn_imp(cx_);
  EXPECT_EQ(name_of(8), "Nowy");
  EXPECT_EQ(s().area(99), nullptr) << "area 99 closed afterwards";
}

TEST_F(ContractorSync, ExportReplacesTheEarlierCopyWithTheLiveRecords) {
  cx_.vars->set("stp_se_odb", Value("eksport"));
  cx_.vars->set("stp_se_dst", Value("nie_ma"));  // a folder that does not exist: skipped
  // The export has to keep this lower-case name. Without an earlier copy it writes ODBIORCY.DBF,
  // as the mode test expects, and on a case-sensitive file system that would be a second file.
  testkit::write_file(dir_.path() / "eksport" / "odbiorcy.dbf", "stara kopia");
  own(1, "Pierwszy", at(9));
  own(2, "Usuniety", at(9));
  // own() left the table on record 2, so that is the one deleted.
  ASSERT_TRUE(s().delete_record("ODB"));
  syn_exp(cx_);
  EXPECT_EQ(files("eksport"), std::vector<std::string>{"odbiorcy.dbf"});
  EXPECT_FALSE(fs::exists(dir_.path() / "nie_ma"));
  store::UseOptions o;
  o.alias = "KOPIA";
  o.area = -1;
  ASSERT_TRUE(s().use(dir_.path() / "eksport" / "odbiorcy.dbf", o));
  EXPECT_EQ(s().reccount("KOPIA"), 1u);
  EXPECT_EQ(text::rtrim(txt(s(), "KOPIA", "nazwa")), "Pierwszy");
  EXPECT_EQ(s().area("KOPIA")->table->fields().size(), s().area("ODB")->table->fields().size());
}

TEST_F(ContractorSync, TheModeDecidesThePassesAndTheRunIsSaved) {
  int further = 0;
  std::vector<std::string> first_args;
  // Both names get a procedure that counts into the same variable. It captures locals of this test
  // by reference, so nothing may call it once the test body has ended.
  for (const char* name : {"get_qel", "get_vud"})
    cx_.registry().add(name, [&](Context&, const Args& a) {
      // Arguments are kept from the first call after further was reset, so a case that makes calls
      // fills first_args anew.
      if (further++ == 0) first_args = {a.text(0), a.text(1), a.text(2)};
      return Value(true);
    });
  cx_.vars->set("stp_se_odb", Value("eksport"));
  cx_.vars->set("stp_1_qel", Value("c:\\qel2"));
  own(1, "Nasz", at(9));
  const fs::path exported = dir_.path() / "eksport" / "ODBIORCY.DBF";
  const fs::path mem = dir_.path() / "STP.MEM";
  // calls is the sum over get_qel and get_vud. Mode 3 makes them with status A but not with an
  // empty one, mode 1 makes them even with an empty one, and modes 0 and 2 make none under A.
  struct Case {
    int mode;
    const char* status;
    bool exports, imports;
    int calls;
  };
  const Case cases[] = {
      {0, "A", false, false, 0}, {2, "A", true, false, 0}, {3, "", false, true, 0},
      {3, "A", false, true, 8},  {1, "", true, true, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    cx_.vars->set("stp_syn", Value(c.mode));
    cx_.vars->set("has_status", Value(c.status));
    // Leftovers of the case before would answer the exists() checks below, so the exported table,
    // STP.MEM and the file already read are cleared first.
    fs::remove(exported);
    fs::remove(mem);
    fs::remove(dir_.path() / "wymiana" / "ODBIORCY._BF");
    peer(kPeer, {row(50, "Obcy")});
    further = 0;
    // The hour depends on the mode, mode 3 giving 16:00, so the saved time can be told from that
    // of another mode.
    clock_->set(at(13 + c.mode));
    const size_t shown = dialogs_->shown().size();
    synchro(cx_);
    EXPECT_EQ(fs::exists(exported), c.exports);
    EXPECT_EQ(!fs::exists(peer_), c.imports);
    EXPECT_EQ(further, c.calls);
    if (c.mode == 0) {
      EXPECT_FALSE(fs::exists(mem));
      EXPECT_EQ(dialogs_->shown().size(), shown);
      continue;
    }
    ASSERT_GT(dialogs_->shown().size(), shown);
    // The count taken before the run is the index of the first dialog the run showed.
    const auto& notice = dialogs_->shown()[shown];
    EXPECT_EQ(notice.text, "C Z E K A J . . . trwa synchronizacja danych");
    EXPECT_FALSE(notice.notice.is_open());
    // A fresh store, so the values can come from nowhere but STP.MEM.
    vars::VarStore back;
    ASSERT_TRUE(back.restore(mem));
    EXPECT_EQ(back.get("stp_last_syn").datetime(), at(13 + c.mode));
    EXPECT_EQ(back.get("stp_syn").number(), c.mode);
    EXPECT_EQ(back.get("stp_se_odb").text(), "eksport");
    if (c.calls) {
      EXPECT_EQ(first_args, (std::vector<std::string>{"c:\\qel2", "", ""}));
    }
    fs::remove(peer_);
  }
}

TEST_F(ContractorSync, TheMergeIsReachedByNameAndRefusesWithoutATable) {
  const Procedure* p = cx_.registry().find("syn_imp2");
  ASSERT_NE(p, nullptr);
  std::vector<Value> args = {Value("ODB")};
  EXPECT_FALSE((*p)(cx_, args).logical()) << "no ROBS open";
  for (const char* name : {"synchro", "syn_exp", "syn_imp", "check_stan"})
    EXPECT_TRUE(cx_.registry().has(name)) << name;
  std::vector<Value> none;
  // Without arguments the result is 0 rather than an error.
  EXPECT_EQ((*cx_.registry().find("fun_brutto"))(cx_, none).number(), 0);
}

}  // namespace
}  // namespace qel::trade
