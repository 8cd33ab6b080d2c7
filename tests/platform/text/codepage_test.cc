#include "platform/text/codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace qel::text {
namespace {

constexpr const char* kPolish[] = {"Ą", "Ć", "Ę", "Ł", "Ń", "Ó", "Ś", "Ź", "Ż",
                                   "ą", "ć", "ę", "ł", "ń", "ó", "ś", "ź", "ż"};

struct PageCase {
  CodePage cp;
  const char* name;
  unsigned char polish[18];  // bytes of kPolish in the page
};

const PageCase kPages[] = {
    {CodePage::Win1250,
     "Win1250",
     {0xA5, 0xC6, 0xCA, 0xA3, 0xD1, 0xD3, 0x8C, 0x8F, 0xAF, 0xB9, 0xE6, 0xEA, 0xB3, 0xF1, 0xF3,
      0x9C, 0x9F, 0xBF}},
    {CodePage::Cp852,
     "Cp852",
     {0xA4, 0x8F, 0xA8, 0x9D, 0xE3, 0xE0, 0x97, 0x8D, 0xBD, 0xA5, 0x86, 0xA9, 0x88, 0xE4, 0xA2,
      0x98, 0xAB, 0xBE}},
    {CodePage::Mazovia,
     "Mazovia",
     {0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA0, 0xA1, 0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2,
      0x9E, 0xA6, 0xA7}},
};

class PageTest : public testing::TestWithParam<PageCase> {};

TEST_P(PageTest, PolishLettersSitAtTheirBytes) {
  const PageCase& p = GetParam();
  for (int i = 0; i < 18; ++i) {
    const std::string byte(1, static_cast<char>(p.polish[i]));
    EXPECT_EQ(from_utf8(kPolish[i], p.cp), byte) << kPolish[i];
    EXPECT_EQ(to_utf8(byte, p.cp), kPolish[i]) << int(p.polish[i]);
  }
}

TEST_P(PageTest, EveryByteRoundTrips) {
  const CodePage cp = GetParam().cp;
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string utf8 = to_utf8(all, cp);
  EXPECT_EQ(length(utf8), 256u);
  EXPECT_EQ(from_utf8(utf8, cp, '\x01'), all);
}

// The plain ASCII start is found eight bytes a step: a letter at every
// place of texts either side of a step converts as it does alone.
TEST_P(PageTest, ALetterAtAnyPlaceConvertsAsAlone) {
  const PageCase& p = GetParam();
  for (size_t n = 1; n <= 26; ++n) {
    for (size_t at = 0; at < n; ++at) {
      std::string utf8(n, 'k'), bytes(n, 'k');
      utf8.replace(at, 1, kPolish[n % 18]);
      bytes[at] = static_cast<char>(p.polish[n % 18]);
      ASSERT_EQ(from_utf8(utf8, p.cp), bytes) << n << " " << at;
      ASSERT_EQ(to_utf8(bytes, p.cp), utf8) << n << " " << at;
    }
  }
}

TEST_P(PageTest, CharacterOutsideThePageBecomesMissing) {
  const CodePage cp = GetParam().cp;
  EXPECT_EQ(from_utf8("a\u4E2Db\U0001F600c", cp), "a?b?c");
  EXPECT_EQ(from_utf8("\u0416", cp, '_'), "_");  // Cyrillic Zhe: in none of the pages
}

INSTANTIATE_TEST_SUITE_P(Pages, PageTest, testing::ValuesIn(kPages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CodePage, PagesDifferWhereTheyShould) {
  EXPECT_EQ(to_utf8("\x80", CodePage::Win1250), "€");
  EXPECT_EQ(from_utf8("€", CodePage::Cp852), "?");
  EXPECT_EQ(to_utf8("\xC9\xCD\xBB", CodePage::Cp852), "╔═╗");
  EXPECT_EQ(to_utf8("\xC9\xCD\xBB", CodePage::Mazovia), "╔═╗");  // box drawing kept from 437
  EXPECT_EQ(to_utf8("\x9B\xE1", CodePage::Mazovia), "¢ß");
  EXPECT_EQ(to_utf8("\x81", CodePage::Win1250), "\u0081");  // unassigned byte kept
}

TEST(CodePage, PlainReducesPolishLetters) {
  EXPECT_EQ(from_utf8("Zażółć gęślą jaźń ŻÓŁW Ąę", CodePage::Plain), "Zazolc gesla jazn ZOLW Ae");
  EXPECT_EQ(from_utf8("é€\tx", CodePage::Plain, '#'), "##\tx");
  EXPECT_EQ(to_utf8("Zolw", CodePage::Plain), "Zolw");
}

TEST(CodePage, InvalidUtf8IsReplacedNotFatal) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"a\xFF"
       "b",
       "a?b"},
      {"\xC4", "?"},                 // cut at the end
      {"\xE2\x82z", "?z"},           // cut inside: prefix is one character
      {"\xC0\xAF", "??"},            // overlong slash
      {"\xED\xA0\x80", "???"},       // surrogate
      {"\xF4\x90\x80\x80", "????"},  // beyond U+10FFFF
      {"\x80\xBF", "??"},            // stray continuation bytes
      {"\xC4\x85\xC4", "\xB9?"},     // ą then a cut character
      {std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const auto& c : cases) EXPECT_EQ(from_utf8(c.in, CodePage::Win1250), c.out);
}

TEST(CodePage, DbfMarks) {
  EXPECT_EQ(dbf_mark(CodePage::Win1250), 0xC8);
  EXPECT_EQ(dbf_mark(CodePage::Cp852), 0x64);
  EXPECT_EQ(dbf_mark(CodePage::Mazovia), 0);
  EXPECT_EQ(from_dbf_mark(0xC8), CodePage::Win1250);
  EXPECT_EQ(from_dbf_mark(0x64), CodePage::Cp852);
  EXPECT_EQ(from_dbf_mark(0x03), std::nullopt);
  EXPECT_EQ(from_dbf_mark(0), std::nullopt);
}

}  // namespace
}  // namespace qel::text
