#include "shell/settings/installation.h"

#include "settings_fixture.h"

namespace qel::shell::settings {

class InstallationFile : public SettingsTest {};

TEST_F(InstallationFile, RoundTripsAndSkipsUnknownNames) {
  Installation inst;
  inst.line_adr1 = " Zakład Łączności ";  // quoted, so the blanks survive
  inst.line_adr3 = "00-950 Warszawa";
  inst.line_biuro = "1";
  inst.adf_2 = "klient";
  inst.test_moto = true;
  inst.drives['c'] = "/srv/qel/c";
  const auto file = tmp.path() / std::string(kInstallationFile);
  ASSERT_TRUE(write_installation(file, inst));
  testkit::write_file(file, testkit::read_file(file) + "unknown = 1\nno equals sign\n");
  auto back = read_installation(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->line_adr1, inst.line_adr1);
  EXPECT_EQ(back->line_adr3, inst.line_adr3);
  EXPECT_EQ(back->line_biuro, "1");
  EXPECT_EQ(back->adf_2, "klient");
  EXPECT_FALSE(back->test_db);
  EXPECT_TRUE(back->test_moto);
  EXPECT_EQ(back->drives.at('c'), "/srv/qel/c");
  EXPECT_FALSE(read_installation(tmp.path() / "none.ini"));

  declare_installation(cx, *back);
  EXPECT_EQ(v().get(drive_variable('C')).text(), "/srv/qel/c");
  EXPECT_TRUE(v().get("test_moto").logical());
  EXPECT_EQ(v().get("foa_adr2").text(), "");
}

TEST_F(InstallationFile, GeneralPasswordIsAHashCheckedInUpperCase) {
  const std::string hash = hash_general_password("ab1ź");
  ASSERT_FALSE(hash.empty());
  EXPECT_EQ(hash.find("AB1Ź"), std::string::npos);
  EXPECT_TRUE(general_password_matches(hash, "AB1Ź"));
  EXPECT_TRUE(general_password_matches(hash, "ab1ź "));
  EXPECT_FALSE(general_password_matches(hash, "AB1Z"));
  EXPECT_FALSE(general_password_matches(hash, ""));
  EXPECT_FALSE(general_password_matches("", "AB1Ź"));      // no built-in password
  EXPECT_FALSE(general_password_matches("AB1Ź", "AB1Ź"));  // a clear text is no hash

  Installation inst;
  inst.line_haslo = hash;
  const auto file = tmp.path() / std::string(kInstallationFile);
  ASSERT_TRUE(write_installation(file, inst));
  EXPECT_EQ(testkit::read_file(file).find("AB1"), std::string::npos);
  declare_installation(cx, *read_installation(file));
  EXPECT_TRUE(check_general_password(cx, "aB1Ź"));
  EXPECT_FALSE(check_general_password(cx, "QQQQ"));
}

}  // namespace qel::shell::settings
