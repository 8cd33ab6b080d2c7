/*
 * Exercises the import of order files, from the plain readers up to the window. The format cases
 * hand text or cells straight to the readers. The fixture cases put files into an import folder
 * below the data folder and drive OrderImport through open, choose, read and then accept or drop.
 * Reading claims the file under another name, accepting leaves it with an underscore in its
 * extension, and dropping gives the first name back. What happened is read from the IMPN cursor,
 * which lists the files, and the IMPT cursor, which holds the imported rows.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "orders/order_headers.h"
#include "orders/order_import.h"
#include "orders/orders_fixture.h"
#include "orders/register_orders2.h"
#include "orders/zam_o_plk_window.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/scripted_dialogs.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/qt/close_windows.h"
#include "testkit/stations.h"

namespace qel::orders::testing {
namespace {

namespace fs = std::filesystem;

// A refused text returns no value, while an accepted text without usable lines returns an empty
// list, so the two outcomes are checked apart. In "1234567ABC-1;5" the first seven characters are
// passed over, the code runs up to the semicolon and 5 is the quantity; a further field is
// ignored.
TEST(OrderImportFormats, FormatIReadsCodeAndQuantityFromTheEighthColumn) {
  struct Case {
    const char* what;
    std::string text;
    // The codes keep trailing spaces, as "X  " shows. In the 150 case, 7 characters, the A and 150
    // blanks put the semicolon at position 159, beyond the cut, so the line yields no row. The
    // Polish letters arrive as Windows-1250 bytes and come out as UTF-8; their literal is split
    // because a "d" right after \xF3 would be read as another hex digit.
    std::vector<std::pair<std::string, double>> rows;  // code, quantity
  } cases[] = {
      {"one line", "##\r\n1234567ABC-1;5\r\n", {{"ABC-1", 5}}},
      {"skipped lines",
       "## naglowek\r\n##ABC;9\r\nbez srednika\r\n1234567X  ;2.5;uwaga\n",
       {{"X  ", 2.5}}},
      {"no number", "##\r\n1234567Q;abc\r\n", {{"Q", 0}}},
      {"code cut to 20",
       "##\r\n1234567" + std::string(25, 'K') + ";1\r\n",
       {{std::string(20, 'K'), 1}}},
      {"line cut at 150", "##\r\n1234567A" + std::string(150, ' ') + ";3\r\n", {}},
      {"Polish letters",
       "##\r\n1234567\xA3\xF3"
       "d\x9F;4\r\n",
       {{"Łódź", 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto rows = read_format_i(c.text);
    ASSERT_TRUE(rows);
    // Stops here on a different count, since the loop below indexes both lists by the same number.
    ASSERT_EQ(rows->size(), c.rows.size());
    for (size_t i = 0; i < rows->size(); ++i) {
      EXPECT_EQ((*rows)[i].kod_prod, c.rows[i].first);
      EXPECT_EQ((*rows)[i].ilosc, c.rows[i].second);
    }
  }
  EXPECT_FALSE(read_format_i("#\r\n1234567ABC;5\r\n")) << "no ## on the first line";
  EXPECT_FALSE(read_format_i(""));
}

TEST(OrderImportFormats, NamesNumbersAndTheNameOfAnAcceptedFile) {
  struct F {
    const char* name;
    ImportFormat f;
  } formats[] = {{"ZAMO0001.TXT", ImportFormat::I}, {"zamo12.txt", ImportFormat::I},
                 {"lista.XLS", ImportFormat::XLS},  {"a.cso", ImportFormat::KEB},
                 {"B.CSD", ImportFormat::KEB},      {"x.nbz", ImportFormat::MB},
                 {"zam.txt", ImportFormat::MB}};
  for (const F& c : formats) EXPECT_EQ(format_of(c.name), c.f) << c.name;
  // The number is read from the front up to the first character that does not fit. A comma ends
  // it, so "1,5" gives 1, and text without a leading number gives 0.
  struct N {
    const char* text;
    double v;
  } numbers[] = {{"12", 12}, {" 2.5x", 2.5}, {"-3", -3},    {"1,5", 1},
                 {"abc", 0}, {"", 0},        {"1.2.3", 1.2}};
  for (const N& c : numbers) EXPECT_EQ(text_number(c.text), c.v) << c.text;
  // Just the first letter of the extension gives way to an underscore; the folder, the stem and
  // the case of the other letters stay.
  EXPECT_EQ(accepted_name("/imp/ZAMO0001.TXT").filename(), "ZAMO0001._XT");
  EXPECT_EQ(accepted_name("/imp/a.cso").filename(), "a._so");
}

TEST(OrderImportFormats, SpreadsheetLayoutsOneAndTwo) {
  // The columns are code, quantity and index. A row may lack its code if it has an index, which is
  // why the 12345 row is the second one kept.
  const std::vector<std::vector<std::string>> one = {
      {"Oznaczenie", "Ilość", "Indeks"}, {"AB-1", "3", ""},  {"AB-2", "0", ""},
      {"AB-3", "1000000", ""},           {"", "2", "12345"}, {"AB-4", "1", "100000000"}};
  const auto rows = rows_of_layout1(one);
  ASSERT_EQ(rows.size(), 2u) << "titles, 0, too many and too large an index are skipped";
  EXPECT_EQ(rows[0].kod_prod, "AB-1");
  EXPECT_EQ(rows[1].indeks, 12345);
  // Here the code is in the fourth column, the name in the fifth, the quantity in the eighth and
  // the price in the twelfth. The second row has "x" for a quantity and is left out.
  const std::vector<std::vector<std::string>> two = {
      {"2024-03-01", "Z1", "1", "AXYZ-9", "Filtr", "V", "D", "4", "S", "szt", "", "12.50", "EUR"},
      {"2024-03-01", "Z1", "2", "AQQ", "Pasek", "V", "D", "x", "S", "szt", "", "1", "EUR"}};
  const auto r2 = rows_of_layout2(two);
  ASSERT_EQ(r2.size(), 1u);
  EXPECT_EQ(r2[0].kod_prod, "XYZ-9") << "without its first character";
  EXPECT_EQ(r2[0].nazwa, "Filtr");
  EXPECT_EQ(r2[0].ilosc, 4);
  EXPECT_EQ(r2[0].cenas, 12.5);
}

class OrderImportTest : public OrdersTest {
 protected:
  void SetUp() override {
    OrdersTest::SetUp();
    register_orders2(cx_.registry());
    folder_ = dir_.path() / "import";
    fs::create_directories(folder_);
    shell::settings::load_group(cx_, shell::settings::groups::kImpz);
    // The path is set between loading and writing the group, so the written settings carry this
    // folder.
    trade::set_var(cx_, "impz_pth", Value(folder_.string()));
    shell::settings::write_group(cx_, shell::settings::groups::kImpz);
    trade::set_var(cx_, "glob_vat_a", Value(23));
    // Starts as false, so that a later true can only have been set by the import.
    trade::set_var(cx_, "rob_rez", Value(false));
    create_import_cursors(cx_, true, true);
  }
  // Windows are closed first, while the context they were built on still stands.
  void TearDown() override {
    testkit::close_open_windows();
    OrdersTest::TearDown();
  }
  // Binary mode keeps the CR LF pairs and high bytes as given. The stream is a temporary, so the
  // file is complete and closed when the statement ends.
  void file(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::vector<std::string> listed() {
    std::vector<std::string> out;
    s().scan(*s().area(s().area_of("IMPN")), [&] {
      out.push_back(text::rtrim(trade::txt(s(), "IMPN", "nazwa")));
      return true;
    });
    return out;
  }
  // Returns the record number of the first row with this name, or 0 if there is none. The callback
  // returns true to go on, so the scan ends as soon as rec is set.
  uint32_t row_of(const std::string& name) {
    uint32_t rec = 0;
    s().scan(*s().area(s().area_of("IMPN")), [&] {
      if (text::rtrim(trade::txt(s(), "IMPN", "nazwa")) == name) rec = s().recno("IMPN");
      return rec == 0;
    });
    return rec;
  }
  struct Imported {
    double indeks;
    std::string kod, nazwa;
    double ilosc;
  };
  std::vector<Imported> imported() {
    std::vector<Imported> out;
    s().scan(*s().area(s().area_of("IMPT")), [&] {
      out.push_back(
          {trade::num(s(), "IMPT", "indeks"), text::rtrim(trade::txt(s(), "IMPT", "kod_prod")),
           text::rtrim(trade::txt(s(), "IMPT", "nazwa")), trade::num(s(), "IMPT", "ilosc")});
      return true;
    });
    return out;
  }
  fs::path folder_;
};

TEST_F(OrderImportTest, TheFilesOfThePatternsAreListedInNameOrder) {
  // Four of these names must stay out for "O": a.csd has an extension outside its patterns,
  // ZAMO1.TXT has one character where four are asked for, inne.txt fits no pattern, and the last
  // has a prefix before ZAMO.
  for (const char* n : {"ZAMO0002.TXT", "zamo0001.txt", "b.xls", "a.cso", "a.csd", "ZAMO1.TXT",
                        "lista.nbz", "inne.txt", ".qel_1@h_ZAMO0003.TXT"})
    file(n, "##\r\n");
  OrderImport m(cx_, "O", 10, 0);
  m.open();
  EXPECT_EQ(m.patterns(), "*.xfr, *.nbz, *.vaz, *.ecz, *.cso, *.xls i zamo????.txt");
  // The order is not one alphabetical run: lista.nbz precedes b.xls and a.cso comes last. Case
  // does not count among the zamo names, since in byte order the capitals would come first.
  EXPECT_EQ(listed(), (std::vector<std::string>{"lista.nbz", "b.xls", "zamo0001.txt",
                                                "ZAMO0002.TXT", "a.cso"}));
  EXPECT_EQ(m.count_text(), "Ilość znalezionych plików - 5");
  EXPECT_EQ(m.current(), "lista.nbz");
  // Changing the patterns rebuilds the list at once, without a call of list_files().
  m.set_patterns("zamo????.txt");
  EXPECT_EQ(listed(), (std::vector<std::string>{"zamo0001.txt", "ZAMO0002.TXT"}));
  // Kind "D" takes .csd where "O" takes .cso. Opening it refills the shared IMPN cursor, so a.cso
  // is gone from there.
  OrderImport d(cx_, "D", 20, 0);
  d.open();
  EXPECT_EQ(row_of("a.csd") != 0, true);
  EXPECT_EQ(row_of("a.cso"), 0u);
}

TEST_F(OrderImportTest, AnAcceptedFileIsMatchedToCardsAndNotOfferedAgain) {
  goods(100, {{"kod_prod", Value("ABC-1")}, {"nazwa", Value("Filtr")}});
  goods(12345, {{"kod_prod", Value("IDX")}, {"nazwa", Value("Pasek")}});
  // The first code differs from its card in case alone. The other two lines name one new article
  // in two spellings, which must not make two cards.
  file("ZAMO0001.TXT", "##\r\n1234567abc-1;5\r\n1234567NOWY-9;2\r\n1234567nowy-9;1\r\n");
  OrderImport m(cx_, "O", 10, 0);
  m.open();
  m.choose(row_of("ZAMO0001.TXT"));
  EXPECT_EQ(m.format(), ImportFormat::I);
  ASSERT_TRUE(m.read());
  EXPECT_FALSE(fs::exists(folder_ / "ZAMO0001.TXT")) << "claimed while it is read";
  // Counted after reading and before accepting, so the one added card is the work of accept().
  const uint32_t cards = s().reccount("CN");
  ASSERT_TRUE(m.accept(true));
  const auto rows = imported();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].indeks, 100) << "the lower-case code found";
  EXPECT_EQ(rows[0].nazwa, "Filtr");
  EXPECT_EQ(rows[0].kod, "ABC-1");
  EXPECT_EQ(s().reccount("CN"), cards + 1) << "one card for the new code";
  // The second spelling finds the card made a moment earlier for the first, while the two lines
  // stay separate rows with their own quantities.
  EXPECT_EQ(rows[1].indeks, rows[2].indeks);
  EXPECT_NE(rows[1].indeks, 0);
  EXPECT_EQ(rows[2].ilosc, 1);
  EXPECT_TRUE(trade::var_flag(cx_, "rob_rez"));
  EXPECT_TRUE(fs::exists(folder_ / "ZAMO0001._XT"));
  // The renamed file fits none of the patterns, so a fresh listing comes out empty.
  m.list_files();
  EXPECT_TRUE(listed().empty());
  // A known index wins over its code; neither index nor code: "towar nieznany".
  file("lista.xls", "");
  // Builds a real workbook over the empty file with Python's xlwt; a nonzero exit status stops the
  // test here. The line break before "for" is needed, because Python takes no compound statement
  // after a semicolon. The title row is not imported, which leaves two rows.
  ASSERT_EQ(std::system(("/usr/bin/python3 -c \"import xlwt; b = xlwt.Workbook(); "
                         "s = b.add_sheet('A'); r = [('Kod', 'Ilosc', 'Indeks'), ('INNY', 2, "
                         "12345), ('', 1, 777)]\n"
                         "for i, row in enumerate(r):\n"
                         "  [s.write(i, j, v) for j, v in enumerate(row)]\n"
                         "b.save('" +
                         (folder_ / "lista.xls").string() + "')\"")
                            .c_str()),
            0);
  OrderImport x(cx_, "D", 20, 0);
  x.open();
  x.choose(row_of("lista.xls"));
  ASSERT_TRUE(x.read());
  ASSERT_TRUE(x.accept(true));
  const auto xr = imported();
  ASSERT_EQ(xr.size(), 2u);
  // The row said INNY with index 12345; the card of that index supplies both code and name.
  EXPECT_EQ(xr[0].kod, "IDX");
  EXPECT_EQ(xr[0].nazwa, "Pasek");
  EXPECT_EQ(xr[1].nazwa, "towar nieznany");
  // No card has index 777, yet the number is kept beside the substitute name.
  EXPECT_EQ(xr[1].indeks, 777);
  // The flag was true after the customer import above, and accept(true) was called here too, so
  // kind "D" has to clear it itself.
  EXPECT_FALSE(trade::var_flag(cx_, "rob_rez")) << "a supplier order reserves nothing";
  EXPECT_TRUE(fs::exists(folder_ / "lista._ls"));
}

TEST_F(OrderImportTest, ARefusedFileKeepsItsName) {
  file("ZAMO0001.TXT", "brak\r\n1234567A;1\r\n");
  OrderImport m(cx_, "O", 10, 0);
  m.open();
  m.choose(row_of("ZAMO0001.TXT"));
  EXPECT_FALSE(m.read());
  EXPECT_EQ(dialogs_->shown().back().text,
            "Plik niezgodny z definicją, brak znaku '##' w pierwszej linii...");
  EXPECT_TRUE(fs::exists(folder_ / "ZAMO0001.TXT"));
  // The choice outlives the refusal, so the second read() looks for the same name and meets a
  // missing file instead of a bad first line.
  fs::remove(folder_ / "ZAMO0001.TXT");
  EXPECT_FALSE(m.read());
  EXPECT_EQ(dialogs_->shown().back().text, "Nie mogę odnaleźć pliku z zamówieniem...");
  // Dropped rows give the file back under its name.
  file("ZAMO0002.TXT", "##\r\n1234567A;1\r\n");
  // This file was written after open(), so it has no row to choose until the folder is listed
  // again.
  m.list_files();
  m.choose(row_of("ZAMO0002.TXT"));
  ASSERT_TRUE(m.read());
  // Dropping undoes the claim made by read(): the name returns, the imported rows go and the list
  // offers the file.
  m.drop();
  EXPECT_TRUE(fs::exists(folder_ / "ZAMO0002.TXT"));
  EXPECT_EQ(s().reccount("IMPT"), 0u);
  EXPECT_EQ(listed(), std::vector<std::string>{"ZAMO0002.TXT"});
}

TEST_F(OrderImportTest, TwoStationsAcceptingOneFileImportItOnce) {
  // A list of format I, a partner's KEB file and a dealer file, each naming goods without a card.
  const std::string keb =
      "P-1|||20240301||||||||||10|K|Firma|||||800||NOWY-8|Nowy|||23||3|1|PLN|||1|PLN||||||\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    // The name the file must bear after the one successful import.
    const char* read_name;
  } cases[] = {{"ZAMO0007.TXT", "##\r\n1234567NOWY-1;3\r\n", "ZAMO0007._XT"},
               {"a.cso", keb, "a._so"},
               {"z.nbz", "A|NOWY-9|1.00|T\r\n", "z._bz"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    file(c.name, c.bytes);
    const uint32_t cards = s().reccount("CN");
    // The session lets go of its tables before the worker processes use the same data folder. The
    // card count is taken before this and compared after open_all().
    s().close_all();
    std::vector<std::vector<std::string>> args;
    // Each worker gets the data folder, its station number, the import folder and the file name;
    // the last two are the same for both.
    for (int k = 1; k <= 2; ++k)
      args.push_back({dir_.path().string(), std::to_string(k), folder_.string(), c.name});
    const testkit::StationsRun run = testkit::run_stations(QEL_IMPORT_WORKER, dir_.path(), args);
    ASSERT_TRUE(run.ready);
    ASSERT_TRUE(run.ended);
    ASSERT_EQ(run.statuses.size(), 2u);
    // A worker ends with 0 when it imported and 1 when it was refused. With two statuses, one of
    // each is the sole passing result, so a crash or a double import fails.
    EXPECT_EQ(std::count(run.statuses.begin(), run.statuses.end(), 0), 1) << "one import";
    EXPECT_EQ(std::count(run.statuses.begin(), run.statuses.end(), 1), 1) << "one refusal";
    EXPECT_TRUE(fs::exists(folder_ / c.read_name));
    ASSERT_TRUE(data::open_all(cx_));
    // The new article gets one card, although both stations tried the file.
    EXPECT_EQ(s().reccount("CN"), cards + 1);
    fs::remove(folder_ / c.read_name);
  }
}

TEST_F(OrderImportTest, TheWindowReadsAndAcceptsFromTheKeyboard) {
  file("ZAMO0001.TXT", "##\r\n1234567ABC;2\r\n");
  file("ZAMO0002.TXT", "##\r\n1234567DEF;4\r\n");
  ZamOPlkWindow w(cx_, "O", 10, 0);
  EXPECT_EQ(w.files()->model()->rowCount(), 2);
  EXPECT_FALSE(w.button("bt_akcept")->isEnabled());
  EXPECT_TRUE(w.check("ch_rez")->isChecked());
  // Rows count from 1 here: this is the first file, and Down moves on to ZAMO0002.TXT, which the
  // window must take over as its current file.
  ASSERT_TRUE(w.files()->go_to_row(1));
  QTest::keyClick(w.files(), Qt::Key_Down);
  EXPECT_EQ(w.work().current(), "ZAMO0002.TXT");
  // Space presses the focused kind of button as a user would. After reading, the two buttons
  // change places: accepting becomes possible and a second read does not.
  QTest::keyClick(w.button("bt_wczytaj"), Qt::Key_Space);
  EXPECT_TRUE(w.button("bt_akcept")->isEnabled());
  EXPECT_FALSE(w.button("bt_wczytaj")->isEnabled());
  EXPECT_EQ(w.rows()->model()->rowCount(), 1);
  // Unticks the box before accepting, so the import must finish with rob_rez false.
  QTest::keyClick(w.check("ch_rez"), Qt::Key_Space);
  QTest::keyClick(w.button("bt_akcept"), Qt::Key_Space);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_FALSE(trade::var_flag(cx_, "rob_rez"));
  EXPECT_TRUE(fs::exists(folder_ / "ZAMO0002._XT"));
  // For a supplier order there is no reservation box.
  ZamOPlkWindow d(cx_, "D", 20, 0);
  // The dialog is never shown, so isVisible() would be false for any box. isVisibleTo() asks
  // whether it would appear if the dialog were shown.
  EXPECT_FALSE(d.check("ch_rez")->isVisibleTo(&d));
  EXPECT_FALSE(d.check("ch_rez")->isChecked());
}

}  // namespace
}  // namespace qel::orders::testing
