// The supplier formats read into their list tables and carried to the goods
// cards: the cases of each reader, the text-to-number rule, a second import
// of the same file, and the cards whose prices are locked.
#include "prices/list_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "prices/price_text.h"
#include "prices_fixture.h"

namespace qel::prices {
namespace {

// A fixed-width line of `width` blanks with texts placed at 1-based positions.
std::string line(size_t width, std::initializer_list<std::pair<size_t, std::string>> at) {
  // Each text overwrites as many blanks as it has bytes, so the width stays fixed while the text
  // fits. Later texts win where two overlap, and a letter of two bytes takes two positions.
  std::string l(width, ' ');
  for (auto& [pos, t] : at) l.replace(pos - 1, t.size(), t);
  return l;
}

// A test calls configure() with the format letter, source() with the file's text, then run(), and
// reads the list with list_row and lnum or ltxt, and the goods with card_of and ctxt or mg.
class ListImport : public testing::PricesTest {
 protected:
  // Reads the settings afresh and opens the list before importing, so it can be called again after
  // a new source(). A refused file gives 0.
  double run(int n = 1) {
    ListSettings l = list_settings(cx_, n);
    EXPECT_EQ(open_list(cx_, l), ListOpen::Opened);
    return import_list(cx_, l);
  }
  // Gives the goods card the product code by which the import finds it; without such a card a list
  // row has nothing to be carried to.
  void coded(double ind, const std::string& code, testing::Fields more = {}) {
    more.emplace_back("kod_prod", Value(code));
    goods(ind, more);
  }
};

// Reading stops at the first character that cannot belong to the number, so 1,2,3 gives 1.2.
// OneBlank drops a single inner blank after trimming: 1 234 567,8 becomes 1234 567,8 and reads as
// 1234.
TEST(PriceText, FirstCommaIsThePoint) {
  struct Case {
    const char* text;
    PriceText how;
    double value;
  } cases[] = {
      {"12,50", PriceText::Plain, 12.5},          {"1,2,3", PriceText::Plain, 1.2},
      {"1 234,56", PriceText::OneBlank, 1234.56}, {" 1 234,56 ", PriceText::OneBlank, 1234.56},
      {"1 234 567,8", PriceText::OneBlank, 1234}, {"€ 1 234,50", PriceText::NoSigns, 1234.5},
      {"15 %", PriceText::NoSigns, 15},           {"ab12,3x", PriceText::DigitsOnly, 12.3},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(price_number(c.text, c.how), c.value) << c.text;
}

// Thirteen characters lose the first three, or the first five when the K stands fifth, and the K
// is kept as the flag. The twelve-character code stays whole. Prices are in hundredths, so
// 000012345 is 123.45; the VAT is in tenths, so 230 is 23.
TEST_F(ListImport, FCodesOfThirteenCharacters) {
  configure(1, "F");
  source(line(293, {{1, "12K4567890123"}, {18, "000012345"}, {48, "Filtr"}, {93, "230"}}) + "\r\n" +
         line(293, {{1, "120045678901"}, {18, "000000100"}}) + "\r\n" +
         line(293, {{1, "0000345678901"}, {18, "000000200"}}) + "\r\n" +
         line(293, {{1, "1200K45678901"}, {18, "000000300"}}) + "\r\n");
  run();
  struct Case {
    const char* code;
    const char* flag;
    double cena;
  } cases[] = {{"4567890123", "K", 123.45},
               {"120045678901", "", 1},
               {"0345678901", "", 2},
               {"45678901", "K", 3}};
  for (const Case& c : cases) {
    ASSERT_TRUE(list_row(c.code)) << c.code;
    EXPECT_EQ(ltxt("kod"), c.flag) << c.code;
    EXPECT_DOUBLE_EQ(lnum("cena"), c.cena) << c.code;
  }
  ASSERT_TRUE(list_row("4567890123"));
  EXPECT_DOUBLE_EQ(lnum("vat"), 23);
}

// The four leading characters of the code are dropped. The letter C, third in the alphabet,
// becomes group 03, and its 12,5% goes to the discount groups.
TEST_F(ListImport, IGroupLetterAndItsDiscount) {
  configure(1, "I");
  source("xxxxAB-1\tKlocki\tC\t12,5%\t10,00\t20,00\t24,60\tZ-1\t4\r\n");
  coded(1, "AB-1");
  run();
  ASSERT_TRUE(list_row("AB-1"));
  EXPECT_EQ(ltxt("grupa"), "03");
  EXPECT_DOUBLE_EQ(lnum("cena_d"), 20);
  EXPECT_DOUBLE_EQ(lnum("cena_z"), 10);
  EXPECT_DOUBLE_EQ(lnum("pakow"), 4);
  // The key is customer 000000, for groups of no single customer, followed by the group in 8
  // places.
  ASSERT_TRUE(trade::seek_in(s(), "RAB_GR", 1, Value("000000" + std::string(7, ' ') + "3")));
  EXPECT_DOUBLE_EQ(trade::num(s(), "RAB_GR", "rabat_1"), 12.5);
  // The substitute is stored as a pair, each code padded to 20; the reverse pair must not appear.
  EXPECT_TRUE(trade::seek_in(s(), "ZAMIEN", 1,
                             Value(text::pad_right("AB-1", 20) + text::pad_right("Z-1", 20))));
  EXPECT_FALSE(trade::seek_in(s(), "ZAMIEN", 1,
                              Value(text::pad_right("Z-1", 20) + text::pad_right("AB-1", 20))))
      << "one direction only";
  ASSERT_TRUE(trade::seek_index(s(), "DEW", 1));
  // The goods record takes cenar from cena_d and cenat from cena_z.
  EXPECT_DOUBLE_EQ(trade::num(s(), "DEW", "cenar"), 20);
  EXPECT_DOUBLE_EQ(trade::num(s(), "DEW", "cenat"), 10);
}

// A leading letter is split off as the flag, so X123 is code 123, while 9123 keeps its digit and
// gets no flag. The flag and the group then go side by side into the card's uzup.
TEST_F(ListImport, EFlagFromALetterNotFromADigit) {
  configure(1, "E");
  source("X123\tPasek\tszt\t10,00 zł\tPLN\t 5 \r\n9123\tRolka\tszt\t8,00\tPLN\t5\r\n");
  coded(1, "123");
  run();
  ASSERT_TRUE(list_row("123"));
  EXPECT_EQ(ltxt("flaga"), "X");
  EXPECT_DOUBLE_EQ(lnum("cena_d"), 10);
  EXPECT_EQ(ltxt("grupa"), "5");
  ASSERT_TRUE(list_row("9123"));
  EXPECT_EQ(ltxt("flaga"), "");
  ASSERT_TRUE(card_of(1));
  EXPECT_EQ(ctxt("uzup").substr(0, 4), " X5 ");
}

TEST_F(ListImport, VTakesTheSecondCodeWhenGiven) {
  configure(1, "V");
  // Code positions are 1 and 13, and the price is at 115. It may have a comma or a point.
  source(line(124, {{1, "FIRST1"}, {13, "SECOND"}, {21, "Nazwa"}, {115, "12,75"}}) + "\n" +
         line(124, {{1, "ONLY1"}, {115, "3.5"}}) + "\n" + line(124, {{1, "ZERO"}, {115, "0"}}) +
         "\n");
  run();
  EXPECT_TRUE(list_row("SECOND"));
  EXPECT_DOUBLE_EQ(lnum("cena"), 12.75);
  EXPECT_FALSE(list_row("FIRST1"));
  EXPECT_TRUE(list_row("ONLY1"));
  EXPECT_FALSE(list_row("ZERO")) << "a price of 0 is skipped";
}

// A code is looked for first with the second prefix. OP100 is there, so that row is updated; OP200
// is not, so 200 comes in as GM200.
TEST_F(ListImport, SUnderTheSecondPrefixOrANewRowWithTheFirst) {
  configure(1, "S");
  set("cen_pr11", Value("GM"));
  set("cen_pr21", Value("OP"));
  source(
      "\"100\";\"C1\";\"5,00\";\"9,50\";\"A\";\"Lampa\";\"\";\"\";\"2\";\"G1\";\"\";\"\"\r\n"
      "\"200\";\"C2\";\"1,00\";\"2,00\";\"A\";\"Bez\";\"\";\"\";\"1\";\"G2\";\"\";\"\"\r\n");
  {
    // The list has to be opened once so that its table exists for the planted row; run() then
    // opens it again and must keep that row.
    ListSettings l = list_settings(cx_, 1);
    ASSERT_EQ(open_list(cx_, l), ListOpen::Opened);
    s().select("CEN_ZEW");
    s().append_blank("CEN_ZEW");
    s().replace("CEN_ZEW", {{"kod_prod", Value("OP100")}});
  }
  run();
  ASSERT_TRUE(list_row("OP100"));
  EXPECT_DOUBLE_EQ(lnum("cena"), 9.5);
  EXPECT_DOUBLE_EQ(lnum("cena_t"), 5);
  EXPECT_FALSE(list_row("GM100"));
  EXPECT_TRUE(list_row("GM200"));
  EXPECT_FALSE(list_row("200"));
}

TEST_F(ListImport, TPriceWithAThousandsBlankAndTheCategory) {
  configure(1, "T");
  // The category is cut to three letters, without Polish marks and in capitals: żółw gives ZOL.
  source("i1\tT-1\tżółw\tNazwa\t\t\t\t1 234,56\t\t\t1 000,00\t\t\t\r\n");
  coded(1, "T-1");
  run();
  ASSERT_TRUE(list_row("T-1"));
  EXPECT_DOUBLE_EQ(lnum("cena_d"), 1234.56);
  EXPECT_DOUBLE_EQ(lnum("cena_z"), 1000);
  ASSERT_TRUE(card_of(1));
  EXPECT_EQ(ctxt("kat_tow"), "ZOL");
  EXPECT_DOUBLE_EQ(mg(1, "cenas"), 1234.56);
}

TEST_F(ListImport, ZSkipsALineWithBothPricesZero) {
  configure(1, "Z");
  source(
      line(84,
           {{1, "2024.03.01 12:30:00"}, {23, "Z-1"}, {36, "Lampa"}, {62, "10.50"}, {74, "7.25"}}) +
      "\n" + line(84, {{23, "Z-2"}, {62, "0"}, {74, "0.00"}}) + "\n");
  run();
  ASSERT_TRUE(list_row("Z-1"));
  EXPECT_DOUBLE_EQ(lnum("cena_d"), 10.5);
  EXPECT_DOUBLE_EQ(lnum("cena_t"), 7.25);
  EXPECT_EQ(trade::val(s(), "CEN_ZEW", "time_cen").datetime(),
            *DateTime::from_parts(2024, 3, 1, 12, 30, 0));
  EXPECT_FALSE(list_row("Z-2"));
}

// AB12 names itself as its substitute both in the file and on the card, so following substitutes
// without a bound would never end. That the test finishes is part of the check.
TEST_F(ListImport, CSubstituteThatIsItsOwnCodeStopsAtTheBound) {
  configure(1, "C");
  // A record is 268 bytes and its line end. These offsets count from 0, so 89 is position 90.
  std::string rec(268, ' ');
  rec.replace(0, 8, "0000AB12");
  rec.replace(89, 5, "12,50");
  rec.replace(122, 8, "0000AB12");
  // A short tail of blanks is dropped quietly, unlike a cut record with data in it, which refuses
  // the file.
  source_bytes(rec + "\r\n" + std::string(100, ' '));  // the short last record is left out
  coded(1, "AB12", {{"zamiennik", Value("AB12")}});
  run();
  ASSERT_TRUE(list_row("AB12"));
  EXPECT_DOUBLE_EQ(lnum("cena"), 12.5);
  EXPECT_EQ(ltxt("zamiennik"), "AB12");
  ASSERT_TRUE(card_of(1));
  EXPECT_EQ(text::rtrim(ctxt("zamiennik")), "AB12");
  EXPECT_EQ(s().reccount("CEN_ZEW"), 1u);
}

// Both cards have their prices locked by status_2 and hold 9. Format T writes its 5 all the same;
// format V leaves the 9.
TEST_F(ListImport, LockedPricesStayUnlessATRowBringsOne) {
  struct Case {
    const char* frm;
    std::string file;
    double cenas;  // the stock card's retail price after the import
  } cases[] = {
      {"T", "i\tL-1\tAB\tn\t\t\t\t5,00\t\t\t4,00\n", 5},
      {"V", line(124, {{1, "L-1"}, {115, "5,00"}}), 9},
  };
  double ind = 1;
  for (const Case& c : cases) {
    configure(1, c.frm);
    source(c.file);
    coded(ind, "L-1", {{"status_2", Value("T")}});
    card(ind, {{"cenas", Value(9)}});
    run();
    EXPECT_DOUBLE_EQ(mg(ind, "cenas"), c.cenas) << c.frm;
    // Both cases use code L-1, so the goods and stock cards are emptied, or the second import
    // could find the first card.
    s().select("CN");
    s().zap("CN");
    s().zap("MG");
    ++ind;
  }
}

// N-2 has price 0 and is skipped, which leaves one row. The second run updates that row: the 1000
// moves to cena_old, cena_d becomes 1100, and cena_z is 1100 less 10%, which is 990.
TEST_F(ListImport, TheSameFileTwiceAddsNoRow) {
  configure(1, "N");
  source("01\tN-1\tNazwa\t€ 1 000,00\t10 %\n02\tN-2\tZero\t0\t\n");
  run();
  source("01\tN-1\tNazwa\t1 100,00\t10%\n");
  run();
  EXPECT_EQ(s().reccount("CEN_ZEW"), 1u);
  ASSERT_TRUE(list_row("N-1"));
  EXPECT_DOUBLE_EQ(lnum("cena_old"), 1000);
  EXPECT_DOUBLE_EQ(lnum("cena_d"), 1100);
  EXPECT_DOUBLE_EQ(lnum("cena_z"), 990);
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "tmp.txt"))
      << "the cleaned lines go through a work file of the run's own";
}

// Flag B stays in front of the code and the blank inside goes, giving B1234; Q is left off, giving
// M99. Price and packaging are in hundredths: 0000001250 is 12.5 and 0000000400 is 4.
TEST_F(ListImport, DFlagsAndTheMinimumPackaging) {
  configure(1, "D");
  auto d = [](const std::string& flag, const std::string& code) {
    return line(195, {{1, flag},
                      {2, code},
                      {20, "0000001250"},
                      {30, "1ABCDE"},
                      {53, "07"},
                      {55, "Nazwa"},
                      {186, "0000000400"}});
  };
  // The third line has a flag and a code but nothing in 53-122, so it makes no row.
  source(d("B", "12 34") + "\n" + d("Q", "M99") + "\n" + line(195, {{1, "B"}, {2, "777"}}) + "\n");
  coded(1, "B1234");
  run();
  ASSERT_TRUE(list_row("B1234"));
  EXPECT_DOUBLE_EQ(lnum("cena_d"), 12.5);
  EXPECT_TRUE(list_row("M99"));
  EXPECT_FALSE(list_row("B777")) << "blank in 53-122";
  ASSERT_TRUE(card_of(1));
  EXPECT_EQ(ctxt("status_4"), "O");
  EXPECT_DOUBLE_EQ(trade::num(s(), "CN", "opak_jedn"), 4);
  EXPECT_EQ(ctxt("uzup").substr(1, 3), "B07");
}

// Damaged supplier files (format T), each refused whole before the first
// row: the list and the goods cards as they were, the file left in its
// folder, the message naming it and its first bad line.
TEST_F(ListImport, ADamagedFileIsRefusedWholeWithItsFirstBadLine) {
  // A whole valid row. Most cases put it before the damage, so an import that worked row by row
  // would already have written something.
  const std::string good = "i\tT-1\tAB\tFiltr\t\t\t\t5,00\t\t\t4,00\r\n";
  // With each LF turned into CR no LF is left, and the reader must report that instead of taking
  // the file as one line.
  std::string cr_only = good + good;
  std::replace(cr_only.begin(), cr_only.end(), '\n', '\r');
  std::mt19937 gen(41);
  std::string noise(64 * 1024, '\0');
  for (char& b : noise) b = static_cast<char>(gen());
  const std::string huge = "i\tT-2\tAB\t" + std::string(3000, 'x') + "\t\t\t\t5,00\r\n";
  std::filesystem::create_directories(dir_.path() / "elsewhere");
  // The link's target is itself a valid file, so the refusal can only come from where the link
  // leads.
  testkit::write_file(dir_.path() / "elsewhere" / "plik.txt", good);
  struct Case {
    const char* name;
    std::string bytes;  // empty: a link out of the folder
    const char* where;
  } cases[] = {
      {"CR-only lines", cr_only, "(wiersz 1: znak CR bez LF"},
      {"a cut last line", good + "i\tT-2\tAB\tPas", "(wiersz 2: ostatni wiersz urwany"},
      {"a NUL line", good + std::string(30, '\0') + "\r\n" + good, "(wiersz 2: bajty zerowe"},
      {"64 KB of random bytes", noise, "(wiersz 1: "},
      {"wrong code page", good + "i\tT-2\tAB\t\x98\r\n", "(wiersz 2: znaki spoza strony"},
      {"a huge line", good + huge, "(wiersz 2: wiersz dłuższy niż"},
      {"a 40-digit price",
       good + "i\tT-2\tAB\tPasek\t\t\t\t" + std::string(40, '9') + "\t\t\t4,00\r\n",
       "(wiersz 2: liczba w polu CENA_D poza zakresem pola"},
      {"a link out of the folder", "", "(plik lub dowiązanie prowadzi poza folder importu"},
  };
  configure(1, "T");
  // The good row would rename this card to Filtr; the old name afterwards shows that nothing was
  // carried over.
  coded(1, "T-1", {{"nazwa", Value("stara")}});
  const std::filesystem::path file = dir_.path() / "SRC" / "plik.txt";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the last message could be one left from the case before.
    dialogs_->clear();
    if (c.bytes.empty()) {
      std::filesystem::create_directories(file.parent_path());
      std::filesystem::create_symlink(dir_.path() / "elsewhere" / "plik.txt", file);
    } else {
      source_bytes(c.bytes);
    }
    EXPECT_EQ(run(), 0);
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_NE(dialogs_->last().text.find("Plik plik.txt odrzucono w całości, nic z niego nie "
                                         "wczytano " +
                                         std::string(c.where)),
              std::string::npos)
        << dialogs_->last().text;
    EXPECT_EQ(s().reccount("CEN_ZEW"), 0u);
    ASSERT_TRUE(card_of(1));
    EXPECT_EQ(text::rtrim(ctxt("nazwa")), "stara");
    // A link is checked as a link, since reading it would follow it to the file outside.
    if (c.bytes.empty()) {
      EXPECT_TRUE(std::filesystem::is_symlink(file));
    } else {
      EXPECT_EQ(testkit::read_file(file), c.bytes);
    }
    // Frees the name for the next case. On a link this removes the link and not its target.
    std::filesystem::remove(file);
  }
  source(good);  // the same rows whole are taken
  run();
  EXPECT_TRUE(list_row("T-1"));
}

