// The catalogue login dialog's saving, and the module's procedures reached
// through the registry by name.
#include <gtest/gtest.h>

#include "shell/users/ewis_has_window.h"
#include "shell/users/register_users.h"
#include "shell/users/wis_pass.h"
#include "users_fixture.h"

namespace qel::shell::users {
namespace {

class EwisHasTest : public UsersTest {
 protected:
  EwisHasTest() {
    add_user({{"KOD", Value("ADAM")}, {"IMIE", Value("Adam")}, {"NAZWISKO", Value("Nowak")}});
    v().set("has_user", Value("ADAM"));
  }
  Value call(const char* name, std::vector<Value> args) {
    const Procedure* p = cx.registry().find(name);
    EXPECT_NE(p, nullptr) << name;
    return p ? (*p)(cx, args) : Value();
  }
};

TEST_F(EwisHasTest, SavesTheProtectedFormIntoTheUsersRecord) {
  struct Case {
    const char* user;
    const char* password;
    const char* repeat;
    WisSave result;
    const char* message;
  };
  const Case cases[] = {
      {"adam.wis", "tajne", "tajne2", WisSave::Different, "Podałeś dwa różne hasła..."},
      {"", "tajne", "tajne", WisSave::Empty, "Wpisz coś, nie mogę zapisać takich danych..."},
      {"adam.wis", " ", "", WisSave::Empty, "Wpisz coś, nie mogę zapisać takich danych..."},
      {" adam.wis ", " tajne", "tajne ", WisSave::Saved, ""},
  };
  for (const Case& c : cases) {
    dialogs->clear();
    EXPECT_EQ(save_wis(cx, c.user, c.password, c.repeat, key()), c.result) << c.message;
    if (*c.message) {
      EXPECT_EQ(dialogs->last().text, c.message);
      EXPECT_EQ(stored("ADAM", "WIS_USER"), "") << "nothing written";
    }
  }
  EXPECT_EQ(stored("ADAM", "WIS_USER"), "adam.wis");
  const std::string kept = stored("ADAM", "WIS_PASS");
  EXPECT_TRUE(is_protected_wis(kept));
  EXPECT_EQ(kept.find("tajne"), std::string::npos);
  EXPECT_EQ(decrypt_wis(kept, settings::installation_key(ini)), "tajne");
  EXPECT_EQ(text("has_wis_pass"), "tajne");
}

TEST_F(EwisHasTest, ProceduresByName) {
  register_users(cx.registry(), ini);
  for (const char* n :
       {"get_user", "decr_pas", "crypt_wis", "decrypt_wis", "ewis_has", "tak_nie", "SYS_KODY"})
    EXPECT_TRUE(cx.registry().has(n)) << n;
  const Value stored_form = call("crypt_wis", {Value("Kat@log")});
  EXPECT_TRUE(is_protected_wis(stored_form.text()));
  EXPECT_EQ(call("decrypt_wis", {stored_form}).text(), "Kat@log");
  EXPECT_EQ(call("decrypt_wis", {Value(scramble_wis("Kat@log"))}).text(), "Kat@log");
  EXPECT_EQ(call("crypt_wis", {Value("")}).text(), "");
  EXPECT_TRUE(call("decr_pas", {Value("abc "), Value("ABC")}).logical());
  EXPECT_FALSE(call("decr_pas", {Value("abc"), Value("")}).logical());
}

}  // namespace
}  // namespace qel::shell::users
