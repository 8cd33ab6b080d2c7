#include "shell/lib/words.h"

#include <gtest/gtest.h>

#include "lib_fixture.h"
#include "testkit/temp_dir.h"

namespace qel::shell::lib {
namespace {

TEST(Slownie, PolishWordsOfThePart) {
  struct Case {
    double amount;
    const char* currency;
    const char* words;
  } cases[] = {
      {1234.56, "PLN",
       "złotych jeden tysiąc dwieście trzydzieści cztery/groszy pięćdziesiąt sześć"},
      {2000000, "ZL ", "złotych dwa miliony"},
      {5000000000, "ZL ", "złotych pięć miliardów"},
      {1000000, "ZL ", "złotych jeden milion"},
      {12000, "ZL ", "złotych dwanaście tysięcy"},
      {22000, "ZL ", "złotych dwadzieścia dwa tysiące"},
      {112000, "ZL ", "złotych sto dwanaście tysięcy"},
      {0, "ZL ", "złotych zero"},
      {-5, "ZL ", "złotych_minus pięć"},
      {0.50, "ZL ", "złotych/groszy pięćdziesiąt"},
      {21, "EUR", "EUR dwadzieścia jeden"},
      {1.01, "EUR", "EUR jeden/ jeden"},
      // Further forms and the edges of the range.
      {0.004, "ZL ", "złotych zero"},  // brought to whole grosze first
      {0.005, "ZL ", "złotych/groszy jeden"},
      {10, "ZL", "złotych dziesięć"},
      {15.15, "ZLP", "złotych piętnaście/groszy piętnaście"},
      {1001001, "ZL ", "złotych jeden milion jeden tysiąc jeden"},
      {2002002002, "ZL ", "złotych dwa miliardy dwa miliony dwa tysiące dwa"},
      {5005005005, "ZL ", "złotych pięć miliardów pięć milionów pięć tysięcy pięć"},
      {21000, "ZL ", "złotych dwadzieścia jeden tysięcy"},
      {101000000, "ZL ", "złotych sto jeden milionów"},
      {999999999999.99, "PLN",
       "złotych dziewięćset dziewięćdziesiąt dziewięć miliardów dziewięćset dziewięćdziesiąt "
       "dziewięć milionów dziewięćset dziewięćdziesiąt dziewięć tysięcy dziewięćset "
       "dziewięćdziesiąt dziewięć/groszy dziewięćdziesiąt dziewięć"},
      {3.0, "", " trzy"},  // an empty currency is no złoty
  };
  for (const Case& c : cases) EXPECT_EQ(slownie_pl(c.amount, c.currency), c.words) << c.amount;
}

TEST(Slownie, TheWordsOfOneGroup) {
  struct Case {
    int value;
    const char* text;
    int form;
  } cases[] = {{0, "", 0},
               {1, "jeden", 1},
               {2, "dwa", 2},
               {4, "cztery", 2},
               {5, "pięć", 3},
               {11, "jedenaście", 3},
               {10, "dziesięć", 3},
               {21, "dwadzieścia jeden", 3},
               {22, "dwadzieścia dwa", 2},
               {100, "sto", 3},
               {101, "sto jeden", 3},
               {114, "sto czternaście", 3},
               {999, "dziewięćset dziewięćdziesiąt dziewięć", 3}};
  for (const Case& c : cases) {
    Words w = slowo(c.value);
    EXPECT_EQ(w.text, c.text) << c.value;
    EXPECT_EQ(w.form, c.form) << c.value;
  }
}

TEST(Slownie, DigitByDigit) {
  const std::string syl[10] = {"zer", "jed", "dwa", "trz", "czt",
                               "pie", "sze", "sie", "osi", "dzi"};
  EXPECT_EQ(slownie_digits(123.45, "ZL ", syl), "jed * dwa * trz *  * 45 /100 ZL ");
  EXPECT_EQ(slownie_digits(-7.5, "EUR", syl), "-sie *  * 50 /100 EUR");
  EXPECT_EQ(slownie_digits(0, "ZL ", syl), "zer *  * 00 /100 ZL ");
}

class SlownieSettings : public LibTest {};

TEST_F(SlownieSettings, LangGerOrTheSwitchGivesTheDigitForm) {
  EXPECT_EQ(slownie(cx, 123.45), "złotych sto dwadzieścia trzy/groszy czterdzieści pięć");
  EXPECT_EQ(slownie(cx, 123.45, "ZL ", "T"), "jed * dwa * trz *  * 45 /100 ZL ");
  EXPECT_EQ(slownie(cx, 123.45, "ZL ", "N"),
            "złotych sto dwadzieścia trzy/groszy czterdzieści pięć");
  testkit::write_file(tmp.path() / "lang.ger", "");  // found whatever its letter case
  EXPECT_EQ(slownie(cx, 123.45), "jed * dwa * trz *  * 45 /100 ZL ");
  v().declare("dr_zam_1", Value(" eins "));  // the syllables are settings, trimmed
  EXPECT_EQ(slownie(cx, 1, "EUR"), "eins *  * 00 /100 EUR");
}

}  // namespace
}  // namespace qel::shell::lib
