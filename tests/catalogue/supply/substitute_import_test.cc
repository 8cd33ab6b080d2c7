// zam_imp: the import folder's list, the supersession file's records (the
// "B"/"Q" rule, the 500-character cut, types A, AE, AV, AEZ and action D, a
// re-import counting only the goods cards), the two-column spreadsheet
// (numeric codes, letter case, a file that is no workbook, a long sheet
// with its progress), and the window driven offscreen.
#include "catalogue/detail/substitute_import.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <fstream>

#include "catalogue/detail/substitute_import_window.h"
#include "catalogue/picker/picker_work_cursor.h"
#include "catalogue/supply/supply_fixture.h"
#include "platform/store/transfer/xl5_export.h"
#include "platform/ui/grid_view.h"

namespace qel::catalogue {
namespace {

namespace fs = std::filesystem;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Import files are written to a folder that the code under test sees as c:\import. The results are
// read back from the ZAMIEN register, the goods cards in CN, the work tables and the scripted
// dialogs.
class SubstituteImport : public testing::SupplyTest {
 protected:
  void SetUp() override {
    SupplyTest::SetUp();
    // Maps drive c: to the test's folder, so c:\import is folder_ and c:\inny its neighbour.
    cx_.vars->set("qel_drive_c", Value(dir_.path().string()));
    folder_ = dir_.path() / "import";
    fs::create_directories(folder_);
  }
  void write(const std::string& name, const std::string& body) {
    std::ofstream(folder_ / name, std::ios::binary) << body;
  }
  // One whole record on one line, ended by CRLF. The line matters: a record spread over two lines
  // gives no pair.
  static std::string set(const std::string& ptn, const std::string& ptnnew, const std::string& type,
                         const std::string& action = "") {
    return "<SET><PTN>" + ptn + "</PTN><PTNNEW>" + ptnnew + "</PTNNEW><PssInfoType>" + type +
           "</PssInfoType><ACTION>" + action + "</ACTION></SET>\r\n";
  }
  // A two-column sheet: codes as text, or as numbers when `numeric`.
  void sheet(const std::string& name, const Pairs& rows, bool numeric = false) {
    // The field names become the sheet's header row, which the import reads as a pair like the
    // others. The type of the second field decides whether its cells are text or numbers.
    const store::Structure st =
        structure_of({"kod_prod,C,20", numeric ? "kod_prod_z,N,10,0" : "kod_prod_z,C,20"});
    size_t at = 0;
    // Gives one row per call and returns false when the rows run out. The position is kept outside
    // the lambda, which holds it by reference.
    transfer::RowSource src = [&](transfer::Row& r) {
      if (at >= rows.size()) return false;
      const auto& [a, b] = rows[at++];
      r = {Value(a), numeric ? Value(text::val(b), 0) : Value(b)};
      return true;
    };
    ASSERT_TRUE(transfer::copy_to_xl5(folder_ / name, st, src, cx_.errors()));
  }
  // Deleted records are left out, and the pairs are sorted so that a comparison does not depend on
  // the order in which they were added.
  Pairs register_pairs() {
    Pairs out;
    store::WorkArea* wa = s().area("ZAMIEN");
    s().scan(*wa, [&] {
      if (!s().deleted("ZAMIEN"))
        out.emplace_back(text::rtrim(trade::txt(s(), "ZAMIEN", "kod_prod")),
                         text::rtrim(trade::txt(s(), "ZAMIEN", "kod_prod_z")));
      return true;
    });
    std::sort(out.begin(), out.end());
    return out;
  }
  // The substitute stored on the goods card, which is written apart from the register pair and
  // counted apart.
  std::string replacement(double ind) {
    trade::seek_index(s(), "CN", ind);
    return text::rtrim(trade::txt(s(), "CN", "zamiennik"));
  }
  int run(const std::string& name) { return import_substitutes(cx_, "c:\\import", name); }

