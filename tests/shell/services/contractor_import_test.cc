#include "shell/services/contractor_import.h"

#include "data/catalogue/catalogue.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "services_fixture.h"
#include "shell/lib/areas.h"
#include "shell/services/contractor_files.h"

namespace qel::shell::services {
namespace {

const std::string kLongName =
    "Przedsiębiorstwo Handlowo-Usługowe Żółw i Spółka z ograniczoną odpowiedzialnością, oddział "
    "Gdańsk";

std::string win(const std::string& utf8) {
  return text::from_utf8(utf8, text::CodePage::Win1250);
}

class ContractorImportTest : public ServicesTest {
 protected:
  ContractorImportTest() {
    table("ODBIORCY", "ODB", data::structure_of("ODBIORCY"),
          {{{"kod", Value(77)},
            {"nazwa_1", Value("Stara nazwa")},
            {"nazwa_4", Value("stary adres")},
            {"info", Value("zostaje")},
            {"forma", Value("G")}}},
          {{"odbior1", "STR(kod,6)"}});
    exchange = tmp.path() / "wymiana";
    std::filesystem::create_directories(exchange);
    for (const auto& e : std::filesystem::directory_iterator(
             std::filesystem::path(QEL_FIXTURES_DIR) / "shell" / "services" / "kontrahenci"))
      std::filesystem::copy_file(e.path(), exchange / e.path().filename());
    v().declare("frst_pthi", Value(exchange.string()));
  }

  bool card(double kod) {
    store::WorkArea* wa = s().area("ODB");
    return lib::seek_in(s(), *wa, Value(text::str(kod, 6)), 1);
  }
  std::string f(const char* name) { return text::rtrim(s().field("ODB", name)->text()); }
  double n(const char* name) { return s().field("ODB", name)->number(); }
  bool there(const char* name) { return std::filesystem::exists(exchange / name); }

