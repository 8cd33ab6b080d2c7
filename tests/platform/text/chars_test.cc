#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/text/codepage.h"
#include "platform/text/utf8.h"

namespace qel::text {
namespace {

TEST(Chars, CountCharactersNotBytes) {
  EXPECT_EQ(length(""), 0u);
  EXPECT_EQ(length("Łódź"), 4u);
  EXPECT_EQ(length("\xE2\x82"), 1u);  // a cut character counts once
  EXPECT_EQ(length("\x80\x80"), 2u);  // stray bytes count one each
  EXPECT_EQ(left("Łódź", 2), "Łó");
  EXPECT_EQ(left("Łódź", 10), "Łódź");
  EXPECT_EQ(right("Łódź", 2), "dź");
  EXPECT_EQ(right("Łódź", 9), "Łódź");
  EXPECT_EQ(right("Łódź", 0), "");
  EXPECT_EQ(substr("zażółć", 2, 3), "żół");
  EXPECT_EQ(substr("zażółć", 4), "łć");
  EXPECT_EQ(substr("zażółć", 9, 2), "");
}

TEST(Chars, PaddingCutsOrFills) {
  EXPECT_EQ(pad_right("Łąka", 6), "Łąka  ");
  EXPECT_EQ(pad_right("Łąka", 2), "Łą");
  EXPECT_EQ(pad_right("", 3, '.'), "...");
  EXPECT_EQ(pad_left("ćma", 5, '0'), "00ćma");
  EXPECT_EQ(pad_left("ćma", 2), "ćm");
  EXPECT_EQ(pad_left("ćma", 0), "");
}

TEST(Chars, LetterCase) {
  EXPECT_EQ(upper("zażółć gęślą jaźń"), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
  EXPECT_EQ(lower("ZAŻÓŁĆ GĘŚLĄ JAŹŃ"), "zażółć gęślą jaźń");
  EXPECT_EQ(upper("äöüéèçñřšžťďňľĺŕőű"), "ÄÖÜÉÈÇÑŘŠŽŤĎŇĽĹŔŐŰ");
  EXPECT_EQ(lower("ÄÖÜÉÈÇÑŘŠŽŤĎŇĽĹŔŐŰ"), "äöüéèçñřšžťďňľĺŕőű");
  EXPECT_EQ(upper("ß×÷1-€"), "ß×÷1-€");  // no case or no pair: unchanged
  EXPECT_EQ(upper("a\xFF"
                  "b"),
            "A\xFF"
            "B");  // malformed bytes pass through
}

TEST(Chars, TrimsSpacesOnly) {
  EXPECT_EQ(ltrim("  a b  "), "a b  ");
  EXPECT_EQ(rtrim("  a b  "), "  a b");
  EXPECT_EQ(alltrim("  a b  "), "a b");
  EXPECT_EQ(alltrim("    "), "");
  EXPECT_EQ(rtrim(std::string("ab\0 ", 4)), std::string("ab\0", 3));
  EXPECT_EQ(alltrim("\tx\t"), "\tx\t");
}

// Arbitrary bytes (as a damaged file gives them) must split the same way
// everywhere: cuts put back together give the input, conversions stay total.
TEST(Chars, ArbitraryBytesSplitConsistently) {
  std::mt19937 rng(20240229);
  const char pieces[][5] = {"a",       " ",    "\xC4\x85", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                            "\x80",    "\xC4", "\xE2\x82", "\xED\xA0",     "\xFF",
                            "\xF4\x90"};
  for (int round = 0; round < 2000; ++round) {
    std::string s;
    const int n = static_cast<int>(rng() % 12);
    for (int i = 0; i < n; ++i) s += pieces[rng() % std::size(pieces)];
    const size_t len = length(s);
    const size_t k = rng() % (len + 2);
    ASSERT_EQ(left(s, k) + substr(s, k), s);
    ASSERT_EQ(k <= len ? substr(s, 0, len - k) + right(s, k) : right(s, k), s);
    ASSERT_EQ(length(pad_right(s, k)), k);
    ASSERT_EQ(length(upper(s)), len);
    ASSERT_EQ(from_utf8(s, CodePage::Cp852).size(), len);
    ASSERT_EQ(length(to_utf8(from_utf8(s, CodePage::Win1250), CodePage::Win1250)), len);
  }
}

// Runs of ASCII are counted a word at a time: counts and cuts must stay
// those of the walk one character at a time, whatever stands before, after
// or between the runs (a cut character, a stray byte, a lead byte just
// before a run).
TEST(Chars, AsciiRunsCountAsTheCharacterWalk) {
  std::mt19937 rng(20261229);
  const std::string pieces[] = {"a",        "abcdefg",       "abcdefgh",     "abcdefghijklmnopq",
                                "\xC4\x85", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\x80",
                                "\xC4",     "\xE2\x82",     "\xFF",         "        "};
  for (int round = 0; round < 3000; ++round) {
    std::string s;
    const int n = static_cast<int>(rng() % 10);
    for (int i = 0; i < n; ++i) s += pieces[rng() % std::size(pieces)];
    std::vector<size_t> starts;  // where each character starts, one step at a time
    for (size_t pos = 0; pos < s.size(); pos = utf8::next(s, pos)) starts.push_back(pos);
    ASSERT_EQ(length(s), starts.size()) << round;
    for (size_t k = 0; k <= starts.size() + 9; ++k) {
      const size_t want = k < starts.size() ? starts[k] : s.size();
      ASSERT_EQ(utf8::offset_of(s, k), want) << round << " " << k;
      ASSERT_EQ(left(s, k), s.substr(0, want));
    }
  }
}

}  // namespace
}  // namespace qel::text
