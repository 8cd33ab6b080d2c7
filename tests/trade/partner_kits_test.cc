// Partner kit files: one definition per kit, an existing one never changed,
// groups joining rows of two files, and a file that does not parse left.
#include "trade/exchange/partner_kits.h"

#include <filesystem>

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "testkit/temp_dir.h"
#include "trade/exchange/partner_orders.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

// Writes kit files into the import folder, has check_zest_KEB read them, then looks at the ZS
// components, the CN cards, the file names and the messages shown.
class PartnerKits : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    folder_ = dir_.path() / "import";
    fs::create_directories(folder_);
    // The tests look at messages by position and one expects none at all, so the list starts
    // empty.
    dialogs_->clear();
  }
  void put(const std::string& name, const std::string& rows) {
    testkit::write_file(folder_ / name, rows);
  }
  // The components of a kit as "part x qty" in the order they were written.
  std::vector<std::string> parts(double kit) {
    std::vector<std::string> out;
    store::WorkArea* wa = s().area("ZS");
    // Order 0 is plain record order; an active index would otherwise decide the sequence the tests
    // compare.
    s().set_order(*wa, 0);
    s().scan(*wa, [&] {
      if (num(s(), "ZS", "indeks") == kit)
        out.push_back(int_text(num(s(), "ZS", "indeks_bis")) + " x " +
                      text::number_text(num(s(), "ZS", "ilosc")));
      return true;
    });
    return out;
  }
  fs::path folder_;
};

TEST_F(PartnerKits, EachKitIsDefinedOnce) {
  goods(700, {{"kod_prod", Value("K-7")}});
  // Kit 700 has a card and a definition beforehand, so its row in a.csz must add nothing.
  add("ZESTAWY", {{"indeks", Value(700, 0)}, {"indeks_bis", Value(9, 0)}, {"ilosc", Value(1, 5)}});
  // A row is kit, component, quantity, a fourth value and the group. Group 5 joins the rows of kit
  // 600 across both files, while the later row of kit 500, with group 0, is ignored. Values may be
  // quoted or left empty.
  put("a.csz", "500|501|2|77|0\r\n\"500\"|\"502\"|0.5||\r\n700|701|1|0|0\r\n600|601|1|0|5\r\n");
  put("b.csz", "500|503|1|0|0\r\n600|602|3|0|5\r\n");
  check_zest_KEB(cx_, "import");
  EXPECT_EQ(parts(500), (std::vector<std::string>{"501 x 2", "502 x 0.5"}))
      << "the second file's definition is ignored";
  EXPECT_EQ(parts(600), (std::vector<std::string>{"601 x 1", "602 x 3"}))
      << "one group over two files: one definition";
  EXPECT_EQ(parts(700), std::vector<std::string>{"9 x 1"}) << "an existing definition stays";
  // Kit 700 is among them: its card must carry both marks although its definition was not
  // replaced.
  for (double kit : {500, 600, 700}) {
    ASSERT_TRUE(seek_index(s(), "CN", kit));
    EXPECT_EQ(txt(s(), "CN", "zestaw") + txt(s(), "CN", "typ_zest"), "ZK") << kit;
  }
  ASSERT_TRUE(seek_index(s(), "CN", 500));
  // A card made for a new kit has only the placeholder as its code, whereas the card of 700 keeps
  // the code it had.
  EXPECT_EQ(text::rtrim(txt(s(), "CN", "kod_prod")), kKitPlaceholder);
  ASSERT_TRUE(seek_index(s(), "CN", 700));
  EXPECT_EQ(text::rtrim(txt(s(), "CN", "kod_prod")), "K-7");
  EXPECT_FALSE(seek_index(s(), "CN", 501)) << "components get no card";
  EXPECT_TRUE(fs::exists(folder_ / "a._sz"));
  EXPECT_TRUE(fs::exists(folder_ / "b._sz"));
  EXPECT_EQ(dialogs_->last().text, "Wczytano plik definiujący zestawy typu 'K-kompletacja'...");
  // Two definitions are new, 500 and 600; kit 700 is not counted.
  EXPECT_EQ(dialogs_->last().title, "Plików: 2,   Nowych definicji: 2");
  EXPECT_EQ(dialogs_->last().timeout_ms, 4000);
}