  std::filesystem::path exchange;
};

TEST_F(ContractorImportTest, EmptyFolderSettingSwitchesTheImportOff) {
  v().set("frst_pthi", Value(""));
  imp_kov(cx);
  EXPECT_TRUE(dialogs->shown().empty());
  EXPECT_TRUE(there("A1.KOV"));
  EXPECT_EQ(s().reccount("ODB"), 1u);
}

TEST_F(ContractorImportTest, ImportWritesTheCardsAndMarksOnlyWhatItRead) {
  imp_kov(cx);
  // Read and marked: two cards, a file without a code, an XML file of another type.
  for (const char* gone : {"A1.KOV", "B2.KOV", "ZERO.KOV", "12345.XML", "54321.XML"})
    EXPECT_FALSE(there(gone)) << gone;
  for (const char* marked : {"A1.KO$", "B2.KO$", "ZERO.KO$", "12345.XM$", "54321.XM$"})
    EXPECT_TRUE(there(marked)) << marked;
  EXPECT_NE(testkit::read_file(exchange / "A1.KO$"), "stary plik\r\n") << "the old mark replaced";
  // Left as they are: damaged files and a name of four characters.
  for (const char* kept : {"BAD.KOV", "99999.XML", "ABCD.XML"}) EXPECT_TRUE(there(kept)) << kept;
  EXPECT_EQ(cx.errors().count(), 2) << "the two damaged files reach the error handler";
  EXPECT_EQ(cx.errors().last().number, err::kReadError);

  // The waiting message named each file listed, the four-character one too.
  std::vector<std::string> notices;
  for (const auto& shown : dialogs->shown())
    if (shown.kind == ui::Shown::Kind::Notice) notices.push_back(shown.text);
  ASSERT_EQ(notices.size(), 8u);
  EXPECT_EQ(notices[0], std::string(kImportMessage) + "A1.KOV");
  EXPECT_EQ(notices[7], std::string(kImportMessage) + "ABCD.XML");
  for (const auto& shown : dialogs->shown())
    if (shown.kind == ui::Shown::Kind::Notice) {
      EXPECT_FALSE(shown.notice.is_open());
    }

  EXPECT_EQ(s().reccount("ODB"), 3u) << "77 updated, 123 and 1234 new, nothing else";
  EXPECT_FALSE(card(999)) << "only the first line of a KOV file";
  EXPECT_FALSE(card(78)) << "nothing from a damaged file";
  EXPECT_FALSE(card(5555));
  EXPECT_FALSE(card(44));
}

// Damaged contractor files, each left whole: no card, the file as it was
// (not marked, a link not followed), the error naming the first bad line.
TEST_F(ContractorImportTest, ADamagedFileIsLeftWholeAndTheErrorSaysWhere) {
  for (const auto& e : std::filesystem::directory_iterator(exchange))
    std::filesystem::remove(e.path());
  std::filesystem::create_directories(tmp.path() / "elsewhere");
  testkit::write_file(tmp.path() / "elsewhere" / "X.KOV", "4444\tObcy\r\n");
  struct Case {
    const char* name;
    std::string file, bytes;  // bytes empty: a link out of the folder
    const char* why;
  } cases[] = {
      {"cut short", "C1.KOV", "4444\tNowa fir", "wiersz 1: ostatni wiersz urwany"},
      {"a line of NULs", "C2.KOV", "4444\tNowa\r\n" + std::string(9, '\0') + "\r\n",
       "wiersz 2: bajty zerowe"},
      {"wrong code page", "C3.KOV", "4444\tNowa\x98\r\n", "wiersz 1: znaki spoza strony"},
      {"a huge line", "C4.KOV", "4444\t" + std::string(5000, 'x') + "\r\n",
       "wiersz 1: wiersz dłuższy niż"},
      {"a number out of its field", "C5.KOV", "4444444\tNowa\r\n", ""},
      {"a link out of the folder", "C6.KOV", "", "prowadzi poza folder importu"},
      {"XML cut short", "C7777.XML", "<?xml version=\"1.0\"?>\r\n<K><TYP>16</TYP>\r\n<AKR", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = exchange / c.file;
    if (c.bytes.empty())
      std::filesystem::create_symlink(tmp.path() / "elsewhere" / "X.KOV", file);
    else
      testkit::write_file(file, c.bytes);
    const int errors = cx.errors().count();
    imp_kov(cx);
    EXPECT_EQ(cx.errors().count(), errors + 1);
    EXPECT_NE(cx.errors().last().message.find(c.file), std::string::npos)
        << cx.errors().last().message;
    EXPECT_NE(cx.errors().last().message.find(c.why), std::string::npos)
        << cx.errors().last().message;
    EXPECT_FALSE(card(4444));
    EXPECT_EQ(s().reccount("ODB"), 1u);
    if (c.bytes.empty()) {
      EXPECT_TRUE(std::filesystem::is_symlink(file));
    } else {
      EXPECT_EQ(testkit::read_file(file), c.bytes);
    }
    std::filesystem::remove(file);
  }
}

TEST_F(ContractorImportTest, KovCardTakesItsFieldsAsTheFileGivesThem) {
  imp_kov(cx);
  ASSERT_TRUE(card(123));
  const std::string first80 = text::left(kLongName, 80);
  EXPECT_EQ(f("nazwa"), text::rtrim(text::left(first80, 25)));
  EXPECT_EQ(f("nazwa_1"), text::rtrim(text::left(first80, 50)));
  EXPECT_EQ(f("nazwa_2"), text::rtrim(text::substr(first80, 50, 30)));
  EXPECT_EQ(f("nazwa_3"), "80-180 Gdańsk");
  EXPECT_EQ(f("nazwa_4"), "ul. Długa 5");
  EXPECT_EQ(f("nip"), "PL5840000000") << "the EU number when the tax number is empty";
  EXPECT_EQ(f("regon"), "123456789");
  EXPECT_EQ(n("platnik"), 123);
  EXPECT_EQ(n("termin"), 14);
  EXPECT_EQ(f("tel_2"), ";") << "\"; \" with both phones empty";
  EXPECT_EQ(s().field("ODB", "tel_2")->text().substr(0, 2), "; ");
  EXPECT_EQ(f("fax_2"), "58 111; 58 222");
  EXPECT_EQ(f("e_mail"), "biuro@zolw.pl");
  EXPECT_EQ(f("forma"), "") << "a new card holds its code and the imported fields only";
}

TEST_F(ContractorImportTest, AnExistingCardKeepsWhatTheFileDoesNotGive) {
  imp_kov(cx);
  ASSERT_TRUE(card(77));
  EXPECT_EQ(f("nazwa_1"), "Nowa Nazwa");
  EXPECT_EQ(f("nazwa_4"), "") << "an empty address empties the card's line";
  EXPECT_EQ(f("nip"), "5250000000");
  EXPECT_EQ(f("tel_2"), "22 600;");
  EXPECT_EQ(n("termin"), 30);
  EXPECT_EQ(f("info"), "zostaje");
  EXPECT_EQ(f("forma"), "G");
}

TEST_F(ContractorImportTest, XmlCardDecodesQuotesAndTakesTheCodeFromTheAcronym) {
  imp_kov(cx);
  ASSERT_TRUE(card(1234));
  EXPECT_EQ(f("nazwa_1"), "Hurtownia \"Pod Dębem\" Sp. z o.o. - bardzo długa na")
      << "cut to the card's 50 characters";
  EXPECT_EQ(f("nazwa"), "Hurtownia \"Pod Dębem\" Sp.");
  EXPECT_EQ(f("nazwa_2"), "Oddział Północ");
  EXPECT_EQ(f("nazwa_3"), "81-300 Gdynia");
  EXPECT_EQ(f("nazwa_4"), "ul. Świętojańska 10");
  EXPECT_EQ(f("nip"), "PL5860000000");
  EXPECT_EQ(f("regon"), "192000000");
}

TEST_F(ContractorImportTest, ASecondRunTriesOnlyWhatWasLeft) {
  imp_kov(cx);
  cx.errors().clear();
  dialogs->clear();
  imp_kov(cx);
  EXPECT_EQ(cx.errors().count(), 2);
  EXPECT_EQ(s().reccount("ODB"), 3u);
  // Mended, the damaged file is read at the next opening of a picker.
  testkit::write_file(exchange / "BAD.KOV", win("78\tNaprawiony\r\n"));
  imp_kov(cx);
  EXPECT_TRUE(there("BAD.KO$"));
  EXPECT_TRUE(card(78));
}

TEST_F(ContractorImportTest, ACardThatCannotBeWrittenLeavesItsFile) {
  s().close(s().area_of("ODB"));
  imp_kov(cx);
  EXPECT_TRUE(there("A1.KOV"));
  EXPECT_TRUE(there("12345.XML"));
  EXPECT_TRUE(there("ZERO.KO$")) << "nothing to write: marked all the same";
}

TEST_F(ContractorImportTest, ReadersLeaveTheirCursorSelected) {
  const int before = s().current();
  EXPECT_EQ(czyt_kov(cx, exchange / "A1.KOV"), ImportOutcome::Written);
  EXPECT_NE(s().current(), before);
  EXPECT_EQ(s().area_of("KOV"), s().current());
  EXPECT_EQ(s().reccount("KOV"), 1u);
  EXPECT_EQ(s().field("KOV", "kod")->number(), 123);
  EXPECT_EQ(czyt_kox(cx, exchange / "54321.XML"), ImportOutcome::Nothing);
  EXPECT_EQ(s().area_of("KOV"), s().current());
  s().go_top("KOV");
  EXPECT_EQ(s().field("KOV", "linia")->text().substr(0, 5), "<?xml");
}

TEST(ContractorFiles, KovColumnsAreValidatedAgainstTheirTypeAndWidth) {
  struct Case {
    std::string line;
    FileVerdict want;
  };
  const Case cases[] = {
      {"12\tA", FileVerdict::Card},
      {"", FileVerdict::NoCard},
      {"0\tA", FileVerdict::NoCard},
      {"  \tA", FileVerdict::NoCard},
      {"1234567\tA", FileVerdict::Damaged},  // wider than N(6)
      {"12a\tA", FileVerdict::Damaged},
      {"12\tA\t\t\t\t\t\t\t\t\t\t-5", FileVerdict::Card},
      {"12\tA\t\t\t\t\t\t\t\t\t\t123456", FileVerdict::Damaged},  // termin N(5)
      {"12\tA\t\t\t\t\t\t\t\t\tx", FileVerdict::Damaged},         // platnik
      {std::string("12\tA\0B", 6), FileVerdict::Damaged},
  };
  for (const Case& c : cases) EXPECT_EQ(read_kov(c.line).verdict, c.want) << c.line;
  const auto big = read_kov("5\tA\t\t\t\t\t\t\t\t\t\t2500");
  ASSERT_EQ(big.verdict, FileVerdict::Card);
  for (const auto& [name, value] : big.card.fields)
    if (name == "termin") {
      EXPECT_EQ(value.number(), 999) << "the most the card's N(3) holds";
    }
}

TEST(ContractorFiles, XmlLinesTakeTheFirstElementAndTheLastLineWins) {
  const std::string doc =
      "<?xml version=\"1.0\"?>\n<K>\n<TYP>24</TYP>\n<AKRONIM>X00012</AKRONIM>\n"
      "<NAZWA1>pierwsza</NAZWA1>\n<NAZWA1>druga</NAZWA1> reszta\n"
      "<KODP>00-001</KODP>\n<MIASTO>nie ta</MIASTO>\n<MIASTO>Łódź</MIASTO>\n</K>\n";
  const auto r = read_kox(win(doc));
  ASSERT_EQ(r.verdict, FileVerdict::Card);
  EXPECT_EQ(r.card.kod, 12);
  auto field = [&](const char* n) {
    for (const auto& [name, v] : r.card.fields)
      if (name == n) return v.text();
    return std::string("<none>");
  };
  EXPECT_EQ(field("nazwa_1"), "druga reszta") << "what follows the closing tag stays";
  EXPECT_EQ(field("nazwa_3"), "00-001 Łódź");
  EXPECT_EQ(read_kox("<K><TYP>2</TYP><AKRONIM>K00001</AKRONIM></K>").verdict, FileVerdict::NoCard);
  EXPECT_EQ(read_kox("<K><TYP>16</TYP>\n<AKRONIM>K0000</AKRONIM></K>").verdict,
            FileVerdict::NoCard);
  EXPECT_EQ(read_kox("<K><TYP>16</TYP>").verdict, FileVerdict::Damaged);
}

}  // namespace
}  // namespace qel::shell::services
