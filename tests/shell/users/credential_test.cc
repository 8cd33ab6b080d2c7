// The password credential, the catalogue password's two stored forms and
// the installation key they are kept under.
#include <gtest/gtest.h>

#include "shell/settings/installation.h"
#include "shell/users/credential.h"
#include "shell/users/wis_pass.h"
#include "testkit/temp_dir.h"

namespace qel::shell::users {
namespace {

// Checks how user passwords are hashed and matched, and how the catalogue password is protected
// under a key kept in qel.ini. decr_pas compares typed text with what hash_password produced or
// with an older plain value, while crypt_wis and decrypt_wis need the same key from
// installation_key both ways.
TEST(Credential, FormsAndMatching) {
  const std::string hashed = hash_password(" Żółw 12 ");
  ASSERT_TRUE(is_hashed(hashed));
  EXPECT_LT(hashed.size(), 128u) << "fits KODY.PASWORD";
  EXPECT_NE(hashed, hash_password("żółw 12")) << "salted";
  struct Case {
    const char* typed;
    std::string stored;
    bool match;
  };
  // Outer blanks and letter case are ignored, Polish letters included, but "zolw" is not "żółw".
  // An unhashed stored value is compared as text, padding aside, and an empty one matches nothing,
  // not even empty input.
  const Case cases[] = {
      {"żółw 12", hashed, true},
      {"ŻÓŁW 12  ", hashed, true},
      {"zolw 12", hashed, false},
      {"żółw 1", hashed, false},
      {"", hashed, false},
      {"Stare1", "STARE1      ", true},
      {" stare1 ", "stare1", true},
      {"stare", "STARE1", false},
      {"", "", false},
      {"x", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(decr_pas(c.typed, c.stored), c.match) << c.typed;
  EXPECT_FALSE(is_hashed("STARE1"));
}

TEST(WisPass, ProtectedAndOlderForms) {
  testkit::TempDir tmp;
  const auto ini = tmp.path() / "qel.ini";
  const std::string key = settings::installation_key(ini);
  ASSERT_EQ(key.size(), 32u);
  for (const char* p : {"a", "Kat@log 7", "hasło z ogonkami ąę", "~~~~"}) {
    const std::string once = crypt_wis(p, key);
    EXPECT_TRUE(is_protected_wis(once)) << p;
    EXPECT_NE(once, crypt_wis(p, key)) << "a nonce of its own";
    EXPECT_EQ(decrypt_wis(once, key), p);
    const std::string old = scramble_wis(p);
    EXPECT_EQ(old.size(), std::string(p).size());
    EXPECT_NE(old.back(), ' ') << "a blank at the end would be lost in the field";
    // The added blanks imitate a padded field. Reading strips them, which loses nothing because
    // the older form never ends in a blank.
    EXPECT_EQ(decrypt_wis(old + "   ", key), p) << "older form read back";
  }
  EXPECT_EQ(crypt_wis("", key), "");
  EXPECT_EQ(decrypt_wis("", key), "");
  // As long as a real key, so the empty result comes from the wrong key and not from a wrong
  // length.
  std::string other(32, 'x');
  EXPECT_EQ(decrypt_wis(crypt_wis("tajne", key), other), "") << "another key opens nothing";
  std::string longest(max_wis_password(), 'p');
  EXPECT_LE(crypt_wis(longest, key).size(), kWisPassWidth);
  // One character over the limit gives an empty result instead of a cut one that could not be read
  // back.
  EXPECT_EQ(crypt_wis(longest + "p", key), "") << "too long for the field";
}

TEST(InstallationKey, AddedOnceBesideTheInstallersLines) {
  testkit::TempDir tmp;
  const auto ini = tmp.path() / "qel.ini";
  settings::Installation inst;
  inst.line_adr1 = "Firma";
  ASSERT_TRUE(settings::write_installation(ini, inst));
  const std::string key = settings::installation_key(ini);
  ASSERT_EQ(key.size(), 32u);
  EXPECT_EQ(settings::installation_key(ini), key);
  auto back = settings::read_installation(ini);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->line_adr1, "Firma");
  EXPECT_EQ(back->line_kod_kor, "Kowale budowali");
  EXPECT_EQ(back->line_kod_hist, "znam tu drogi");
  // The structure read back is written over the same file, and the key already there has to
  // survive.
  ASSERT_TRUE(settings::write_installation(ini, *back));
  EXPECT_EQ(settings::installation_key(ini), key) << "the installer's rewrite keeps it";
}

}  // namespace
}  // namespace qel::shell::users
