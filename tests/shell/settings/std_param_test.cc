#include "shell/settings/std_param.h"

#include "settings_fixture.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"

namespace qel::shell::settings {

TEST(StdParam, CompletionFromThePattern) {
  struct Case {
    std::string stored, completed;
  } cases[] = {
      {std::string(kWzorParam.substr(0, 40)), std::string(kWzorParam)},
      {"1111 ", "1111" + std::string(kWzorParam.substr(4))},  // the blank goes first
      {"", std::string(kWzorParam)},
      {std::string(53, '1'), std::string(53, '1')},
      {std::string(60, '1'), std::string(60, '1')},  // longer keeps its extra positions
  };
  for (const auto& c : cases) EXPECT_EQ(complete_std_param(c.stored), c.completed) << c.stored;
  EXPECT_EQ(complete_std_param(kWzorParam.substr(0, 40)).substr(40), "0000010000001");
}

TEST(StdParam, PositionsBeyondTheEndReadEmpty) {
  EXPECT_EQ(param_at("0101", 2), "1");
  EXPECT_EQ(param_at("0101", 5), "");
  EXPECT_FALSE(param_on("0101", 5));
  EXPECT_FALSE(param_on("0101", 0));
  EXPECT_TRUE(param_on(kWzorParam, 53));
}

class StdLoad : public SettingsTest {
 protected:
  // STD.MEM holding `param`, loaded as at start-up, with the late flags derived.
  void load_with(const std::string& param) {
    write_mem(data / "STD.MEM", {{"std_param", Value(param)}});
    load_group(cx, groups::kStd);
    derive_late_std_flags(cx);
  }
  static std::string with(int pos, char c) {
    std::string p(kWzorParam);
    p[static_cast<size_t>(pos - 1)] = c;
    return p;
  }
};

TEST_F(StdLoad, ShortStoredTextIsCompletedInMemoryOnly) {
  const std::string forty(kWzorParam.substr(0, 40));
  write_mem(data / "STD.MEM", {{"std_param", Value(forty)}});
  load_group(cx, groups::kStd);
  EXPECT_EQ(v().get("std_param").text(), kWzorParam);
  EXPECT_EQ(read_mem(data / "STD.MEM").get("std_param").text(), forty);
}

TEST_F(StdLoad, MissingFileGivesThePattern) {
  load_group(cx, groups::kStd);
  EXPECT_EQ(v().get("std_param").text(), kWzorParam);
  EXPECT_EQ(v().get("wzor_param").text(), kWzorParam);
}

TEST_F(StdLoad, DerivedFlagsFollowTheirPositions) {
  struct Case {
    int pos;
    char c;
    const char* var;
    Value want;
  } cases[] = {
      {7, '1', "test_keb", Value(true)},
      {7, '0', "test_keb", Value(false)},
      {28, '1', "test_qv", Value(true)},
      {12, '1', "test_jux_stan", Value(true)},
      {32, '1', "sec_line", Value(false)},
      {32, '0', "sec_line", Value(true)},
      {33, '5', "glob_mil", Value(5)},
      {33, 'A', "glob_mil", Value(0)},
      {37, '1', "no_org", Value(true)},
      {45, '1', "glob_par", Value("Faktura (P)")},
      {45, '0', "glob_par", Value("Paragon")},
      {30, '1', "glob_pic", Value("99-9-999")},
      {30, '0', "glob_pic", Value("99999999")},
      {21, '1', "glob_konta", Value("TAK")},
      {21, '0', "glob_konta", Value("NIE")},
      {24, '4', "z_ord", Value(4)},
      {24, '6', "z_ord", Value(6)},
      {24, '0', "z_ord", Value(2)},
      {24, '7', "z_ord", Value(2)},
      {24, 'x', "z_ord", Value(2)},
  };
  for (const auto& c : cases) {
    load_with(with(c.pos, c.c));
    EXPECT_TRUE(v().get(c.var) == c.want) << c.var << " with position " << c.pos << " = " << c.c;
  }
  load_with("0");  // a one-flag string: the rest comes from the pattern
  EXPECT_EQ(v().get("z_ord").number(), 1);
}

TEST_F(StdLoad, AccountsCopiesAndTheCurrencyMarker) {
  write_mem(data / "STD.MEM", {{"std_konto", Value("12 3456")},
                               {"std_il_fak", Value(3)},
                               {"std_rabdr", Value(1)},
                               {"std_uwagi", Value("uw")},
                               {"std_oskor", Value("N")}});
  testkit::write_file(data / "CDB.MEM", "");
  load_group(cx, groups::kStd);
  derive_late_std_flags(cx);
  EXPECT_EQ(v().get("std_konto2").text(), "12 3456");  // all-zero takes std_konto
  EXPECT_EQ(v().get("glob_bank").text(), "12 3456");
  EXPECT_EQ(v().get("sstd_dew_br").text(), "T");
  EXPECT_EQ(v().get("fp_ile").number(), 3);
  EXPECT_EQ(v().get("fp_rab").number(), 1);
  EXPECT_EQ(v().get("fp_uw").text(), "uw");
  EXPECT_FALSE(v().get("os_kor").logical());
}

}  // namespace qel::shell::settings
