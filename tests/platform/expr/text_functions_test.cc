/*
 * Evaluates the text functions from source and compares their results, with many Polish letters
 * among the inputs because lengths and positions must count characters, not bytes. Ordinary cases
 * are tables given to check(); refused arguments go one by one through FailsWith(). Across the
 * tables, a count or position out of range mostly gives a shortened or empty text, while a wrong
 * type or an impossible size is an error.
 */
#include <gtest/gtest.h>

#include "fake_env.h"

namespace qel::expr {
namespace {

// 'Łódź' is 4 characters but 7 bytes in UTF-8, so a length of 4 shows which of them is counted.
// PROPER starts a new word after a blank but not after a hyphen: the second half of Kowalski-nowak
// stays in lower case.
TEST(TextFunctions, CaseAndLength) {
  check({
      {"UPPER('zażółć gęślą jaźń')", "ZAŻÓŁĆ GĘŚLĄ JAŹŃ"},
      {"LOWER('ŁÓDŹ Abc')", "łódź abc"},
      {"upper('')", ""},
      {"PROPER('jan KOWALSKI-nowak  łódź')", "Jan Kowalski-nowak  Łódź"},
      {"LEN('Łódź')", N(4)},
      {"LEN('')", N(0)},
      {"LEN(SPACE(3))", N(3)},
  });
}

// Positions start at 1. A length past the end is cut to what is there, and a zero or negative one
// gives an empty text. SUBSTR from 0 is empty and does not start at the first character. STUFF
// with a position past the end appends: 'abc' at 10 becomes "abc!".
TEST(TextFunctions, Cuts) {
  check({
      {"SUBSTR('Żółtko', 2, 3)", "ółt"},
      {"SUBSTR('Żółtko', 4)", "tko"},
      {"SUBSTR('abc', 3, 10)", "c"},
      {"SUBSTR('abc', 4)", ""},
      {"SUBSTR('abc', 0)", ""},
      {"SUBSTR('abc', 1, 0)", ""},
      {"SUBSTR('abc', 1, -2)", ""},
      {"SUBSTR('', 1, 2)", ""},
      {"LEFT('Łąka', 2)", "Łą"},
      {"LEFT('abc', 10)", "abc"},
      {"LEFT('abc', -1)", ""},
      {"RIGHT('Łąka', 2)", "ka"},
      {"RIGHT('abc', 0)", ""},
      {"RIGHT('abc', -3)", ""},
      {"STUFF('abcdef', 3, 2, 'XYZ')", "abXYZef"},
      {"STUFF('abc', 2, 0, '-')", "a-bc"},
      {"STUFF('abc', 10, 1, '!')", "abc!"},
      {"STUFF('ąćę', 2, 1, '')", "ąę"},
  });
}

// TRIM works on the right side only, like RTRIM; blanks between words are kept.
TEST(TextFunctions, Trims) {
  check({
      {"ALLTRIM('  a b  ')", "a b"},
      {"LTRIM('  a ')", "a "},
      {"RTRIM('  a  ')", "  a"},
      {"TRIM('  a  ')", "  a"},
      {"ALLTRIM('   ')", ""},
      {"ALLT('  x ')", "x"},  // names may be cut to four letters
  });
}

// PADC puts the odd blank on the right: 'ab' in 5 leaves 3, one before and two after. Text that is
// too long keeps its left part even with PADL, so 'abcdef' in 3 is "abc". Numbers and dates are
// turned into text before padding.
TEST(TextFunctions, Padding) {
  check({
      {"PADL('ab', 5)", "   ab"},
      {"PADR('ab', 5)", "ab   "},
      {"PADC('ab', 6)", "  ab  "},
      {"PADC('ab', 5)", " ab  "},
      {"PADL('ab', 5, '*')", "***ab"},
      {"PADR('ab', 4, 'ż')", "abżż"},
      {"PADL('abcdef', 3)", "abc"},
      {"PADR('abcdef', 3)", "abc"},
      {"PADL('ab', 0)", ""},
      {"PADL('ab', -4)", ""},
      {"PADL(42, 5)", "   42"},
      {"PADR({^2024-02-29}, 11)", "2024.02.29 "},
      {"SPACE(0)", ""},
      {"SPACE(-2)", ""},
      {"REPLICATE('ab', 3)", "ababab"},
      {"REPLICATE('ab', 0)", ""},
      {"REPLICATE('ab', -1)", ""},
      {"REPLICATE('', 5)", ""},
  });
}

// RAT counts occurrences from the right but still gives the position from the left: the second 'b'
// from the end of 'abcabc' is at 2. An occurrence that doesn't exist, occurrence 0 and an empty
// search text all give 0.
TEST(TextFunctions, Searches) {
  check({
      {"AT('b', 'abcabc')", N(2)},
      {"AT('b', 'abcabc', 2)", N(5)},
      {"AT('b', 'abcabc', 3)", N(0)},
      {"AT('b', 'abc', 0)", N(0)},
      {"AT('', 'abc')", N(0)},
      {"AT('x', '')", N(0)},
      {"AT('ść', 'Gęść ść')", N(3)},  // positions count characters
      {"RAT('b', 'abcabc')", N(5)},
      {"RAT('b', 'abcabc', 2)", N(2)},
      {"RAT('z', 'abc')", N(0)},
      {"ATC('B', 'abc')", N(2)},
      {"ATC('Ś', 'gęść')", N(3)},
      {"AT_C('b', 'abc')", N(2)},
      {"OCCURS('a', 'abracadabra')", N(5)},
      {"OCCURS('', 'abc')", N(0)},
      {"OCCURS('ab', 'x')", N(0)},
  });
}

// STRTRAN's further arguments are the first occurrence to replace, how many, with -1 for no limit,
// and 1 to ignore case. Inserted text is not searched again, otherwise 'a' replaced by 'aa' would
// never end. CHRTRAN pairs characters by position and drops those without a partner: with 'ab' and
// 'X', a becomes X and b disappears.
TEST(TextFunctions, Replacing) {
  check({
      {"STRTRAN('abcabc', 'b', 'X')", "aXcaXc"},
      {"STRTRAN('abcabc', 'b')", "acac"},
      {"STRTRAN('abcabc', 'b', 'X', 2)", "abcaXc"},
      {"STRTRAN('ababab', 'ab', '-', 1, 2)", "--ab"},
      {"STRTRAN('aBcAbC', 'bc', '.', 1, -1, 1)", "a.A."},
      {"STRTRAN('abc', '', 'X')", "abc"},
      {"STRTRAN('aaa', 'a', 'aa')", "aaaaaa"},
      {"CHRTRAN('abcabc', 'ab', 'X')", "XcXc"},
      {"CHRTRAN('ąbc', 'ąc', 'ac')", "abc"},
      {"CHRTRAN('abc', '', 'X')", "abc"},
  });
}

// Codes are those of Windows-1250, one per character, so ą is 185 both ways. The class tests look
// at the first character only and are false for an empty text.
TEST(TextFunctions, CodesAndClasses) {
  check({
      {"CHR(65)", "A"},
      {"CHR(185)", "ą"},  // Windows-1250
      {"ASC('A')", N(65)},
      {"ASC('ą')", N(185)},
      {"ASC('')", N(0)},
      {"ISDIGIT('7a')", L(true)},
      {"ISDIGIT('a7')", L(false)},
      {"ISDIGIT('')", L(false)},
      {"ISALPHA('ź1')", L(true)},
      {"ISALPHA('1a')", L(false)},
      {"ISUPPER('Ł')", L(true)},
      {"ISUPPER('ł')", L(false)},
      {"ISLOWER('ł')", L(true)},
      {"ISLOWER('1')", L(false)},
  });
}

// The picture sets the width: @Z shows zero as blanks over the three places of 999. With @R the
// dashes are inserted between the characters and use none of them up.
TEST(TextFunctions, Transform) {
  check({
      {"TRANSFORM(1234.5, '9,999.99')", "1,234.50"},
      {"TRANSFORM('abc', '@!')", "ABC"},
      {"TRANSFORM(0, '@Z 999')", "   "},
      {"TRANSFORM('1234563218', '@R 999-999-99-99')", "123-456-32-18"},
      {"TRANSFORM(odb.kwota)", "12.50"},  // a field's decimals show
      {"TRANSFORM({^2024-02-29})", "2024.02.29"},
      {"TRANSFORM(.T.)", ".T."},
      {"TRAN(7)", "7"},
  });
}

// One null argument is enough, in whatever position, and the result is null instead of an error.
TEST(TextFunctions, NullGivesNull) {
  check({
      {"UPPER(.NULL.)", Value()},
      {"SUBSTR('abc', .NULL.)", Value()},
      {"LEN(.NULL.)", Value()},
      {"PADL(.NULL., 3)", Value()},
      {"AT('a', .NULL.)", Value()},
  });
}

// Sizes such as 200,000,000 characters from REPLICATE must be refused as an argument. CHR takes no
// code below 0 or above 255. Padding accepts numbers and dates but not logicals, and its fill must
// be text.
TEST(TextFunctions, BadArguments) {
  FakeEnv env;
  for (const char* src :
       {"UPPER(1)", "SUBSTR(1, 1)", "SUBSTR('a', 'b')", "LEFT('a')", "LEN({^2024-01-01})",
        "CHR(256)", "CHR(-1)", "ASC(1)", "AT(1, 'a')", "REPLICATE('ab', 100000000)", "SPACE(1e12)",
        "PADL('a', 3, 1)", "PADR(.T., 4)", "STRTRAN('a')", "UPPER('a', 'b')"})
    EXPECT_TRUE(FailsWith(env, src, err::kBadArgument)) << src;
}

}  // namespace
}  // namespace qel::expr
