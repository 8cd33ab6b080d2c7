#include "shell/settings/var_decl.h"

#include <gtest/gtest.h>

#include "platform/vars/var_store.h"

namespace qel::shell::settings {

TEST(VarSpec, FamiliesWidthsAndTypedDefaults) {
  constexpr VarSpec specs[] = {
      {"nmg_##", 'C', "", "", 1, 99},
      {"cen_naz#", 'C', "Cennik - #", "", 1, 4},
      {"std_dr_fisk", 'C', "", "", 0, 0, 64},
      {"std_bcol", 'N', "rgb(230,230,230)", ""},
      {"imp_nrz", 'N', "25", ""},
      {"wal_data", 'D', "1958.03.14", ""},
      {"akt_day", 'D', "", ""},
      {"con_kiedy", 'T', "", ""},
      {"scr_800", 'L', "T", ""},
      {"hib_patn", 'L', "F", ""},
  };
  vars::VarStore s;
  declare_specs(s, specs);
  EXPECT_EQ(s.size(), 99u + 4 + 8);
  EXPECT_TRUE(s.exists("nmg_01"));
  EXPECT_TRUE(s.exists("nmg_99"));
  EXPECT_FALSE(s.exists("nmg_1"));
  EXPECT_EQ(s.get("cen_naz3").text(), "Cennik - 3");
  EXPECT_EQ(s.get("std_dr_fisk").text(), std::string(64, ' '));
  EXPECT_EQ(s.get("std_bcol").number(), 230 + 230 * 256 + 230 * 65536);
  EXPECT_EQ(s.get("imp_nrz").number(), 25);
  EXPECT_EQ(s.get("wal_data").date(), *Date::from_ymd(1958, 3, 14));
  EXPECT_TRUE(s.get("akt_day").is_date());
  EXPECT_TRUE(s.get("akt_day").date().empty());
  EXPECT_TRUE(s.get("con_kiedy").is_datetime());
  EXPECT_TRUE(s.get("scr_800").logical());
  EXPECT_TRUE(s.get("hib_patn").is_logical());
  EXPECT_FALSE(s.get("hib_patn").logical());
}

}  // namespace qel::shell::settings
