/*
 * Checks how order files come in, from their bytes to the rows and cards they leave. The first
 * tests hand text straight to keb_reference, keb_file and mb_file, with no store behind them. The
 * fixtures then put files into an import folder and run OrderImport on them: the rows land in
 * IMPT, while contractors, goods, prices, contracts and kits go to tables of their own. The file
 * must be written before the import opens, and an answer scripted before the question comes. A
 * refused file keeps its name, while an accepted a.cso becomes a._so.
 */
#include "orders/order_file_readers.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "orders/order_headers.h"
#include "orders/order_import.h"
#include "orders/orders_fixture.h"
#include "orders/register_orders2.h"
#include "orders/zam_o_plk_window.h"
#include "platform/text/codepage.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/qt/close_windows.h"

namespace qel::orders::testing {
namespace {

namespace fs = std::filesystem;
using trade::Keb;
using ui::Answer;

// One KEB line: the given fields, the rest empty.
std::string keb(const std::vector<std::pair<Keb, std::string>>& fields) {
  // The kKebFields places exist from the start and are filled by position, so the fields may come
  // in any order. When one is given twice the later text wins, and line() relies on that.
  std::vector<std::string> v(trade::kKebFields);
  for (const auto& [f, t] : fields) v[static_cast<size_t>(f)] = t;
  std::string out;
  for (size_t i = 0; i < v.size(); ++i) out += (i ? "|" : "") + v[i];
  return out;
}

// An order line of contractor `ktr` for goods `ind`.
std::string line(double ktr, double ind, const std::string& qty = "1",
                 std::initializer_list<std::pair<Keb, std::string>> more = {}) {
  // The quotes around P-7 belong to the file's text and the reader has to drop them. Later tests
  // look for these values in the tables, such as 4.50, 5.00 and the rate 8.
  std::vector<std::pair<Keb, std::string>> f = {{Keb::nr_zam, "\"P-7\""},
                                                {Keb::data_zam, "20240301"},
                                                {Keb::kontrahent, trade::int_text(ktr)},
                                                {Keb::ktr_skrot, "Firma " + trade::int_text(ktr)},
                                                {Keb::indeks, trade::int_text(ind)},
                                                {Keb::kod_prod, "K" + trade::int_text(ind)},
                                                {Keb::nazwa, "Towar " + trade::int_text(ind)},
                                                {Keb::vat, "8"},
                                                {Keb::ilosc, qty},
                                                {Keb::cenar, "4.50"},
                                                {Keb::waluta_r, "EUR"},
                                                {Keb::cenas, "5.00"},
                                                {Keb::waluta_s, "EUR"},
                                                {Keb::kontr_kat, "UMOWA-1"}};
  // Added last so that they override the usual fields: an empty Keb::nazwa replaces the name
  // "Towar 600".
  f.insert(f.end(), more.begin(), more.end());
  return keb(f);
}

// The texts here are UTF-8 and the files are Win1250, so the lines are converted on the way. The
// last line gets its CR LF too; a case that needs a file without it has to put its bytes together
// by hand.
std::string crlf(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) out += text::from_utf8(l, text::CodePage::Win1250) + "\r\n";
  return out;
}

TEST(OrderFileReaders, TheReferenceTextOfAKebLine) {
  struct Case {
    const char* what;
    std::string line;
    std::string ref;
  } cases[] = {
      {"both dates",
       keb({{Keb::nr_zam, "\"ZAM/1\""},
            {Keb::anu, "AN"},
            {Keb::ant, "T1"},
            {Keb::data_zam, "20240301"},
            {Keb::data_real, "20240315"},
            {Keb::kontrahent, "5"}}),
       "ZAM/1" + std::string(25, ' ') + "|AN  |T1  |2024.03.01|2024.03.15"},
      {"no dates, the realisation date no date at all",
       keb({{Keb::nr_zam, "Łódź-9"}, {Keb::data_real, "wkrótce"}, {Keb::kontrahent, "5"}}),
       "Łódź-9" + std::string(24, ' ') + "|    |    |    .  .  |    .  .  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto r = trade::parse_keb_record(c.line);
    ASSERT_TRUE(r);
    EXPECT_EQ(keb_reference(*r), c.ref);
    // 30 places for the order number, twice 4, two dates of 10 and 4 bars make 62. Characters are
    // counted, not bytes: Łódź-9 has 6 characters but 9 bytes in UTF-8, and still gets 24 blanks.
    EXPECT_EQ(text::length(keb_reference(*r)), 62u);
  }
}

TEST(OrderFileReaders, ADamagedKebFileIsRefusedAtItsFirstBadLine) {
  const std::string good = line(5, 100);
  // A good line already has kKebFields values, so one more is too many. The text with the NUL is
  // given with its length, 5, because a plain literal would end at the NUL. The last case differs
  // from the first only by the missing final line end, and that alone is damage: a KEB line
  // without its end may have been cut.
  struct Case {
    const char* what;
    std::string bytes;
    size_t bad_line;  // 0: the file reads
  } cases[] = {
      {"two good lines", crlf({good, good}), 0},
      {"LF ends and a closing end-of-file byte", good + "\n" + good + "\n\x1A", 0},
      {"a quantity that is no number", crlf({good, line(5, 100, "dużo")}), 2},
      {"a quantity too wide", crlf({good, line(5, 100, "12345678901234")}), 2},
      {"a negative index", crlf({line(5, -3)}), 1},
      {"no contractor", crlf({good, line(0, 100)}), 2},
      {"ends before the selling currency", crlf({"A|B|C|20240301"}), 1},
      {"42 values", crlf({good + "|x"}), 1},
      {"a NUL byte", good + "\r\n" + std::string("1|\0|2", 5) + "\r\n", 2},
      {"a line far too long", crlf({std::string(5000, 'x')}), 1},
      {"the last line cut short", good + "\r\n" + good, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const KebFile f = keb_file(c.bytes);
    if (c.bad_line == 0) {
      EXPECT_FALSE(f.damage);
      // Both readable cases hold two lines, so the closing \x1A must not count as a third.
      EXPECT_EQ(f.records.size(), 2u);
      continue;
    }
    // An ASSERT, because the next check reads through damage.
    ASSERT_TRUE(f.damage);
    EXPECT_EQ(f.damage->line, c.bad_line);
    EXPECT_TRUE(f.records.empty()) << "nothing of a refused file";
  }
}

TEST(OrderFileReaders, TheLinesOfDealerFilesAndPartLists) {
  // A line as it should come out, with the code written without its padding; the comparison below
  // pads it to 20.
  struct Row {
    std::string flag, code, nazwa;
    double ilosc;
    std::string priorytet;
  };
  // The flag is put in front of a B or Q code but not of an A code: B and 123 give B123, Q and Q77
  // give QQ77, while A0001234 stays. T becomes priority 1, N becomes 0 and a missing field counts
  // as 1. In a part list the first character is the flag: AW123 456 gives A and W123 456, whereas
  // BXY keeps its B in the code.
  struct Case {
    const char* what;
    std::string bytes;
    bool part_list;
    std::vector<Row> rows;
  } cases[] = {
      {"as the M export writes it, the closing record skipped",
       crlf({"A|A0001234|     2.00|T", "B|123|     1.50|N", "Q|Q77|1.00|T",
             "@|Kowalski Jan        |1.00|T"}),
       false,
       {{"A", "A0001234", "", 2, "1"}, {"B", "B123", "", 1.5, "0"}, {"Q", "QQ77", "", 1, "1"}}},
      {"blanks around, a code cut to 20, no priority field",
       crlf({"  A| " + std::string(25, 'C') + " |3  "}),
       false,
       {{"A", std::string(20, 'C'), "", 3, "1"}}},
      {"a part list: the header line dropped",
       crlf({"Nagłówek|listy|części", "AW123 456|Filtr oleju|2|x|y", "BXY|Świeca|4"}),
       true,
       {{"A", "W123 456", "Filtr oleju", 2, "1"}, {"B", "BXY", "Świeca", 4, "1"}}},
      {"a line naming a part list turns the rest into one",
       crlf({"A|K1|1|N", "lista.XFR z katalogu", "AK2|Pasek|5"}),
       false,
       {{"A", "K1", "", 1, "0"}, {"A", "K2", "Pasek", 5, "1"}}},
      {"a quantity that is no number reads as 0",
       crlf({"A|K1|brak|T"}),
       false,
       {{"A", "K1", "", 0, "1"}}},
      {"a last line without its end",
       std::string("A|K1|1|T\r\nA|K2|2|T"),
       false,
       {{"A", "K1", "", 1, "1"}, {"A", "K2", "", 2, "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MbFile f = mb_file(c.bytes, c.part_list);
    ASSERT_FALSE(f.damage);
    // The loop indexes both lists by one counter, so their sizes have to agree first.
    ASSERT_EQ(f.lines.size(), c.rows.size());
    for (size_t i = 0; i < c.rows.size(); ++i) {
      EXPECT_EQ(f.lines[i].flag, c.rows[i].flag);
      EXPECT_EQ(f.lines[i].code, text::pad_right(c.rows[i].code, 20));
      EXPECT_EQ(f.lines[i].nazwa, c.rows[i].nazwa);
      EXPECT_EQ(f.lines[i].ilosc, c.rows[i].ilosc);
      EXPECT_EQ(f.lines[i].priorytet, c.rows[i].priorytet);
    }
  }
  EXPECT_EQ(mb_file(std::string(300, 'x') + "\r\n", false).raw.front().size(), 250u)
      << "kept up to 250 characters";
  // Unlike a KEB file, a dealer file may hold a quantity that is no number, but one too wide is
  // refused. In the last case the empty second line is no damage but is counted, so the bad line
  // is 3.
  struct Bad {
    const char* what;
    std::string bytes;
    size_t line;
  } bad[] = {{"a NUL byte", std::string("A|K1|1|T\r\nA|K\0|1\r\n", 20), 2},
             {"a line far too long", std::string(5000, 'x') + "\r\n", 1},
             {"a quantity too wide", "A|K1|1|T\r\n\r\nA|K2|123456789012345|T\r\n", 3}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    const MbFile f = mb_file(b.bytes, false);
    ASSERT_TRUE(f.damage);
    EXPECT_EQ(f.damage->line, b.line);
    EXPECT_TRUE(f.lines.empty());
  }
}

// Runs whole imports on files in a folder of its own. file() puts one there, read() takes it
// through the import, and impt(), impt_text() and count() look at what came of it.
class FileReadersTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    register_orders2(cx_.registry());
    folder_ = dir_.path() / "import";
    fs::create_directories(folder_);
    // The group is loaded before the folder is set and written after it; a later load would bring
    // the stored folder back.
    shell::settings::load_group(cx_, shell::settings::groups::kImpz);
    trade::set_var(cx_, "impz_pth", Value(folder_.string()));
    shell::settings::write_group(cx_, shell::settings::groups::kImpz);
    // Differs on purpose from the 8 in line(), so a test that finds 8 knows the rate came from the
    // file.
    trade::set_var(cx_, "glob_vat_a", Value(23));
    trade::set_var(cx_, "rob_rez", Value(false));
    create_import_cursors(cx_, true, true);
  }
  void TearDown() override {
    // Windows go first, since they still work on the context that the base fixture takes down.
    testkit::close_open_windows();
    OrdersTest::TearDown();
  }
  void file(const std::string& name, const std::string& bytes) {
    // Binary, so that line ends, NULs and Win1250 bytes reach the disk as given. An existing file
    // of that name is replaced.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  // Reads `name` for an order of kind tp and contractor ktr; the rows of IMPT.
  bool read(const std::string& name, const std::string& tp, double ktr, int pust = 0,
            bool fix = true) {
    // open() has to come before the search, as the file is looked up by name in the IMPN list.
    // accept() follows only a successful read, so after a false result nothing has been accepted.
    OrderImport m(cx_, tp, ktr, pust);
    m.open();
    m.set_fix_contractor(fix);
    uint32_t rec = 0;
    // The scan stops when the callback returns false, which happens as soon as rec is set. If no
    // row has the name, rec stays 0 and choose() is given 0.
    s().scan(*s().area(s().area_of("IMPN")), [&] {
      if (text::rtrim(trade::txt(s(), "IMPN", "nazwa")) == name) rec = s().recno("IMPN");
      return rec == 0;
    });
    m.choose(rec);
    const bool ok = m.read();
    if (ok) m.accept(false);
    return ok;
  }
  // The values come in the order of the scan, so comparing them with a vector checks the number
  // and order of the rows as well.
  std::vector<double> impt(const char* field) {
    std::vector<double> out;
    s().scan(*s().area(s().area_of("IMPT")), [&] {
      out.push_back(trade::num(s(), "IMPT", field));
      return true;
    });
    return out;
  }
  std::vector<std::string> impt_text(const char* field) {
    std::vector<std::string> out;
    s().scan(*s().area(s().area_of("IMPT")), [&] {
      out.push_back(text::rtrim(trade::txt(s(), "IMPT", field)));
      return true;
    });
    return out;
  }
  int count(
      const char* alias, const std::function<bool()>& which = [] { return true; }) {
    int n = 0;
    // which() is called while the pointer stands on the scanned row and reads its fields from
    // there. The comma expression adds to n first and then returns true, so the scan runs to the
    // end.
    s().scan(*s().area(s().area_of(alias)), [&] { return n += which() ? 1 : 0, true; });
    return n;
  }
  fs::path folder_;
};

// Two contractors in one file read for a customer order of the first: with
// "popraw kontrahenta jeśli błędny" unchecked only the first's rows, checked
// every row with its own contractor; both cards made either way.
TEST_F(FileReadersTest, AKebFileOfTwoContractorsWithAndWithoutTheContractorFix) {
  const std::string bytes =
      crlf({line(7001, 100, "2"), line(7001, 101, "3"), line(7002, 102, "4")});
  // Without the fix the line of 7002 is left out, which leaves the quantities 2 and 3. With it all
  // three come in, and the third keeps 7002.
  struct Case {
    bool fix;
    std::vector<double> kontrahent, ilosc;
  } cases[] = {{false, {7001, 7001}, {2, 3}}, {true, {7001, 7001, 7002}, {2, 3, 4}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fix);
    // Written again in each pass, because the read before has renamed it.
    file("a.cso", bytes);
    ASSERT_TRUE(read("a.cso", "O", 7001, 0, c.fix));
    EXPECT_EQ(impt("kontrahent"), c.kontrahent);
    EXPECT_EQ(impt("ilosc"), c.ilosc);
    // Still 2 after the second pass: the cards made in the first are found again, not doubled.
    EXPECT_EQ(count("ODB",
                    [&] {
                      const double k = trade::num(s(), "ODB", "kod");
                      return k == 7001 || k == 7002;
                    }),
              2);
    EXPECT_TRUE(fs::exists(folder_ / "a._so"));
  }
  // The same reference text as above, here from the rows of the last pass. impt_text() drops the
  // blanks at the end, so the empty date shows 8 of its 10 places.
  EXPECT_EQ(impt_text("komentarz").front(),
            "P-7" + std::string(27, ' ') + "|    |    |2024.03.01|    .  .");
  EXPECT_EQ(impt_text("waluta_r").front(), "EUR");
  EXPECT_EQ(impt("vat").front(), 8) << "the file's own rate";
  EXPECT_EQ(impt_text("typ_zam").front(), "T");
}

TEST_F(FileReadersTest, TheOrdersContractorGivesWayToTheFilesOnlyWhenTheClerkAgrees) {
  customer(10);
  ASSERT_TRUE(s().append_blank("ZMA_O"));
  // Kept because the check after the import addresses the header by its record number.
  const uint32_t head = s().recno("ZMA_O");
  s().replace("ZMA_O", {{"kontrahent", Value(10)}});
  // On No the header stays at 10 and only the file's line for 10 gives a row. On Yes the header
  // takes 7001, the contractor of the first line, and both lines give rows.
  struct Case {
    Answer answer;
    double head_ktr;
    std::vector<double> rows;
  } cases[] = {{Answer::No, 10, {10}}, {Answer::Yes, 7001, {7001, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    // The import is given no header number, so the pointer is set on the header before each pass,
    // and its contractor is put back to 10.
    s().go(head, "ZMA_O");
    s().replace("ZMA_O", {{"kontrahent", Value(10)}});
    file("b.cso", crlf({line(7001, 100), line(10, 101)}));
    dialogs_->answer(c.answer);
    ASSERT_TRUE(read("b.cso", "O", 10));
    EXPECT_NE(dialogs_->shown().back().text.find("Kontrahent zamówienia: 10 "), std::string::npos);
    EXPECT_EQ(field("ZMA_O", head, "kontrahent"), c.head_ktr);
    EXPECT_EQ(impt("kontrahent"), c.rows);
  }
}

TEST_F(FileReadersTest, KebCardsContractsPricesAndKits) {
  // This card has a first name only, while 501 below has both. The import treats them differently:
  // 600 takes the names of the record, 501 keeps its own.
  goods(600, {{"nazwa", Value("Stara nazwa")}});
  goods(501,
        {{"nazwa", Value("Śruba")}, {"nazwa_brd", Value("Śruba M8")}, {"kod_prod", Value("S8")}});
  // A price row that exists before the import, in another currency and with another price than the
  // file's, to show that it is left as it is.
  ASSERT_TRUE(s().append_blank("DEW"));
  s().replace("DEW",
              {{"indeks", Value(501)}, {"cenar", Value(9.0, 3)}, {"waluta_r", Value("USD")}});
  // Gives the table a contract number above which the new one has to be placed.
  ASSERT_TRUE(s().append_blank("KNOT"));
  s().replace("KNOT", {{"kontr_nr", Value(40)}, {"kontr_kat", Value("STARA")}});
  // The kit file must lie in the folder before the import starts. It defines kit 500 of three
  // components and kit 900 of one, though the order names only the first.
  file("zestawy.csz", crlf({"500|501|2", "500|502|1", "500|503|1", "900|901|1"}));
  // Counted before the import, as both the expected number and the expected growth start from it.
  const uint32_t contracts = s().reccount("KNOT");
  file("c.csd", crlf({line(20, 500), line(20, 501, "2"), line(20, 502), line(20, 503),
                      line(20, 600, "7",
                           {{Keb::nazwa, ""},
                            {Keb::nazwa_brd, "Nowa druga"},
                            {Keb::ind_typ, "U"},
                            {Keb::jedn_miary, "komplet"},
                            {Keb::kontr_nr, "12"},
                            {Keb::kontr_dt, "20231201"}})}));
  // The 1 says that the order has lines already, which a supplier order accepts.
  ASSERT_TRUE(read("c.csd", "D", 20, 1)) << "a supplier order with lines is read";
  EXPECT_EQ(impt("indeks"), (std::vector<double>{500, 600})) << "the kit's components give no row";
  // One above the larger of 40 and the record count before the import. The line for 600 brings its
  // own contract number, 12, and keeps it.
  const double fresh = std::max(40.0, static_cast<double>(contracts)) + 1;
  EXPECT_EQ(impt("kontr_nr"), (std::vector<double>{fresh, 12}));
  EXPECT_EQ(s().reccount("KNOT"), contracts + 1) << "the second record found the new contract";
  // Kits: both of the kit files' kits defined, the kit's card marked.
  EXPECT_EQ(count("ZS", [&] { return trade::num(s(), "ZS", "indeks") == 500; }), 3);
  EXPECT_EQ(count("ZS", [&] { return trade::num(s(), "ZS", "indeks") == 900; }), 1);
  // The following txt() reads the row on which the seek stopped, so a failed seek has to end the
  // test.
  ASSERT_TRUE(trade::seek_index(s(), "CN", 500));
  EXPECT_EQ(trade::txt(s(), "CN", "zestaw"), "Z");
  // Cards: one named in full keeps its names, one without a second name takes the record's.
  ASSERT_TRUE(trade::seek_index(s(), "CN", 501));
  EXPECT_EQ(text::rtrim(trade::txt(s(), "CN", "nazwa_brd")), "Śruba M8");
  ASSERT_TRUE(trade::seek_index(s(), "CN", 600));
  EXPECT_EQ(text::rtrim(trade::txt(s(), "CN", "nazwa")), "Nowa druga") << "empty name: the second";
  EXPECT_EQ(text::rtrim(trade::txt(s(), "CN", "nazwa_brd")), "Nowa druga");
  EXPECT_EQ(trade::txt(s(), "CN", "uzup").substr(0, 1), "U");
  // The unit "komplet" is cut to four characters.
  EXPECT_EQ(text::rtrim(trade::txt(s(), "CN", "jedn_miary")), "komp");
  EXPECT_EQ(trade::num(s(), "CN", "vat"), 8);
  // Prices: a new row from the record, an existing one unchanged.
  ASSERT_TRUE(trade::seek_index(s(), "DEW", 600));
  // The 4.50 and 5.00 of line(); the file's cenas is stored as cenat.
  EXPECT_EQ(trade::num(s(), "DEW", "cenar"), 4.5);
  EXPECT_EQ(trade::num(s(), "DEW", "cenat"), 5);
  ASSERT_TRUE(trade::seek_index(s(), "DEW", 501));
  EXPECT_EQ(trade::num(s(), "DEW", "cenar"), 9);
  EXPECT_TRUE(fs::exists(folder_ / "zestawy.csz")) << "kit files keep their names";
}

TEST_F(FileReadersTest, RefusalsLeaveTheFileAndWriteNothingOfIt) {
  file("zestawy.csz", crlf({"500|501|2"}));
  file("d.cso", crlf({line(7001, 500)}));
  // The same 1 as in the test before, but for a customer order, which must not take a file on top
  // of existing lines.
  EXPECT_FALSE(read("d.cso", "O", 7001, 1));
  EXPECT_EQ(dialogs_->shown().back().text,
            "Nie możesz dogrywać zamówień z pliku do wcześniej sporządzanych - otwórz nowe "
            "zamówienie...");
  EXPECT_EQ(count("ZS"), 1) << "the kits are defined before the refusal";
  EXPECT_TRUE(fs::exists(folder_ / "d.cso"));
  // Taken before the read, so that a customer made from the good line for 7005 would show in the
  // count.
  const int customers = count("ODB");
  // The second line has x as its quantity. The whole file has to be checked before anything is
  // written, or the first line would already have made customer 7005 and goods 700.
  file("e.cso", crlf({line(7005, 700), line(7006, 701, "x")}));
  EXPECT_FALSE(read("e.cso", "O", 7005));
  EXPECT_NE(dialogs_->shown().back().text.find("e.cso"), std::string::npos);
  EXPECT_EQ(count("ODB"), customers) << "the good first line made nothing either";
  EXPECT_FALSE(trade::seek_index(s(), "CN", 700));
  EXPECT_TRUE(fs::exists(folder_ / "e.cso"));
  file("zepsuty.csz", crlf({"500|x|2"}));
  file("f.cso", crlf({line(7001, 100)}));
  ASSERT_TRUE(read("f.cso", "O", 7001)) << "a damaged kit file is passed over, said";
  // All messages are searched, as the one about the kit file need not be the last.
  EXPECT_TRUE(std::any_of(dialogs_->shown().begin(), dialogs_->shown().end(), [](const auto& b) {
    return b.text.find("zepsuty.csz") != std::string::npos;
  }));
  // 13 is the 10 bytes of the line and three NULs, which a plain literal would lose.
  file("g.nbz", std::string("A|K1|1|T\r\n\0\0\0", 13));
  EXPECT_FALSE(read("g.nbz", "D", 20));
  EXPECT_TRUE(fs::exists(folder_ / "g.nbz"));
}

// The window: the contractor box is offered for a KEB file only, and the
// clerk clears it from the keyboard before reading.
TEST_F(FileReadersTest, TheContractorBoxOfTheWindowFollowsTheFile) {
  file("a.cso", crlf({line(7001, 100, "2"), line(7002, 102, "4")}));
  file("ZAMO0001.TXT", "##\r\n1234567ABC;2\r\n");
  ZamOPlkWindow w(cx_, "O", 7001, 0);
  // The list puts ZAMO0001.TXT first and a.cso second, so one step down goes from a file without
  // the contractor box to one with it.
  ASSERT_TRUE(w.files()->go_to_row(0));
  EXPECT_EQ(w.work().current(), "ZAMO0001.TXT");
  EXPECT_FALSE(w.check("ch_ktr")->isEnabled());
  EXPECT_FALSE(w.check("ch_ktr")->isChecked());
  QTest::keyClick(w.files(), Qt::Key_Down);
  EXPECT_EQ(w.work().current(), "a.cso");
  EXPECT_TRUE(w.check("ch_ktr")->isEnabled());
  EXPECT_TRUE(w.check("ch_ktr")->isChecked());
  // Moving to the KEB file has ticked the box, so Space clears it. This is the case of read() with
  // fix false, and only the line of 7001 remains.
  QTest::keyClick(w.check("ch_ktr"), Qt::Key_Space);
  QTest::keyClick(w.button("bt_wczytaj"), Qt::Key_Space);
  EXPECT_EQ(w.rows()->model()->rowCount(), 1) << "the other contractor's line left out";
  QTest::keyClick(w.button("bt_akcept"), Qt::Key_Space);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(impt("kontrahent"), std::vector<double>{7001});
}

// Adds what dealer files need for their prices: a price list, a search log and a rate for the
// euro. Each is set up by a call of its own, so that a test can leave one out.
class DealerFilesTest : public FileReadersTest {
 protected:
  void price_list() {
    // An area is selected before each create_cursor(), so that the price list and the log each get
    // their own.
    s().select(30001);
    ASSERT_TRUE(s().create_cursor(
        "CEN_ZEW", {{"KOD_PROD", 'C', 20}, {"CENA_D", 'N', 12, 2}, {"GRUPA", 'C', 4}}));
    // The index holds upper-cased codes, so a code has to be upper-cased before it is looked up.
    ASSERT_TRUE(s().index_on(*s().area("CEN_ZEW"), "kod", "UPPER(kod_prod)"));
    s().select(30002);
    ASSERT_TRUE(s().create_cursor("SG", {{"KOD_PROD", 'C', 20},
                                         {"MAGAZYN", 'N', 2},
                                         {"TYP_ZAP", 'C', 1},
                                         {"USER", 'C', 4},
                                         {"TIME_REJ", 'T', 8},
                                         {"STAN", 'N', 12, 3},
                                         {"ILOSC", 'N', 12, 3},
                                         {"STATUS", 'C', 2}}));
    trade::set_var(cx_, "test_grad", Value(true));
    for (auto [code, cena] : {std::pair{"A0001", 10.0}, {"BX-2", 3.0}}) {
      ASSERT_TRUE(s().append_blank("CEN_ZEW"));
      s().replace("CEN_ZEW", {{"kod_prod", Value(code)}, {"cena_d", Value(cena, 2)}});
    }
  }
  // The rate is dated with the test clock's day, the day on which the import runs.
  void euro(double rate) {
    ASSERT_TRUE(s().append_blank("TAB_KUR"));
    s().replace("TAB_KUR", {{"waluta", Value("EUR")},
                            {"data", Value(clock_->now().date())},
                            {"kurs_sr", Value(rate, 8)}});
  }
};

TEST_F(DealerFilesTest, AnOrderFileIsPricedInEuroAndGivesCardsAndTheSearchLog) {
  price_list();
  euro(4.0);
  // The value 12.5 over a stock of 5 gives the 2.50 expected in cenaz.
  stock(300, 5, 5, {{"stan_wz", Value(12.5, 2)}}, {{"kod_prod", Value("A0001")}});
  // Five lines, four rows. The lower-case a0001 has to find card 300, and B with X-2 becomes BX-2
  // of the price list. NIEMA has no price, the fourth line has no code, and the closing @ line
  // gives no row.
  file("z.nbz",
       crlf({"A|a0001|4.00|N", "B|X-2|1.00|T", "A|NIEMA|2.00|T", "A||1|T", "@|Kowalski|1.00|T"}));
  ASSERT_TRUE(read("z.nbz", "D", 20));
  auto ind = impt("indeks");
  ASSERT_EQ(ind.size(), 4u);
  EXPECT_EQ(ind.back(), 0) << "a line without a code names no goods";
  EXPECT_EQ(impt_text("nazwa").back(), "towar nieznany");
  // The row without a code has been checked and is dropped; the rest look at the goods that have
  // one.
  ind.pop_back();
  EXPECT_EQ(ind[0], 300) << "the card of the upper-cased code";
  EXPECT_NE(ind[1], 0) << "a new card for BX-2";
  // List price times rate: 10 × 4 = 40 and 3 × 4 = 12. The two codes missing from the list get 0.
  EXPECT_EQ(impt("cenas"), (std::vector<double>{40, 12, 0, 0}));
  EXPECT_EQ(impt("cenar"), (std::vector<double>{40, 12, 0, 0}));
  EXPECT_EQ(impt("cenaz"), (std::vector<double>{2.5, 0, 0, 0})) << "stan_wz / stan";
  EXPECT_EQ(impt_text("priorytet"), (std::vector<std::string>{"0", "1", "1", "1"}));
  EXPECT_EQ(impt_text("kod"), (std::vector<std::string>{"A", "B", "A", "A"}));
  EXPECT_EQ(impt("kontrahent"), (std::vector<double>{20, 20, 20, 20}));
  ASSERT_TRUE(trade::seek_index(s(), "CN", ind[1]));
  EXPECT_EQ(text::rtrim(trade::txt(s(), "CN", "kod_prod")), "BX-2");
  EXPECT_TRUE(trade::seek_index(s(), "MG", ind[1])) << "its stock card made";
  ASSERT_TRUE(trade::seek_index(s(), "DEW", ind[1]));
  // The price card keeps the 3 of the list in euro, not the 12 of the order row.
  EXPECT_EQ(trade::num(s(), "DEW", "cenar"), 3);
  EXPECT_EQ(text::rtrim(trade::txt(s(), "DEW", "waluta")), "EUR");
  EXPECT_EQ(count("SG"), 2) << "the priced lines logged";
  EXPECT_EQ(count("SG", [&] { return trade::txt(s(), "SG", "status") == "OK"; }), 1)
      << "4 within the stock of 5, 1 over none";
  // All five lines of the file are kept here, the closing one too.
  EXPECT_EQ(count("IMPMR"), 5);
}

TEST_F(DealerFilesTest, WithoutARateOrWithoutThePriceListThePricesAre0) {
  price_list();
  // The code is in the price list, but euro() was not called, so there is nothing to convert by
  // and the price is 0, not 10.
  file("z.vaz", crlf({"A|A0001|1|T"}));
  ASSERT_TRUE(read("z.vaz", "D", 20));
  EXPECT_EQ(impt("cenas"), std::vector<double>{0}) << "no rate for EUR";
  s().close(s().area_of("CEN_ZEW"));
  // Goods found by code alone: the part-list line "AW-9" splits into the flag A and the code W-9.
  goods(310, {{"kod_prod", Value("W-9")}, {"nazwa", Value("Wycieraczka")}});
  file("lista.xfr", crlf({"Lista części", "AW-9|Wycieraczka|2"}));
  ASSERT_TRUE(read("lista.xfr", "O", 10));
  // Index 0 and no prices, and the acceptance matches the row by its code.
  EXPECT_EQ(impt("indeks"), std::vector<double>{310});
  EXPECT_EQ(impt("cenas"), std::vector<double>{0});
  // The part-list line has no priority field, which counts as 1.
  EXPECT_EQ(impt_text("priorytet"), std::vector<std::string>{"1"});
}

}  // namespace
}  // namespace qel::orders::testing
