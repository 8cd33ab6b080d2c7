#include "shell/lib/letters.h"

#include <gtest/gtest.h>

#include "lib_fixture.h"
#include "platform/text/codepage.h"
#include "shell/lib/win_text.h"

namespace qel::shell::lib {
namespace {

constexpr const char* kPolish = "ęĘóÓąĄśŚłŁżŻźŹćĆńŃ";
constexpr const char* kPhrase = "Zażółć gęślą jaźń, ÓĄŚ 123 [x]";
// Other characters of the program's page pass every conversion unchanged.
constexpr const char* kMixed = "Zażółć gęślą jaźń, ÓĄŚ 123 üß € [x]";

struct Page {
  const char* letter;
  text::CodePage cp;
};
constexpr Page kPages[] = {
    {"W", text::CodePage::Win1250}, {"L", text::CodePage::Cp852}, {"M", text::CodePage::Mazovia}};

// What a text converted to page `p` holds, as bytes of that page.
std::string page_bytes(const std::string& program_text) {
  return win_bytes(program_text);
}

TEST(CnvPl, EveryPairOfPagesAndBack) {
  for (const Page& a : kPages) {
    // A text in page a, as the program holds such a text: its bytes are the
    // page's, as the text module's own tables of that page give them.
    const std::string in_a = cnv_pl(kPhrase, "W", a.letter);
    EXPECT_EQ(page_bytes(in_a), text::from_utf8(kPhrase, a.cp)) << a.letter;
    const std::string mixed_a = cnv_pl(kMixed, "W", a.letter);
    for (const Page& b : kPages) {
      const std::string in_b = cnv_pl(in_a, a.letter, b.letter);
      EXPECT_EQ(page_bytes(in_b), text::from_utf8(kPhrase, b.cp)) << a.letter << b.letter;
      EXPECT_EQ(cnv_pl(in_b, b.letter, a.letter), in_a) << a.letter << b.letter;
      const std::string mixed_b = cnv_pl(mixed_a, a.letter, b.letter);
      EXPECT_EQ(text::length(mixed_b), text::length(kMixed));
      EXPECT_EQ(cnv_pl(mixed_b, b.letter, a.letter), mixed_a) << a.letter << b.letter;
    }
  }
}

TEST(CnvPl, PlainLettersFromEveryPage) {
  for (const Page& a : kPages) {
    const std::string in_a = cnv_pl(kPolish, "W", a.letter);
    EXPECT_EQ(cnv_pl(in_a, a.letter, "N"), "eEoOaAsSlLzZzZcCnN") << a.letter;
    EXPECT_EQ(page_bytes(cnv_pl(in_a, a.letter, "N")),
              text::from_utf8(kPolish, text::CodePage::Plain));
  }
}

TEST(CnvPl, EdgeCasesOfThePart) {
  EXPECT_EQ(cnv_pl("", "W", "N"), "");
  EXPECT_EQ(cnv_pl("   ", "W", "N"), "");
  EXPECT_EQ(cnv_pl("Łódź", "W", "N"), "Lodz");
  EXPECT_EQ(cnv_pl("Łódź", "W", "A"), "Lodz");
  EXPECT_EQ(cnv_pl("żź ŻŹ", "W", "N"), "zz ZZ");
  EXPECT_EQ(cnv_pl(kMixed, "W", "W"), kMixed);
  EXPECT_EQ(cnv_pl(kMixed, "M", "M"), kMixed);
  // Source "N" reads code page 852: Windows-1250 Ą (165) is the 852 ą.
  EXPECT_EQ(cnv_pl("Ą", "N", "W"), "ą");
  EXPECT_EQ(cnv_pl("Ą", "", "W"), "ą");
  const std::string forty = "Zażółć gęślą jaźń üß Zażółć gęślą jaźń!!";
  ASSERT_EQ(text::length(forty), 40u);
  const std::string m = cnv_pl(forty, "W", "M");
  EXPECT_EQ(text::length(m), 40u);
  EXPECT_NE(m.find("üß"), std::string::npos);
}

class CnvPlTables : public LibTest {};

TEST_F(CnvPlTables, ReadsThePublicLetterTables) {
  // A changed table changes the conversion: the tables are the program's.
  std::string npl(kPlainLetters);
  npl.replace(9 * 4 - 4, 3, "088");  // ł -> X
  v().declare("s_npl", Value(npl));
  EXPECT_EQ(cnv_pl(cx, "łŁ", "W", "N"), "XL");
  EXPECT_EQ(cnv_pl("łŁ", "W", "N"), "lL");
}

TEST(OtherEncoders, Table) {
  EXPECT_EQ(up_pl("zażółć gęślą jaźń"), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ");
  EXPECT_EQ(only_pl("  #Łódź, ul. \"Wolna\" 1-2/3!? ~ "),
            "Łódź, ul. \"Wolna\" 1-2/3!? ");  // trimmed before the ~ goes
  EXPECT_EQ(only_pl("a#b"), "ab");
  // ą (185) becomes C2 B9: as Windows-1250 text "Âą".
  EXPECT_EQ(utf8encode("aą"), "aÂą");
  EXPECT_EQ(win_bytes(utf8encode("é")), "\xC3\xA9");
  EXPECT_EQ(s_xml("a&b<c>d'e\"f\\g/h"), "a&amp;b&lt;c&gt;d&apos;e&quot;f&bsol;g&sol;h");
  EXPECT_EQ(s_xml("1/2"), "1&sol;2");
}

}  // namespace
}  // namespace qel::shell::lib
