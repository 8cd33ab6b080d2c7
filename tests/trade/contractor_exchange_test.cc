// Contractor card exchange files: the exported file byte for byte, the next
// free name within one second, the import of new cards only, and files
// that do not pass their check left in place and named.
#include "trade/exchange/contractor_exchange.h"

#include <filesystem>

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "testkit/temp_dir.h"
#include "trade_fixture.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

// Export and import both point at the folder wymiana, so what fexp_ktr writes is what fimp_ktr
// picks up next. Between the two calls the tests change cards or file names, then look at the
// folder, the tables and the dialogs.
class CardExchange : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    cx_.vars->set("frst_pthe", Value("wymiana"));
    cx_.vars->set("frst_pthi", Value("wymiana"));
    cx_.vars->set("has_user", Value("ADM"));
    ASSERT_TRUE(shell::settings::write_group(cx_, shell::settings::groups::kFrst));
    // SetUp sets just the path and does not create the folder. A test that places files by hand
    // calls create_directories first, and files() throws if the folder is missing.
    folder_ = dir_.path() / "wymiana";
  }
  // The new record stays current in its table, which later replace and delete_record calls rely on
  // because they name just the alias.
  void customer(double kod, const char* alias = "ODB") {
    ASSERT_TRUE(s().append_blank(alias));
    ASSERT_TRUE(s().replace(alias, {{"kod", Value(kod, 0)},
                                    {"nazwa", Value("Kowalski")},
                                    {"nazwa_1", Value("Jan Kowalski")},
                                    {"nip", Value("796-000-11-22")},
                                    {"klucz_5", Value("KLUCZ5")},
                                    {"tel_2", Value("48 360 00 00")}}));
  }
  std::vector<std::string> files() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder_)) out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
  bool has_card(const char* alias, double kod) {
    // The key is the code right-aligned to six characters. A hit also moves the table to that
    // record, and the txt, val and delete_record calls that follow work on it.
    return seek_in(s(), alias, 1, Value(text::str(kod, 6)));
  }
  fs::path folder_;
};

TEST_F(CardExchange, ExportWritesKeyAndValueLines) {
  customer(123);
  fexp_ktr(cx_, "O");
  fexp_ktr(cx_, "O");  // the same second: the next free name
  // The name holds the second of the day: 10:20:30 is 10*3600 + 20*60 + 30 = 37230, padded to
  // seven digits. The clock does not move between the two calls, so the second file takes 37231.
  EXPECT_EQ(files(), (std::vector<std::string>{"S0037230.ODB", "S0037231.ODB"}));
  const std::string f = testkit::read_file(folder_ / "S0037230.ODB");
  EXPECT_EQ(f, testkit::read_file(folder_ / "S0037231.ODB"));
  ASSERT_EQ(f.size(), 20u * 262);
  auto line = [&](int n) { return f.substr(static_cast<size_t>(n) * 262, 262); };
  auto value = [](const std::string& v) { return v + std::string(250 - v.size(), ' ') + "\r\n"; };
  EXPECT_EQ(line(0), "CODE_PAGE " + value("1250"));
  EXPECT_EQ(line(1), "DATA_REJ  " + value("2024.03.05"));
  EXPECT_EQ(line(2), "GODZ_REJ  " + value("10:20:30"));
  EXPECT_EQ(line(3), "SYSTEM    " + value("QEL"));
  EXPECT_EQ(line(4), "TYP_KTR   " + value("O"));
  EXPECT_EQ(line(5), "KART_CENT " + value("   123"));
  // customer() leaves nazwa_2 blank, and a blank field still gets its line, so the later line
  // numbers hold.
  EXPECT_EQ(line(8), "NAZWA_2   " + value(""));
  EXPECT_EQ(line(11), "NIP       " + value("796-000-11-22 "));
  EXPECT_EQ(line(16), "KLUCZ_5   " + value("KLUCZ5         "));
  EXPECT_EQ(line(19), "USER      " + value("ADM"));
}

