// The catalogue login dialog's saving, and the module's procedures reached
// through the registry by name.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "platform/text/codepage.h"
#include "platform/ui/text_box.h"
#include "shell/users/ewis_has_window.h"
#include "shell/users/register_users.h"
#include "shell/users/wis_pass.h"
#include "users_fixture.h"

namespace qel::shell::users {
namespace {

// Saves the catalogue login in three ways: through save_wis() directly, through the EwisHas dialog
// driven by its controls, and through procedures found in the registry by name. KODY holds one
// user, ADAM, and has_user names whose record the saving goes to. Results are read in two places:
// stored() gives what KODY keeps, text() what the variables of this run hold, and the two may
// differ when a save is refused.
class EwisHasTest : public UsersTest {
 protected:
  // UsersTest's constructor has run by now, so the variables are declared and the session attached
  // before KODY and has_user are written.
  EwisHasTest() {
    add_user({{"KOD", Value("ADAM")}, {"IMIE", Value("Adam")}, {"NAZWISKO", Value("Nowak")}});
    v().set("has_user", Value("ADAM"));
  }
  // An unknown name fails the test and gives an empty Value, so the null pointer is not called.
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
  // The refusals come first: they check that WIS_USER is still empty, which the last row ends. A
  // password of one blank with an empty repeat counts as nothing typed, not as two different ones,
  // while " tajne" and "tajne " are the same once trimmed.
  const Case cases[] = {
      {"adam.wis", "tajne", "tajne2", WisSave::Different, "Podałeś dwa różne hasła..."},
      {"", "tajne", "tajne", WisSave::Empty, "Wpisz coś, nie mogę zapisać takich danych..."},
      {"adam.wis", " ", "", WisSave::Empty, "Wpisz coś, nie mogę zapisać takich danych..."},
      {" adam.wis ", " tajne", "tajne ", WisSave::Saved, ""},
  };
  for (const Case& c : cases) {
    dialogs->clear();
    EXPECT_EQ(save_wis(cx, c.user, c.password, c.repeat, key()), c.result) << c.message;
    // An empty message marks the row that saves. The dialogs are cleared before each row, so
    // last() is read just where a message is expected.
    if (*c.message) {
      EXPECT_EQ(dialogs->last().text, c.message);
      EXPECT_EQ(stored("ADAM", "WIS_USER"), "") << "nothing written";
    }
  }
  EXPECT_EQ(stored("ADAM", "WIS_USER"), "adam.wis");
  // The protected form is checked by decrypting it with the key from the same qel.ini that key()
  // reads, not against a fixed text.
  const std::string kept = stored("ADAM", "WIS_PASS");
  EXPECT_TRUE(is_protected_wis(kept));
  EXPECT_EQ(kept.find("tajne"), std::string::npos);
  EXPECT_EQ(decrypt_wis(kept, settings::installation_key(ini)), "tajne");
  EXPECT_EQ(text("has_wis_pass"), "tajne");
}

// The dialog as the user fills it: what it shows on opening, the refusals
// that keep it open (the typed values serving at once), and what KODY keeps.
TEST_F(EwisHasTest, TheDialogKeepsTheTypedValuesAndStoresOnlyWhatPasses) {
  v().set("has_imie", Value("Adam"));
  v().set("has_nazwisko", Value("Nowak"));
  v().set("has_wis_user", Value("stary"));
  v().set("has_wis_pass", Value("stare"));
  EwisHas d(cx, key());
  d.open_modal();
  EXPECT_EQ(d.who_box()->value(), "Adam Nowak  (ADAM)");
  EXPECT_TRUE(d.who_box()->isReadOnly());
  EXPECT_EQ(d.user_box()->value(), "stary");
  EXPECT_EQ(d.password_box()->value(), "stare");
  EXPECT_TRUE(d.password_box()->masked());
  EXPECT_TRUE(d.repeat_box()->masked());
  EXPECT_EQ(d.repeat_box()->value(), "") << "keeping the password needs it typed again";
  EXPECT_FALSE(d.window_style().close_box);

  // Longer than WIS_USER: of the 150 letters KODY keeps 100, while has_wis_user keeps all 150.
  const std::string login150(150, 'L');
  struct Step {
    std::string user, password, repeat;
    const char* message;
    bool stays_open;
    std::string kody_user;  // WIS_USER after the step
  };
  // The steps share one open dialog, so the one that closes it has to be the last.
  const Step steps[] = {
      {"nowy", "a", "b", "Podałeś dwa różne hasła...", true, ""},
      {"", "x", "x", "Wpisz coś, nie mogę zapisać takich danych...", true, ""},
      {" " + login150 + " ", " tajne ", "tajne", "", false, std::string(100, 'L')},
  };
  for (const Step& st : steps) {
    dialogs->clear();
    d.user_box()->set_value(st.user);
    d.password_box()->set_value(st.password);
    d.repeat_box()->set_value(st.repeat);
    // The focus is put in the repeat box of an active window, so finding it in the login box after
    // a refusal proves that the dialog moved it.
    QApplication::setActiveWindow(&d);
    d.repeat_box()->setFocus();
    QTest::mouseClick(d.button("bt_ok"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(d.is_open(), st.stays_open) << st.user;
    EXPECT_EQ(dialogs->shown().empty() ? "" : dialogs->last().text, st.message);
    EXPECT_EQ(stored("ADAM", "WIS_USER"), st.kody_user) << st.user;
    // The typed values serve this run whether stored or not.
    EXPECT_EQ(text("has_wis_user"), text::alltrim(st.user));
    EXPECT_EQ(text("has_wis_pass"), text::alltrim(st.password));
    if (std::string(st.message) == "Wpisz coś, nie mogę zapisać takich danych...")
      EXPECT_EQ(QApplication::focusWidget(), d.user_box()) << "the login is to be typed";
    // Two different passwords empty both boxes, yet has_wis_pass still holds the "a" typed in the
    // first step.
    if (std::string(st.message) == "Podałeś dwa różne hasła...") {
      EXPECT_EQ(d.password_box()->value(), "");
      EXPECT_EQ(d.repeat_box()->value(), "");
    }
  }
  const std::string kept = stored("ADAM", "WIS_PASS");
  EXPECT_EQ(kept.find("tajne"), std::string::npos) << "never in clear";
  EXPECT_EQ(decrypt_wis(kept, settings::installation_key(ini)), "tajne");
}

// A user without a record in KODY: the dialog closes, nothing is stored,
// and the typed login serves until the next login.
TEST_F(EwisHasTest, AUserWithoutARecordKeepsTheTypedLoginForThisRun) {
  // KODY has ADAM alone, so the lookup of EWA fails. ADAM's empty WIS_USER then shows that her
  // login was not written to his record.
  v().set("has_user", Value("EWA"));
  EXPECT_EQ(save_wis(cx, "ewa.wis", "haslo", "haslo", key()), WisSave::NoRecord);
  EXPECT_EQ(stored("ADAM", "WIS_USER"), "");
  EXPECT_EQ(text("has_wis_user"), "ewa.wis");
  EXPECT_EQ(text("has_wis_pass"), "haslo");
}

TEST_F(EwisHasTest, ProceduresByName) {
  register_users(cx.registry(), ini);
  for (const char* n :
       {"get_user", "decr_pas", "crypt_wis", "decrypt_wis", "ewis_has", "tak_nie", "SYS_KODY"})
    EXPECT_TRUE(cx.registry().has(n)) << n;
  // The value goes through both procedures and comes back with its capitals and the @ unchanged.
  const Value stored_form = call("crypt_wis", {Value("Kat@log")});
  EXPECT_TRUE(is_protected_wis(stored_form.text()));
  EXPECT_EQ(call("decrypt_wis", {stored_form}).text(), "Kat@log");
  // decrypt_wis also reads the form scramble_wis() makes, which older records may hold.
  EXPECT_EQ(call("decrypt_wis", {Value(scramble_wis("Kat@log"))}).text(), "Kat@log");
  // An empty password stays empty and gets no protected form.
  EXPECT_EQ(call("crypt_wis", {Value("")}).text(), "");
  // The comparison ignores case and the blank at the end, but an empty second text does not match
  // "abc".
  EXPECT_TRUE(call("decr_pas", {Value("abc "), Value("ABC")}).logical());
  EXPECT_FALSE(call("decr_pas", {Value("abc"), Value("")}).logical());
}

}  // namespace
}  // namespace qel::shell::users
