#include "catalogue/main/catalogue_search.h"

#include "catalogue_fixture.h"

namespace qel::catalogue {
namespace {

using testing::CatalogueTest;

class SearchTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    goods(1234567, {{"kod_prod", Value("9100")}, {"nazwa", Value("Filtr oleju")}});
    goods(123, {{"kod_prod", Value("AB-1")}, {"kod_dostaw", Value("123X")}});
    goods(12345678, {{"kod_prod", Value("ZZ")}, {"nazwa", Value("Osiem cyfr")}});
    goods(77, {{"kod_prod", Value("77K")},
               {"info_1", Value("opis pierwszy")},
               {"nazwa", Value("Łożysko")},
               {"zamiennik", Value("SUB-9")}});
    goods(9100, {{"kod_prod", Value("Q1")}});
  }
  void index_first(bool on) {
    std::string p(53, '0');
    if (on) p[23] = '4';
    set("std_param", Value(p));
  }
};

TEST_F(SearchTest, CascadeOfTags) {
  struct Case {
    const char* text;
    bool index_first;
    double found;  // 0: not found
    int tag;
  } cases[] = {
      {"9100", false, 1234567, kTagCode},        // producer code before the index
      {"9100", true, 9100, kTagIndex},           // position 24 "4": the index first
      {"123x", false, 123, kTagSupplierCode},    // upper-cased, supplier's code
      {"123", false, 123, kTagSupplierCode},     // a prefix of 123X, before the index
      {"12345678", false, 12345678, kTagIndex},  // eight digits: its own index first
      {"12345670", false, 1234567, kTagIndex},   // then the seven with a check digit
      {"123A", false, 0, kTagSubstitute},        // a letter: never by index
      {"OPIS", false, 77, kTagInfo1},
      {"łoż", false, 77, kTagName},
      {"SUB", false, 77, kTagSubstitute},
      {"77K", true, 77, kTagCode},  // digits and letters: at the code step
  };
  for (const Case& c : cases) {
    index_first(c.index_first);
    ASSERT_TRUE(on(9100));
    const SeekResult r = p_seek(cx_, c.text);
    EXPECT_EQ(r.found, c.found != 0) << c.text;
    EXPECT_EQ(r.tag, c.tag) << c.text;
    EXPECT_EQ(cn_index(), c.found != 0 ? c.found : 9100) << c.text;
  }
}

TEST_F(SearchTest, EmptyTextShowsTheFirstItemOfTheFirstStep) {
  index_first(false);
  const SeekResult r = p_seek(cx_, "");
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.tag, kTagCode);
  EXPECT_EQ(cn_index(), 77);  // "77K" sorts first
}

TEST_F(SearchTest, NotFoundAtTheEndStaysAtTheEnd) {
  s().go_bottom("CN");
  s().skip(1, "CN");
  ASSERT_TRUE(s().eof("CN"));
  EXPECT_FALSE(p_seek(cx_, "NOTHING").found);
  EXPECT_TRUE(s().eof("CN"));
}

TEST(IndexKey, CheckDigitRule) {
  EXPECT_EQ(index_key("12345670"), "12345670");
  EXPECT_EQ(check_digit_key("12345670"), " 1234567");
  EXPECT_EQ(check_digit_key("00000005"), "");  // the first seven are 0
  EXPECT_EQ(check_digit_key("1234567"), "");
  EXPECT_EQ(index_key("42AB"), "      42");
  EXPECT_TRUE(digits_only(""));
  EXPECT_FALSE(digits_only("12 "));
}

}  // namespace
}  // namespace qel::catalogue
