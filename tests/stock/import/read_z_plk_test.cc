// The purchase-list import window's model: the new name of an accepted
// source file, the file list by kind and format, the refusals, and the
// acceptance (catalogue matching with prefixes, new goods, the lines in DOK).
#include "stock/import/read_z_plk.h"

#include <algorithm>
#include <map>

#include "import_fixture.h"
#include "platform/core/registry.h"
#include "platform/store/session.h"
#include "platform/ui/window.h"
#include "platform/ui/window_registry.h"
#include "stock/import/imp_settings.h"
#include "stock/register_stock.h"
#include "testkit/temp_dir.h"

namespace qel::stock::testing {
namespace {

using trade::num;
using trade::txt;
using ui::Answer;

TEST(RenamedSource, LastCharacterOfTheExtensionCountsUpOrTheStemGetsOld) {
  const std::pair<const char*, const char*> cases[] = {
      {"FAKT.TXT", "FAKT.TX1"}, {"a.kt0", "a.kt1"},    {"L.CSV", "L.CS1"},
      {"L.TX8", "L.TX9"},       {"L.TX9", "L.TX1"},    {"RIC240A", "RIC240A.old"},
      {"A.B.C", "A.1"},         {"dir/F.z", "dir/F.1"}};
  for (const auto& [from, to] : cases) EXPECT_EQ(renamed_source(from), to) << from;
}

class ReadZPlkTest : public ImportTest {
 protected:
  void SetUp() override {
    ImportTest::SetUp();
    if (HasFatalFailure()) return;
    import_settings();
  }
  std::unique_ptr<ReadZPlk> opened(const std::string& kind) {
    auto w = std::make_unique<ReadZPlk>(cx_);
    w->open(kind);
    return w;
  }
};

TEST_F(ReadZPlkTest, TheFileListFollowsKindFormatAndFolder) {
  write("FAKT.TXT", {p_line("1", "x")});
  write("INNY.DOK", {"x"});
  struct Case {
    const char* kind;
    const char* typ;
    const char* pth;  // nullptr: the folder
    const char* lab;
  } cases[] = {{"PZ.", "P", nullptr, "Ilość znalezionych plików - 1"},
               {"PZ.", "S", nullptr, "błędne parametry!"},
               {"PZ.", "P", "", "brak ścieżki!"},
               {"MM+", "S", nullptr, "Ilość znalezionych plików - 1"},
               {"PW.", "P", nullptr, "błędne parametry!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + c.typ);
    auto w = opened(c.kind);
    w->pole_typ = c.typ;
    if (c.pth) w->pole_pth = c.pth;
    w->pole_ref();
    EXPECT_EQ(w->lab_err, c.lab);
  }
  auto w = opened("PZ.");
  w->set_typ("t");
  EXPECT_EQ(w->pole_typ, "T");
  EXPECT_EQ(w->pole_tpl, "*.TXT");
  EXPECT_TRUE(w->tpl_read_only);
  w->set_typ("A");
  w->pole_ref();
  EXPECT_EQ(w->lab_err, "Nie znaleziono odpowiednich plików...");
  EXPECT_EQ(opened("RW.")->pole_typ, "-");
}

// The stored folder "c:\import" is the folder drive c: stands for.
TEST_F(ReadZPlkTest, AFolderOnDriveCIsListedWhereTheDriveLies) {
  write("FAKT.TXT", {p_line("1", "x")});
  cx_.vars->declare("qel_drive_c", Value(folder_.parent_path().string()));
  auto w = opened("PZ.");
  w->pole_typ = "P";
  w->pole_pth = "c:\\" + folder_.filename().string();
  w->pole_ref();
  EXPECT_EQ(w->lab_err, "Ilość znalezionych plików - 1");
  EXPECT_EQ(w->pole_plk, "FAKT.TXT");
}

TEST_F(ReadZPlkTest, RefusalsLeaveTheListAlone) {
  write("STD.DOK", {cols({{88, "1"}})});
  auto w = opened("PW.");
  w->pole_tpl = "*.DOK";
  w->pole_ref();
  ASSERT_EQ(w->pole_plk, "STD.DOK");
  w->bt_read();
  EXPECT_EQ(dialogs_->last().text, "Ten plik mi się nie podoba...");
  EXPECT_EQ(dialogs_->last().timeout_ms, 3000);
  EXPECT_EQ(w->pole_status, "PLIKI");
  write("BEZ NR.TXT", {p_line("1", "x")});
  auto pz = opened("PZ.");
  pz->pole_pok("BEZ NR.TXT");
  pz->bt_read();
  EXPECT_EQ(dialogs_->last().text, "Nazwa pliku nie może zawierać spacji...");
  write("ZLY.TXT", {"2 nic", "3 nic"});
  pz->pole_pok("ZLY.TXT");
  pz->bt_read();
  EXPECT_EQ(dialogs_->last().text, "Ten plik mi się nie podoba...");
  EXPECT_EQ(impt_rows(), 0u);
  // Nothing chosen, or a name that is no longer a file: told, never thrown.
  const size_t shown = dialogs_->shown().size();
  pz->pole_plk.clear();
  pz->bt_read();
  EXPECT_EQ(dialogs_->shown().size(), shown);
  std::filesystem::create_directory(folder_ / "KATALOG.TXT");
  pz->pole_plk = "KATALOG.TXT";
  pz->bt_read();
  EXPECT_EQ(dialogs_->last().text.rfind("Nie mogę otworzyć pliku: ", 0), 0u);
  EXPECT_EQ(impt_rows(), 0u);
}

// Damaged list files (format T), each refused whole before a line is taken:
// no list line, the file where and as it was, the message naming it and
// its first bad line.
TEST_F(ReadZPlkTest, ADamagedFileIsRefusedWholeWithItsFirstBadLine) {
  const std::string good = "KOD1\tFiltr\t2\t10,50\tX\r\n";
  std::string cr_only = good + good;
  std::replace(cr_only.begin(), cr_only.end(), '\n', '\r');
  std::filesystem::create_directories(dir_.path() / "elsewhere");
  testkit::write_file(dir_.path() / "elsewhere" / "L.TXT", good);
  struct Case {
    const char* name;
    std::string bytes;  // empty: a link out of the folder
    const char* where;
  } cases[] = {
      {"cut short", good + "KOD2\tPas", "(wiersz 2: ostatni wiersz urwany"},
      {"a line of NULs", good + std::string(30, '\0') + "\r\n", "(wiersz 2: bajty zerowe"},
      {"CR-only line ends", cr_only, "(wiersz 1: znak CR bez LF"},
      {"wrong code page", good + "KOD2\t\x98\t1\t1\tX\r\n", "(wiersz 2: znaki spoza strony"},
      {"a huge line", good + "KOD2\t" + std::string(5000, 'x') + "\t1\t1\r\n",
       "(wiersz 2: wiersz dłuższy niż"},
      {"a number out of its field", good + "KOD2\tPasek\t999999999999\t1\tX\r\n",
       "(pozycja 2: liczba w polu ILOSC poza zakresem pola"},
      {"a link out of the folder", "", "(plik lub dowiązanie prowadzi poza folder importu"},
  };
  auto w = opened("PZ.");
  w->set_typ("T");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = folder_ / "L.TXT";
    if (c.bytes.empty())
      std::filesystem::create_symlink(dir_.path() / "elsewhere" / "L.TXT", file);
    else
      testkit::write_file(file, c.bytes);
    w->pole_ref();
    w->pole_pok("L.TXT");
    w->bt_read();
    EXPECT_NE(dialogs_->last().text.find("Plik L.TXT odrzucono w całości, nic z niego nie "
                                         "wczytano " +
                                         std::string(c.where)),
              std::string::npos)
        << dialogs_->last().text;
    EXPECT_EQ(impt_rows(), 0u);
    EXPECT_EQ(lines(), 0u);
    if (c.bytes.empty()) {
      EXPECT_TRUE(std::filesystem::is_symlink(file));
    } else {
      EXPECT_EQ(testkit::read_file(file), c.bytes);
    }
    std::filesystem::remove(file);
  }
  testkit::write_file(folder_ / "L.TXT", good);  // the same line whole is taken
  w->pole_ref();
  w->pole_pok("L.TXT");
  w->bt_read();
  EXPECT_EQ(impt_rows(), 1u);
}

TEST_F(ReadZPlkTest, AcceptanceMatchesWithPrefixesCreatesGoodsAndRenamesTheFile) {
  goods(50, {{"kod_prod", Value("CH-123")}, {"nazwa", Value("Stara nazwa")}});
  card(50, {{"lokal", Value("A-7")}});
  write("FAKT.TXT", {p_line("123", "klocki"), p_line("555", "tarcza")});
  cx_.vars->set("imp_p1", Value("MB-"));
  cx_.vars->set("imp_p2", Value("CH-"));
  ASSERT_TRUE(save_imp(cx_, 1, false));
  start("PZ.");
  auto w = opened("PZ.");
  ASSERT_EQ(w->pole_plk, "FAKT.TXT");
  w->bt_read();
  ASSERT_EQ(w->pole_status, "ONE_PLIK");
  EXPECT_EQ(text::alltrim(w->pole_fr), "FV/77");
  EXPECT_TRUE(w->bt_akc_on);
  EXPECT_EQ(impt_rows(), 2u);
  w->bt_akc();
  EXPECT_TRUE(w->closed);
  EXPECT_EQ(dialogs_->last().text, "Plik został wczytany...");
  EXPECT_TRUE(std::filesystem::exists(folder_ / "FAKT.TX1"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "FAKT.TXT"));
  ASSERT_EQ(lines(), 2u);
  s().go_top("DOK");
  EXPECT_EQ(num(s(), "DOK", "indeks"), 50);
  EXPECT_EQ(text::alltrim(txt(s(), "DOK", "kod_prod")), "CH-123");
  EXPECT_EQ(text::alltrim(txt(s(), "DOK", "lokal")), "A-7");
  EXPECT_EQ(num(s(), "DOK", "cenar"), 6.17);
  ASSERT_TRUE(trade::seek_index(s(), "CN", 50));
  EXPECT_EQ(text::alltrim(txt(s(), "CN", "nazwa")), "Stara nazwa");  // found by prefix: kept
  s().skip(1, "DOK");
  const double fresh = num(s(), "DOK", "indeks");
  EXPECT_NE(fresh, 0);
  EXPECT_EQ(text::alltrim(txt(s(), "DOK", "lokal")), "-?-");
  ASSERT_TRUE(trade::seek_index(s(), "CN", fresh));
  EXPECT_EQ(text::alltrim(txt(s(), "CN", "nazwa")), "TARCZA");
  EXPECT_EQ(text::alltrim(txt(s(), "CN", "producent")), "PEUGEOT");
  EXPECT_EQ(text::alltrim(txt(s(), "CN", "user_rej")), "JAN");
}

// A list longer than the slices the acceptance works in: every line reaches
// the document in the list's order with its goods, and no file lock taken
// for it is left behind.
// A line of unknown goods in the second slice gets its new card (made with
// the slice let go) and the lines after it still find theirs.
TEST_F(ReadZPlkTest, AListLongerThanASliceIsAcceptedWholeAndLeavesNoLock) {
  constexpr int kLines = 600, kUnknown = 300;
  std::vector<std::string> list;
  for (int i = 1; i <= kLines; ++i) {
    const std::string code = i == kUnknown ? "NOWY" : "L" + std::to_string(i);
    if (i != kUnknown) {
      goods(1000 + i, {{"kod_prod", Value(code)}, {"nazwa", Value("Stara")}});
      card(1000 + i, {{"lokal", Value("R" + std::to_string(i))}});
    }
    list.push_back(p_line(code, "nowa"));
  }
  write("DUGA.TXT", list);
  start("PZ.");
  auto w = opened("PZ.");
  w->pole_pok("DUGA.TXT");
  w->bt_read();
  ASSERT_EQ(impt_rows(), static_cast<size_t>(kLines));
  const char* const kTables[] = {"CN", "MG", "DOK"};
  std::vector<bool> held_before;
  for (const char* alias : kTables)
    held_before.push_back(s().area(alias)->table->holds_file_lock());
  w->bt_akc();
  ASSERT_EQ(lines(), static_cast<size_t>(kLines));
  int n = 0;
  double fresh = 0;
  for (s().go_top("DOK"); !s().eof("DOK"); s().skip(1, "DOK")) {
    ++n;
    SCOPED_TRACE(n);
    if (n == kUnknown) {
      fresh = num(s(), "DOK", "indeks");
      EXPECT_EQ(text::alltrim(txt(s(), "DOK", "lokal")), "-?-");
      continue;
    }
    EXPECT_EQ(num(s(), "DOK", "indeks"), 1000 + n);
    EXPECT_EQ(text::alltrim(txt(s(), "DOK", "lokal")), "R" + std::to_string(n));
  }
  EXPECT_EQ(n, kLines);
  EXPECT_EQ(s().reccount("CN"), static_cast<uint32_t>(kLines));
  ASSERT_NE(fresh, 0);
  ASSERT_TRUE(trade::seek_index(s(), "CN", fresh));
  EXPECT_EQ(text::alltrim(txt(s(), "CN", "kod_prod")), "NOWY");
  ASSERT_TRUE(trade::seek_index(s(), "CN", 1000 + kLines));
  EXPECT_EQ(text::alltrim(txt(s(), "CN", "nazwa")), "NOWA");  // found as it stands: rewritten
  for (size_t i = 0; i < std::size(kTables); ++i) {
    SCOPED_TRACE(kTables[i]);
    EXPECT_EQ(s().area(kTables[i])->table->holds_file_lock(), held_before[i]);
  }
}

TEST_F(ReadZPlkTest, TheNameParameterAndTheQuestionOverExistingLines) {
  struct Case {
    const char* param19;
    Answer drop;
    const char* name;
    size_t lines;
  } cases[] = {{"1", Answer::No, "Stara", 2}, {"0", Answer::Yes, "NOWA", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param19);
    cx_.vars->set("std_param", Value(std::string(18, '0') + c.param19 + "0"));
    write("F.TXT", {p_line("777", "nowa")});
    goods(60, {{"kod_prod", Value("777")}, {"nazwa", Value("Stara")}});
    start("PZ.");
    line(7, 1, 3.5);
    ASSERT_EQ(lines(), 1u);
    auto w = opened("PZ.");
    w->pole_pok("F.TXT");
    w->bt_read();
    dialogs_->answer(c.drop);
    w->bt_akc();
    EXPECT_EQ(lines(), c.lines);
    if (c.lines == 2) {
      s().go_top("DOK");
      EXPECT_EQ(num(s(), "DOK", "cenar"), 3.5);  // the earlier line untouched
    }
    ASSERT_TRUE(trade::seek_index(s(), "CN", 60));
    EXPECT_EQ(text::alltrim(txt(s(), "CN", "nazwa")), c.name);
    s().delete_record("CN");
    std::filesystem::remove(folder_ / "F.TX1");
  }
}

// Without a display the stock window's reading opens the import window and
// leaves it open; its buttons, run by name, finish the reading into the
// document and its header.
TEST_F(ReadZPlkTest, HeadlessTheWindowStaysOpenAndItsButtonsFinishTheReading) {
  register_import(cx_.registry());
  write("FAKT.TXT", {p_line("1", "x"), p_line("2", "y")});
  start("PZ.");
  bt_read(d());
  auto* w = qobject_cast<ui::Window*>(cx_.windows->current("read_z_plk"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->is_open());
  EXPECT_EQ(s().reccount("IMPN"), 1u);
  EXPECT_EQ(lines(), 0u);
  std::vector<Value> none;
  (*w->method("bt_akc"))(none);  // disabled until a file is read
  EXPECT_TRUE(w->is_open());
  (*w->method("bt_read"))(none);
  EXPECT_EQ(impt_rows(), 2u);
  (*w->method("bt_akc"))(none);
  EXPECT_FALSE(w->is_open());
  EXPECT_EQ(lines(), 2u);
  EXPECT_EQ(text::alltrim(d().text("pole_dok")), "FV/77");
  EXPECT_EQ(d().date("pole_datas"), *Date::from_ymd(2025, 3, 4));
  EXPECT_EQ(s().area_of("IMPMR"), 0);
  EXPECT_FALSE(d().c("bt_pz").enabled);  // the kind is fixed
  EXPECT_TRUE(std::filesystem::exists(folder_ / "FAKT.TX1"));
  cx_.windows->close_all();
}

// A hostile file in every format the kinds read: empty, garbage bytes, a
// good line and one cut short, a line far too long. Each ends in a message
// to the clerk; no list line and no document line are left behind, and the
// file stays as it was.
TEST_F(ReadZPlkTest, AHostileFileInAnyFormatEndsInAMessageAndLeavesNothing) {
  std::string garbage;
  for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  const std::pair<const char*, std::string> files[] = {
      {"empty", ""},
      {"garbage", garbage},
      {"cut short", p_line("1", "x") + "\r\n" + p_line("1", "y").substr(0, 100)},
      {"a line too long", std::string(200000, '1') + "\r\n"},
  };
  // What the clerk is told: the file's first damage, or that the table or
  // workbook of a binary format cannot be opened (the reader's own texts).
  const std::map<std::string, std::string> refusals = {
      {"empty", "(plik jest pusty)"},
      {"garbage", "odrzucono w całości"},
      {"cut short", "(wiersz 2: ostatni wiersz urwany"},
      {"a line too long", "(wiersz 1: wiersz dłuższy niż"}};
  struct Format {
    const char* kind;
    const char* typ;
    const char* name;
    const char* unreadable = nullptr;  // a workbook's or table's refusal of bytes not its own
  } formats[] = {{"PZ.", "P", "L.TXT"},
                 {"PZ.", "C", "L.TXT"},
                 {"PZ.", "N", "L.TXT"},
                 {"PZ.", "G", "L.TXT"},
                 {"PZ.", "T", "L.TXT"},
                 {"PZ.", "Z", "L.CSV"},
                 {"PZ.", "M", "L.CSV"},
                 {"PZ.", "K", "L.kt0"},
                 {"PZ.", "F", "RIC240A"},
                 {"PZ.", "A", "L.XLS", "Plik XLS ma błędny format - nie można go wczytać..."},
                 {"PZ.", "B", "FVL.DBF", "Nie mogę otworzyć pliku: "},
                 {"PW.", "-", "L.PW"},
                 {"PW.", "R", "L.DOK"},
                 {"MM+", "S", "L.DOK"},
                 {"MM+", "M", "L.CSV"},
                 {"RW.", "T", "L.TXT"}};
  for (const Format& f : formats) {
    for (const auto& [what, bytes] : files) {
      SCOPED_TRACE(std::string(f.kind) + " " + f.typ + " " + what);
      const std::filesystem::path file = folder_ / f.name;
      testkit::write_file(file, bytes);
      auto w = opened(f.kind);
      w->set_typ(f.typ);
      if (std::string(f.typ) == "R" || std::string(f.typ) == "S") w->pole_tpl = "*.DOK";
      w->pole_ref();
      w->pole_pok(f.name);
      w->bt_read();
      EXPECT_EQ(w->pole_status, "PLIKI") << "taken as a list";
      EXPECT_FALSE(w->bt_akc_on);
      ASSERT_FALSE(dialogs_->shown().empty());
      const std::string told =
          f.unreadable && std::string(what) != "empty" ? f.unreadable : refusals.at(what);
      EXPECT_NE(dialogs_->last().text.find(told), std::string::npos) << dialogs_->last().text;
      EXPECT_EQ(impt_rows(), 0u);
      EXPECT_EQ(lines(), 0u);
      EXPECT_EQ(testkit::read_file(file), bytes);
      close_windows(cx_);
      std::filesystem::remove(file);
    }
  }
}

// A list file whose name holds Polish letters or control characters is
// listed under its name and read as any other.
TEST_F(ReadZPlkTest, AFileWithAnOddNameIsListedAndRead) {
  const std::string line = "KOD1\tFiltr\t2\t10,50\tX\r\n";
  const std::pair<std::string, std::string> names[] = {{"Łódź_dostawa.TXT", "ŁóDź_DOSTAWA.TXT"},
                                                       {"a\x01\x7f.TXT", "A\x01\x7f.TXT"}};
  for (const auto& [name, listed] : names) {
    SCOPED_TRACE(name);
    testkit::write_file(folder_ / name, line);
    auto w = opened("PZ.");
    w->set_typ("T");
    w->pole_ref();
    EXPECT_EQ(w->pole_plk, listed);
    w->bt_read();
    EXPECT_EQ(w->pole_status, "ONE_PLIK") << last_text();
    EXPECT_EQ(impt_rows(), 1u);
    w->bt_rez();
    close_windows(cx_);
    std::filesystem::remove(folder_ / name);
  }
}

}  // namespace
}  // namespace qel::stock::testing