// The binary C records: a record cut short or holding NULs refuses the file.
TEST_F(ListImport, ADamagedCFileIsRefusedWhole) {
  // The same 270 bytes as a record with its line end, here blank to the end. Cut at 100 bytes, the
  // second record still has its code and name, so it counts as damaged and not as a blank tail.
  const std::string rec = line(270, {{1, "CC-1"}, {47, "Pasek"}, {102, "000001250"}});
  struct Case {
    const char* name;
    std::string bytes;
    const char* what;
  } cases[] = {{"cut short", rec + rec.substr(0, 100), "(rekord 2: ostatni rekord urwany"},
               {"NULs", rec + std::string(270, '\0'), "(rekord 2: bajty zerowe"}};
  configure(1, "C");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source_bytes(c.bytes);
    EXPECT_EQ(run(), 0);
    EXPECT_NE(dialogs_->last().text.find(c.what), std::string::npos) << dialogs_->last().text;
    EXPECT_EQ(s().reccount("CEN_ZEW"), 0u);
    // The refused file must still be in the folder, byte for byte.
    EXPECT_EQ(testkit::read_file(dir_.path() / "SRC" / "plik.txt"), c.bytes);
  }
  // The byte 1a is the old DOS end-of-file mark. These three extra bytes are not taken for a cut
  // record.
  source_bytes(rec + "\r\n\x1a");  // whole records and a closing end of line are taken
  run();
  EXPECT_TRUE(list_row("CC-1"));
}

}  // namespace
}  // namespace qel::prices
