#include "platform/text/import_check.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace qel::text {
namespace {

using namespace std::string_literals;

TEST(CheckLines, TheFirstDamageAndItsLine) {
  const LineRules win{CodePage::Win1250, false, 20, true};
  struct Case {
    const char* name;
    std::string bytes;
    size_t line;  // 0: no damage
    const char* what;
  } cases[] = {
      {"whole, CR LF", "a\tb\r\nc\r\n", 0, ""},
      {"whole, LF and the end mark", "a\nc\n\x1a", 0, ""},
      {"last line ended by the end mark", "a\r\nc\x1a", 0, ""},
      {"empty", "", 0, ""},
      {"Polish letters", "\xB3\xF3\xBF\r\n", 0, ""},
      {"last line cut", "a\r\nbc", 2, "ostatni wiersz urwany"},
      {"cut between CR and LF", "a\r\nbc\r", 2, "ostatni wiersz urwany"},
      {"a line of NULs", "a\r\n"s + std::string(8, '\0') + "\r\n", 2, "bajty zerowe"},
      {"CR-only ends", "a\rb\rc\r", 1, "znak CR bez LF"},
      {"control byte", "a\r\nb\x07\r\n", 2, "znak sterujący"},
      {"no letter of the page", "a\r\n\x81x\r\n", 2, "spoza strony kodowej"},
      {"longer than the format", "a\r\n" + std::string(21, 'x') + "\r\n", 2, "dłuższy niż 20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = check_lines(c.bytes, win);
    if (c.line == 0) {
      EXPECT_FALSE(d) << d->what;
      continue;
    }
    ASSERT_TRUE(d);
    EXPECT_EQ(d->line, c.line);
    EXPECT_NE(d->what.find(c.what), std::string::npos) << d->what;
  }
}

TEST(CheckLines, RulesOfTheFormat) {
  // A page where 0x81 is a letter; UTF-8 judged as UTF-8; no line end asked.
  EXPECT_FALSE(check_lines("\x81\r\n", {CodePage::Cp852, false, 0, true}));
  EXPECT_FALSE(check_lines("zażółć\n", {CodePage::Win1250, true, 6, true}));
  EXPECT_TRUE(check_lines("zażółć!\n", {CodePage::Win1250, true, 6, true}));
  EXPECT_TRUE(check_lines("\xC5\n", {CodePage::Win1250, true, 0, true}));
  EXPECT_FALSE(check_lines("<a/>", {CodePage::Win1250, false, 0, false}));
}

TEST(CheckLines, RandomBytesAreRefused) {
  std::mt19937 gen(7);
  std::string bytes(64 * 1024, '\0');
  for (char& b : bytes) b = static_cast<char>(gen());
  EXPECT_TRUE(check_lines(bytes, {}));
}

TEST(CheckNumber, FitsItsFieldOrSaysWhich) {
  struct Case {
    const char* text;
    int width, dec;
    bool ok;
  } cases[] = {{"", 12, 2, true},
               {"12,50", 12, 2, true},
               {"-3.5", 5, 1, true},
               {"999999999.99", 12, 2, true},
               {"9999999999.99", 12, 2, false},
               {"1234567890123456789012345678901234567890", 12, 2, false},
               {"1.2.3", 12, 2, false},
               {"12a", 12, 2, false},
               {".", 12, 2, false}};
  for (const Case& c : cases) {
    const auto d = check_number(c.text, c.width, c.dec, "CENA", 7);
    EXPECT_EQ(!d, c.ok) << c.text;
    if (d) {
      EXPECT_EQ(d->line, 7u);
      EXPECT_NE(d->what.find("CENA"), std::string::npos);
    }
  }
  EXPECT_TRUE(fits_field(99.994, 5, 2));
  EXPECT_FALSE(fits_field(99.995, 5, 2));  // rounds to 100.00
}

TEST(RefusalText, NamesTheFileAndTheLine) {
  EXPECT_EQ(refusal_text("01ab_x.cso", {3, "bajty zerowe (NUL)"}),
            "Plik 01ab_x.cso odrzucono w całości, nic z niego nie wczytano (wiersz 3: bajty zerowe "
            "(NUL)). Plik pozostawiono w folderze.");
  EXPECT_EQ(damage_text({0, "suma"}), "suma");
}

}  // namespace
}  // namespace qel::text