  fs::path folder_;
};

TEST_F(SubstituteImport, FolderListAndImportableNames) {
  // Each file holds a single byte, which is the size expected below; d.txt must not be listed.
  for (const char* f : {"b.xml", "A.XML", "e.xls", "c.XLS", "d.txt"}) write(f, "x");
  ASSERT_TRUE(list_import_folder(cx_, kImportFolder)) << "c:\\import through the drive mapping";
  std::vector<std::string> names;
  for (const Value& v : column(kImportFiles, "nazwa")) names.push_back(text::rtrim(v.text()));
  EXPECT_EQ(names, (std::vector<std::string>{"A.XML", "b.xml", "c.XLS", "e.xls"}));
  EXPECT_EQ(column(kImportFiles, "wielkosc")[0].number(), 1);
  EXPECT_FALSE(list_import_folder(cx_, "c:\\nie_ma"));
  for (auto [name, ok] : {std::pair{"zam.Xml", true},
                          {"ZAM.XLS", true},
                          {"zam.xlsx", false},
                          {"", false},
                          {"xml.txt", false}})
    EXPECT_EQ(importable(name), ok) << name;
  // Blanks go first, then a leading letter unless it is B or Q, and the rest is cut to 20
  // characters. So " A 12 34" gives 1234, a lone X gives nothing, and A with 24 digits keeps the
  // first 20 digits.
  for (auto [raw, code] : {std::pair{" A 12 34", "1234"},
                           {"B123", "B123"},
                           {"Q 9", "Q9"},
                           {"X", ""},
                           {"A123456789012345678901234", "12345678901234567890"}})
    EXPECT_EQ(supersession_code(raw), code) << raw;
}

TEST_F(SubstituteImport, SupersessionRecords) {
  // The cards carry the codes without the leading letter, as the import looks for them: A1000
  // finds card 1 and a3000 card 2.
  goods(1, {{"kod_prod", Value("1000")}});
  goods(2, {{"kod_prod", Value("3000")}});
  // Three couples stand in the register both ways beforehand: one for AE to reduce, one for action
  // D, and one that a record without a new code must leave alone.
  pair("5000", "6000");
  pair("6000", "5000");
  pair("7000", "8000");
  pair("8000", "7000");
  pair("9900", "9901");
  pair("9901", "9900");
  // The text before the blanks is 29 characters long, so with 490 blanks the new code starts after
  // character 519. The cut at 500 loses it and no pair is made.
  const std::string long_line =
      "<SET><PTN>A4444</PTN><PTNNEW>" + std::string(490, ' ') + "A5555</PTNNEW></SET>\r\n";
  write("mb.xml", "<?xml version=\"1.0\"?>\r\n<ROOT>\r\n" +
                      set("A1000", "B2000", "AV") +     // card 1 gets B2000
                      set("a3000", "A 40 00", "AEZ") +  // card 2 gets 4000
                      set("X1111", "X2222", "A") +      // both ways, one counted
                      set("A5000", "A6000", "AE") +     // present: the reverse goes
                      set("A7000", "A8000", "", "D") +  // deleted: one way only
                      set("A1212", "A3434", "", "D") +  // absent: nothing
                      set("A9900", "", "A") +           // no new code: skipped
                      set("Q7", "A8", "ZZ") +           // another type: the pair alone
                      long_line + "<SET><PTN>A1</PTN>\r\n<PTNNEW>A2</PTNNEW></SET>\r\n");
  ASSERT_TRUE(list_import_folder(cx_, kImportFolder));
  // AV and AEZ: the pair and the card; A: one; AE over a present pair: none; D: one; ZZ: one.
  EXPECT_EQ(run("mb.xml"), 2 + 2 + 1 + 0 + 1 + 0 + 1);
  // AE on 5000 and 6000 leaves only 5000 to 6000. Action D on 7000 and 8000 removes that direction
  // and leaves 8000 to 7000. Type A alone adds both directions; AV, AEZ and ZZ add one.
  EXPECT_EQ(register_pairs(), (Pairs{{"1000", "B2000"},
                                     {"1111", "2222"},
                                     {"2222", "1111"},
                                     {"3000", "4000"},
                                     {"5000", "6000"},
                                     {"8000", "7000"},
                                     {"9900", "9901"},
                                     {"9901", "9900"},
                                     {"Q7", "8"}}));
  EXPECT_EQ(replacement(1), "B2000");
  EXPECT_EQ(replacement(2), "4000");
  // Seven of the eight records made by set() get a row. The deletion of an absent pair is among
  // them, although it counts 0 and changes nothing.
  EXPECT_EQ(count(kImportRows), 7u)
      << "no row for the cut line, the record without a new code or the one over two lines";
  const auto& last = dialogs->shown().back();
  EXPECT_EQ(last.text, "Plik zamienników został wczytany...");
  EXPECT_EQ(last.title, "Aktualizacji: 7");
  EXPECT_EQ(last.timeout_ms, 15000);

  // The four pairs are already in the register and add nothing to the count. The AV and AEZ
  // records write their cards again, one each, hence 2.
  write("again.xml", set("A1000", "B2000", "AV") + set("a3000", "A 40 00", "AEZ") +
                         set("X1111", "X2222", "A") + set("Q7", "A8", "ZZ"));
  EXPECT_EQ(run("again.xml"), 2) << "a re-import counts only the goods cards";
  EXPECT_EQ(register_pairs().size(), 9u);
}

TEST_F(SubstituteImport, SpreadsheetPairs) {
  pair("ab-1", "CD-2");
  sheet("lista.xls", {{"AB-1", "cd-2"}, {"Ef 3", "gh"}, {"EF 3", "GH"}});
  // Four rows are read: the header, AB-1 which matches the pair already there, Ef 3 which is new,
  // and EF 3 which repeats it. Header and Ef 3 make 2. The name is also given in another case than
  // the file's.
  EXPECT_EQ(run("LISTA.xls"), 2) << "the header row is a pair too; other case is no new pair";
  EXPECT_EQ(register_pairs(),
            (Pairs{{"Ef 3", "gh"}, {"ab-1", "CD-2"}, {"kod_prod", "kod_prod_z"}}));

  sheet("numbers.xls", {{"100", "12345"}}, true);
  // The header pair came in with lista.xls, so only 100 to 12345 counts.
  EXPECT_EQ(run("numbers.xls"), 1);
  EXPECT_NE(std::find(register_pairs().begin(), register_pairs().end(),
                      std::pair<std::string, std::string>{"100", "12345"}),
            register_pairs().end())
      << "a numeric cell becomes a code without a decimal part";

  write("zla.xls", "to nie jest arkusz");
  // Emptied so that the first dialog shown is the one of this run.
  dialogs->clear();
  EXPECT_EQ(run("zla.xls"), 0);
  EXPECT_EQ(dialogs->shown().front().text, "Plik XLS ma błędny format - nie można go wczytać...");

  Pairs many;
  for (int i = 0; i < 450; ++i) many.emplace_back("P" + std::to_string(i), "Z" + std::to_string(i));
  sheet("duzy.xls", many);
  std::vector<int> bar;
  // More rows than the other sheets have, so that the progress callback is called; it gets the
  // width of the bar, not a percentage done.
  EXPECT_EQ(import_substitutes(cx_, kImportFolder, "duzy.xls", [&](int p) { bar.push_back(p); }),
            450)
      << "its header row is a pair already there";
  ASSERT_FALSE(bar.empty());
  // Sorted when read backwards means that no width is greater than the one before it.
  EXPECT_TRUE(std::is_sorted(bar.rbegin(), bar.rend())) << "the bar shrinks";
  EXPECT_EQ(bar.back(), 1) << "at least one unit wide at the end";
}

TEST_F(SubstituteImport, WindowChangesFolderAndImports) {
  write("mb.xml", set("A1000", "A2000", "A"));
  write("notatka.txt", "x");
  fs::create_directories(dir_.path() / "inny");
  // The path is relative to the import folder and leads to c:\inny. The file may be empty, since
  // it is only listed and never imported here.
  write("../inny/inny.xls", "");
  SubstituteImportWindow w(cx_);
  EXPECT_EQ(w.field("pole_folder")->text(), "c:\\import");
  EXPECT_EQ(w.field("pole_plik")->text(), "mb.xml") << "the first file chosen";
  EXPECT_TRUE(w.button("bt_import")->isEnabled());
  w.open_modal();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

  // One button does both steps. The first click unlocks the field and changes the caption; the
  // next one tries the folder and locks the field again only if it can be listed.
  w.button("bt_folder")->click();
  EXPECT_FALSE(w.field("pole_folder")->isReadOnly());
  EXPECT_EQ(w.button("bt_folder")->text(), QString::fromUtf8("zapisz zmianę"));
  w.field("pole_folder")->setText("c:\\nie_ma");
  w.button("bt_folder")->click();
  EXPECT_EQ(dialogs->shown().back().title, "Wskaż jakiś lepszy...");
  EXPECT_FALSE(w.field("pole_folder")->isReadOnly()) << "still to be put right";
  w.field("pole_folder")->setText("c:\\inny");
  w.button("bt_folder")->click();
  EXPECT_TRUE(w.field("pole_folder")->isReadOnly());
  EXPECT_EQ(w.button("bt_folder")->text(), QString::fromUtf8("zmień folder"));
  EXPECT_EQ(w.field("pole_plik")->text(), "inny.xls");

  // Going back to c:\import lists it anew and chooses mb.xml again, so the import below needs no
  // choice of a file.
  w.button("bt_folder")->click();
  w.field("pole_folder")->setText("c:\\import");
  w.button("bt_folder")->click();
  w.button("bt_import")->click();
  // The type A record counts once, although it puts two pairs in the register.
  EXPECT_EQ(w.counter(), 1);
  EXPECT_FALSE(w.isVisible()) << "an import closes the window";
  EXPECT_EQ(register_pairs(), (Pairs{{"1000", "2000"}, {"2000", "1000"}}));
}

}  // namespace
}  // namespace qel::catalogue