TEST_F(CardExchange, ImportAddsOnlyNewCardsAndErasesTheFiles) {
  customer(123);
  fexp_ktr(cx_, "O");
  customer(124, "DST");
  fexp_ktr(cx_, "D");
  // The next day at 08:00, so that a time_rej taken from the clock could not pass for the one
  // joined from DATA_REJ and GODZ_REJ in the file.
  clock_->set(*DateTime::from_parts(2024, 3, 6, 8, 0, 0));
  // The card now differs from its file, so an import that overwrote it would bring back Kowalski.
  s().replace("ODB", {{"nazwa", Value("Zmieniony")}});
  ASSERT_TRUE(has_card("DST", 124));
  s().delete_record("DST");
  fimp_ktr(cx_);
  EXPECT_TRUE(files().empty());
  ASSERT_TRUE(has_card("ODB", 123));
  EXPECT_EQ(text::rtrim(txt(s(), "ODB", "nazwa")), "Zmieniony") << "an existing card stays";
  ASSERT_TRUE(has_card("DST", 124)) << "the supplier comes back";
  EXPECT_EQ(text::rtrim(txt(s(), "DST", "system")), "QEL");
  EXPECT_EQ(val(s(), "DST", "time_rej").datetime(), *DateTime::from_parts(2024, 3, 5, 10, 20, 30));
  EXPECT_EQ(text::rtrim(txt(s(), "DST", "klucz_5")), "KLUCZ5");
  EXPECT_EQ(text::rtrim(txt(s(), "DST", "user")), "ADM");
  EXPECT_EQ(text::rtrim(txt(s(), "DST", "nazwa_1")), "Jan Kowalski");
}

TEST_F(CardExchange, FilesThatDoNotPassStayAndAreNamed) {
  fs::create_directories(folder_);
  auto card = [](const std::string& kod, const std::string& date, const std::string& extra) {
    auto l = [](std::string k, std::string v) {
      return k + std::string(10 - k.size(), ' ') + v + std::string(250 - v.size(), ' ') + "\r\n";
    };
    return l("DATA_REJ", date) + l("GODZ_REJ", "09:00:00") + l("SYSTEM", "VUD") +
           l("TYP_KTR", "O") + l("KART_CENT", kod) + l("NAZWA", "Nowy") + extra;
  };
  // 10 + 30 + 220 + 2 bytes make a regular 262-byte line, so the 30-character value is the one
  // thing wrong with it.
  const std::string wide_name =
      "NAZWA     " + std::string(30, 'x') + std::string(220, ' ') + "\r\n";
  testkit::write_file(folder_ / "S0000001.ODB", card("   501", "2024.02.30", ""));
  testkit::write_file(folder_ / "S0000002.ODB", card("  5O2", "2024.03.01", ""));
  testkit::write_file(folder_ / "S0000003.ODB", card("   503", "2024.03.01", wide_name));
  testkit::write_file(folder_ / "S0000004.ODB", card("   504", "2024.03.01", "") + "\x1a");
  // A file with code 0 is removed without being named in the message.
  testkit::write_file(folder_ / "S0000005.ODB", card("     0", "2024.03.01", ""));
  fimp_ktr(cx_);
  EXPECT_EQ(files(), (std::vector<std::string>{"S0000001.ODB", "S0000002.ODB", "S0000003.ODB"}));
  for (double kod : {501, 502, 503}) EXPECT_FALSE(has_card("ODB", kod)) << kod;
  EXPECT_TRUE(has_card("ODB", 504)) << "an end-of-file byte is accepted";
  ASSERT_FALSE(dialogs_->shown().empty());
  // One message covers the whole run, files in name order and lines counted from 1: KART_CENT is
  // the fifth line of card(), the added NAZWA the seventh.
  EXPECT_EQ(dialogs_->shown().back().text,
            "Nie wczytano plików kartotek kontrahentów o błędnej treści: S0000001.ODB (wiersz 1: "
            "błędna data DATA_REJ), S0000002.ODB (wiersz 5: błędny kod KART_CENT), S0000003.ODB "
            "(wiersz 7: wartość NAZWA za długa dla swojego pola)");
}

