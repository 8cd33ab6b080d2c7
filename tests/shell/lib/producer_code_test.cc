#include "shell/lib/producer_code.h"

#include <gtest/gtest.h>

#include "lib_fixture.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"

namespace qel::shell::lib {
namespace {

class ProducerCode : public LibTest {
 protected:
  ProducerCode() { settings::declare_group(cx, settings::groups::kIndUkl); }
};

TEST_F(ProducerCode, LayoutsByLetter) {
  v().set("ind_u_t9", Value(std::string("Q")));
  v().set("ind_u_u9", Value(std::string("XX.XX/X X-XX")));
  v().set("ind_u_t10", Value(std::string("Q")));
  v().set("ind_u_u10", Value(std::string("X/XXXX")));
  struct Case {
    const char* code;
    const char* letter;
    const char* shown;
  } cases[] = {
      {"12345678901234567", "A", "123-456-78-90-1234567"},
      {"1234", "A", "123-4"},
      {"1234", "a", "123-4"},
      {"123456789012345678", "A", "123-456-78-90-1234567"},  // beyond the mask's X count
      {"AB12", "", "AB12                "},
      {"123456789012345678901234", "", "12345678901234567890"},
      {"  AB-12--  ", "Z", "AB-12"},  // no pair carries Z
      {"12345", "Q", "1/2345"},       // the last pair counts
      {"", "A", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cnv_prod(cx, c.code, c.letter), c.shown) << c.code << "/" << c.letter;
}

TEST(ProducerCodeMask, BlankEndsTheMaskAndPunctuationIsCopied) {
  EXPECT_EQ(lay_out_code("123456", "XX.XX/X X"), "12.34/5");
  EXPECT_EQ(lay_out_code("12", "XX-XX-"), "12");
}

}  // namespace
}  // namespace qel::shell::lib
