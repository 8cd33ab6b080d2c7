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

TEST_F(InstallationFile, KeepingTheGeneralPasswordRewritesOnlyItsLine) {
  const auto file = tmp.path() / std::string(kInstallationFile);
  testkit::write_file(file,
                      "# od instalatora\r\nline_adr1 = \" Firma \"\r\nLINE_HASLO = \"abcd\"\n"
                      "line_haslo = zapas\ntest_moto = 1\n");
  ASSERT_TRUE(keep_general_password(file, "$argon2id$v=19$m=65536,t=2,p=1$c29s$aGFzaA"));
  EXPECT_EQ(testkit::read_file(file),
            "# od instalatora\r\nline_adr1 = \" Firma \"\r\n"
            "line_haslo = $argon2id$v=19$m=65536,t=2,p=1$c29s$aGFzaA\ntest_moto = 1\n");
  const auto back = read_installation(file);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->line_haslo, "$argon2id$v=19$m=65536,t=2,p=1$c29s$aGFzaA");
  EXPECT_EQ(back->line_adr1, " Firma ");

  testkit::write_file(file, "line_adr1 = X\n");
  ASSERT_TRUE(keep_general_password(file, "$argon2id$h"));
  EXPECT_EQ(read_installation(file)->line_haslo, "$argon2id$h") << "added when missing";
  EXPECT_FALSE(keep_general_password(tmp.path() / "none.ini", "$argon2id$h"));
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "none.ini"));
  for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
    EXPECT_EQ(e.path().filename().string().find("qel.ini."), std::string::npos)
        << "no part-written file left beside it: " << e.path();
}

// The file holds the installation key: every way the program writes it
// leaves it to its owner alone, whatever it was before.
TEST_F(InstallationFile, WrittenForItsOwnerOnly) {
  namespace fs = std::filesystem;
  const fs::perms owner = fs::perms::owner_read | fs::perms::owner_write;
  auto mode = [](const fs::path& f) { return fs::status(f).permissions() & fs::perms::all; };
  const auto file = tmp.path() / std::string(kInstallationFile);
  ASSERT_FALSE(installation_key(file).empty());
  EXPECT_EQ(mode(file), owner) << "made by the key";

  fs::permissions(file, fs::perms::all);
  ASSERT_TRUE(write_installation(file, *read_installation(file)));
  EXPECT_EQ(mode(file), owner) << "rewritten";

  fs::permissions(file, fs::perms::all);
  ASSERT_TRUE(keep_general_password(file, "$argon2id$h"));
  EXPECT_EQ(mode(file), owner) << "the password kept";

  testkit::write_file(file, "line_adr1 = X\n");
  fs::permissions(file, fs::perms::all);
  ASSERT_FALSE(installation_key(file).empty());
  EXPECT_EQ(mode(file), owner) << "the key added";

  const auto made = tmp.path() / "nowy.ini";
  ASSERT_TRUE(write_installation(made, Installation{}));
  EXPECT_EQ(mode(made), owner) << "made by the installer's side";
}

}  // namespace qel::shell::settings