// Damaged card files, each left where and as it was, nothing written.
TEST_F(CardExchange, ADamagedFileIsLeftWholeWithItsFirstBadLine) {
  fs::create_directories(folder_);
  auto l = [](std::string k, std::string v) {
    return k + std::string(10 - k.size(), ' ') + v + std::string(250 - v.size(), ' ') + "\r\n";
  };
  const std::string good = l("DATA_REJ", "2024.03.01") + l("SYSTEM", "VUD") +
                           l("KART_CENT", "   601") + l("NAZWA", "Nowy");
  fs::create_directories(dir_.path() / "elsewhere");
  // The link's target holds the good content, so the refusal comes from where the link leads, not
  // from what it holds.
  testkit::write_file(dir_.path() / "elsewhere" / "S0000009.ODB", good);
  struct Case {
    const char* name;
    std::string bytes;  // empty: a link out of the folder
    const char* where;
  } cases[] = {
      {"cut short", good.substr(0, good.size() - 100), "(wiersz 4: ostatni wiersz urwany"},
      {"a line of NULs", good + std::string(40, '\0') + "\r\n", "(wiersz 5: bajty zerowe"},
      {"wrong code page", good + l("NAZWA_1", "\x98"), "(wiersz 5: znaki spoza strony"},
      {"a huge line", good + std::string(600, 'x') + "\r\n", "(wiersz 5: wiersz dłuższy niż"},
      {"a link out of the folder", "", "(plik lub dowiązanie prowadzi poza folder importu"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dialogs_->clear();
    const fs::path file = folder_ / "S0000009.ODB";
    if (c.bytes.empty())
      fs::create_symlink(dir_.path() / "elsewhere" / "S0000009.ODB", file);
    else
      testkit::write_file(file, c.bytes);
    fimp_ktr(cx_);
    ASSERT_FALSE(dialogs_->shown().empty());
    EXPECT_NE(dialogs_->shown().back().text.find(std::string("S0000009.ODB ") + c.where),
              std::string::npos)
        << dialogs_->shown().back().text;
    EXPECT_FALSE(has_card("ODB", 601));
    if (c.bytes.empty()) {
      EXPECT_TRUE(fs::is_symlink(file));
    } else {
      EXPECT_EQ(testkit::read_file(file), c.bytes);
    }
    // For a link this removes the link, not its target. The name must be free again, as
    // create_symlink fails on an existing one.
    fs::remove(file);
  }
}

TEST_F(CardExchange, AFileClaimedByAnImportThatDiedIsReadAgain) {
  customer(77);
  fexp_ktr(cx_, "O");
  ASSERT_TRUE(has_card("ODB", 77));
  s().delete_record("ODB");
  fs::rename(folder_ / "S0037230.ODB", folder_ / ".qel_99999_S0037230.ODB");
  fimp_ktr(cx_);
  // files() lists dot names as well, so an empty result means the claimed name is gone too.
  EXPECT_TRUE(files().empty());
  EXPECT_TRUE(has_card("ODB", 77));
}

TEST_F(CardExchange, NothingWrittenWithoutAFolderNorForAnEmployee) {
  cx_.vars->set("frst_pthe", Value(""));
  cx_.vars->set("frst_pthi", Value(""));
  ASSERT_TRUE(shell::settings::write_group(cx_, shell::settings::groups::kFrst));
  customer(9);
  fexp_ktr(cx_, "O");
  fimp_ktr(cx_);
  EXPECT_FALSE(fs::exists(folder_));
  cx_.vars->set("frst_pthe", Value("wymiana"));
  ASSERT_TRUE(shell::settings::write_group(cx_, shell::settings::groups::kFrst));
  fexp_ktr(cx_, "P");
  // An empty folder is allowed here, and exists() comes first because is_empty() throws on a
  // missing path.
  EXPECT_FALSE(fs::exists(folder_) && !fs::is_empty(folder_)) << "no file for an employee card";
}

}  // namespace
}  // namespace qel::trade
