#include "platform/vars/name_pattern.h"

#include <gtest/gtest.h>

namespace qel::vars {

TEST(NamePattern, FoldsCaseAndBlanks) {
  EXPECT_EQ(fold_name(" STD_Param "), "std_param");
  EXPECT_EQ(fold_name("ŁĄKA_X"), "łąka_x");
  EXPECT_EQ(fold_name("   "), "");
}

TEST(NamePattern, LikeTakesStarsAndQuestionMarks) {
  struct Case {
    const char* pattern;
    const char* name;
    bool hit;
  } cases[] = {
      {"std_*", "std_param", true},     {"std_*", "STD_NIP", true},
      {"std_*", "sstd_dew_br", false},  {"std_*", "std_", true},
      {"nmg_??", "nmg_01", true},       {"nmg_??", "NMG_99", true},
      {"nmg_??", "nmg_1", false},       {"nmg_??", "nmg_100", false},
      {"imp_*", "impz_pth", false},     {"*", "anything", true},
      {"a*b*c", "axxbyyc", true},       {"a*b*c", "axxbyy", false},
      {"*_k?", "ktg_k1", true},         {"*_k?", "ktg_k10", false},
      {"mb_logo*", "mb_logo_p1", true}, {"?", "ą", true},
      {"akt_day", "AKT_DAY", true},     {"akt_day", "akt_days", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(like(c.pattern, c.name), c.hit) << c.pattern << " ~ " << c.name;
}

}  // namespace qel::vars