// Files are judged one by one: a.csz is read and its kit written, though b.csz has a letter for a
// quantity and c.csz a sixth value.
TEST_F(PartnerKits, AFileThatDoesNotParseStaysAndIsNamed) {
  put("a.csz", "800|801|1|0|0\r\n");
  put("b.csz", "900|901|x|0|0\r\n");
  put("c.csz", "900|901|1|0|0|7\r\n");
  check_zest_KEB(cx_, "import");
  EXPECT_EQ(parts(800), std::vector<std::string>{"801 x 1"});
  EXPECT_TRUE(parts(900).empty());
  EXPECT_TRUE(fs::exists(folder_ / "b.csz"));
  EXPECT_TRUE(fs::exists(folder_ / "c.csz"));
  // Two messages are expected, the summary of what was read and then the refusals; the check also
  // keeps the index below within the list.
  ASSERT_GE(dialogs_->shown().size(), 2u);
  EXPECT_EQ(dialogs_->shown()[0].title, "Plików: 1,   Nowych definicji: 1");
  EXPECT_EQ(dialogs_->last().text,
            "Nie wczytano plików zestawów o błędnej treści: b.csz (wiersz 1: liczba błędna albo "
            "poza zakresem pola), c.csz (wiersz 1: liczba pól wiersza: 6 zamiast 5)");
}

// Damaged kit files, each refused whole: no kit, no card, the file as it was.
TEST_F(PartnerKits, ADamagedFileIsRefusedWholeWithItsFirstBadLine) {
  // The link's target is a well-formed kit file, so its place outside the import folder is the
  // only ground for refusing it.
  fs::create_directories(dir_.path() / "elsewhere");
  testkit::write_file(dir_.path() / "elsewhere" / "k.csz", "800|801|1|0|0\r\n");
  struct Case {
    // In most cases the first row is good and the second bad, so a reader that wrote rows as it
    // went would leave kit 800 behind and fail the counts below.
    const char* name;
    std::string bytes;  // empty: a link out of the folder
    // Only the start of the reason, searched for right after the file's name, as the message may
    // go on with details.
    const char* where;
  } cases[] = {
      {"cut short", "800|801|1|0|0\r\n800|8", "(wiersz 2: ostatni wiersz urwany"},
      {"a row cut", "800|801|1|0|0\r\n800\r\n", "(wiersz 2: brak indeksu zestawu lub składnika)"},
      {"a line of NULs", "800|801|1|0|0\r\n" + std::string(20, '\0') + "\r\n",
       "(wiersz 2: bajty zerowe"},
      {"wrong code page", "800|801|1|0|0\x98\r\n", "(wiersz 1: znaki spoza strony kodowej"},
      {"a huge line", "800|801|1|0|" + std::string(300, '0') + "\r\n",
       "(wiersz 1: wiersz dłuższy niż"},
      {"a number out of its field", "800|801|1|0|1234567\r\n", "(wiersz 1: liczba błędna albo"},
      {"a link out of the folder", "", "(plik lub dowiązanie prowadzi poza folder importu)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_->clear();
    const fs::path file = folder_ / "a.csz";
    if (c.bytes.empty())
      fs::create_symlink(dir_.path() / "elsewhere" / "k.csz", file);
    else
      put("a.csz", c.bytes);
    check_zest_KEB(cx_, "import");
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_NE(dialogs_->last().text.find(std::string("a.csz ") + c.where), std::string::npos)
        << dialogs_->last().text;
    if (c.bytes.empty()) {
      // The link itself must remain under its name, neither renamed nor replaced by a file.
      EXPECT_TRUE(fs::is_symlink(file));
    } else {
      EXPECT_EQ(testkit::read_file(file), c.bytes);
    }
    EXPECT_FALSE(fs::exists(folder_ / "a._sz"));
    EXPECT_EQ(count("ZS"), 0u);
    EXPECT_EQ(count("CN"), 0u);
    // Every case uses the name a.csz, and creating the link fails if that name is still taken.
    // Removing a link leaves its target alone.
    fs::remove(file);
  }
}

// With nothing to read no dialog appears at all, unlike check_KEB, which returns a sentence saying
// that no files were found.
TEST_F(PartnerKits, NoFileNoWord) {
  check_zest_KEB(cx_, "import");
  EXPECT_TRUE(dialogs_->shown().empty());
}

}  // namespace
}  // namespace qel::trade
