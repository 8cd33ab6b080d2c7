// The login of get_user: the cases of the form as a table, then the first
// password, the values taken over, the day file and the catalogue password.
#include <gtest/gtest.h>

#include "shell/users/credential.h"
#include "shell/users/day_file.h"
#include "shell/users/login.h"
#include "shell/users/wis_pass.h"
#include "testkit/temp_dir.h"
#include "users_fixture.h"

namespace qel::shell::users {
namespace {

// Logs users in through Login, which does the form's work without a window: open() looks for a
// login to prefill, leave_login() finds the user, confirm() checks the password and view() tells
// what the form would show. The four users in KODY take different branches: a hashed password, one
// in clear, a blocked user and one with no password yet. A confirmed login copies the record into
// the has_ variables and may write back to KODY, so the tests read the view, the variables and the
// record. All logins of a test share one context, and what one leaves behind the next one meets.
class LoginTest : public UsersTest {
 protected:
  LoginTest() {
    // ADAM and ZBLK share this hash, so when ZBLK is refused with "tajne" the password cannot be
    // the cause.
    const std::string tajne = hash_password("Tajne");
    add_user({{"KOD", Value("ADAM")},
              {"IMIE", Value("Adam")},
              {"NAZWISKO", Value("Nowak")},
              {"PASWORD", Value(tajne)},
              {"ACC_MOD", Value("AKSZ")},
              {"KASA", Value(0)},
              {"NR_PRAC", Value(12)},
              {"MAGAZYN", Value("01,02")},
              {"LANG", Value("DE")},
              {"RABAT_T", Value(15)},
              {"FOLDER", Value("c:\\adam")}});
    // EWA's record holds what a login has to put right: a password in clear, a language read as PL
    // and a folder with a blank in it.
    add_user({{"KOD", Value("EWA")},
              {"IMIE", Value("Ewa")},
              {"NAZWISKO", Value("Lis")},
              {"PASWORD", Value("Haslo1")},
              {"ACC_MOD", Value("S")},
              {"KASA", Value(3)},
              {"LANG", Value("EN")},
              {"FOLDER", Value("c:\\moje dane")}});
    add_user({{"KOD", Value("ZBLK")},
              {"IMIE", Value("Zenon")},
              {"NAZWISKO", Value("Blok")},
              {"PASWORD", Value(tajne)},
              {"ACC_MOD", Value("BLOKADA")}});
    // No PASWORD is given, so the first login of this user has to set one.
    add_user({{"KOD", Value("NOWY")}, {"IMIE", Value("Nowy")}, {"NAZWISKO", Value("Ktoś")}});
  }

  // The form's way: the focus leaves the login box, then "Zatwierdź...".
  Login login_as(const char* login, const char* password, const char* repeat = "") {
    // For a blocked user leave_login() closes the form already. confirm() follows all the same and
    // must add no second message, which the single title expected for zblk checks.
    Login l(cx, key());
    l.open();
    l.leave_login(login);
    l.confirm(login, password, repeat);
    return l;
  }
};

TEST_F(LoginTest, Cases) {
  struct Case {
    const char* login;
    const char* password;
    const char* repeat;
    // Both true is a login, closed alone a refusal, and both false a form that stays open for
    // another try.
    bool closed, confirmed;
    const char* has_user;
    const char* title;  // of the one message shown, "" for none
    const char* name_line;
  };
  // has_user is "demo" before each row: a refused password leaves it so, an unknown login empties
  // it. "EWA " has a blank because KOD is four characters wide. The nowy rows depend on their
  // order: with an empty repeat or "abc x" no password is set, so " abc", equal to "abc" once
  // trimmed, can still be the first one.
  const Case cases[] = {
      {"adam", " tajne ", "", true, true, "ADAM", "", "Adam Nowak"},
      {"ewa", "HASLO1", "", true, true, "EWA ", "", "Ewa Lis"},
      {"zblk", "tajne", "", true, false, "demo", "Nic z tego...", "Zenon Blok"},
      {"ADAM", "tajny", "", true, false, "demo", "Błędne hasło...", "Adam Nowak"},
      {"xyz", "tajne", "", false, false, "", "", "nieznany użytkownik..."},
      {"", "tajne", "", false, false, "", "Nic z tego", "nieznany użytkownik..."},
      {"nowy", "abc", "", false, false, "demo", "", "Nowy Ktoś"},
      {"nowy", "abc", "abc x", false, false, "demo", "", "Nowy Ktoś"},
      {"nowy", "abc", " abc", true, true, "NOWY", "", "Nowy Ktoś"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.login) + "/" + c.password + "/" + c.repeat);
    // The rows share one context. Without the reset, the name taken over by a confirmed row would
    // still stand when a refused row expects it empty.
    settings::declare_user_defaults(cx);
    v().set("has_user", Value("demo"));
    dialogs->clear();
    Login l = login_as(c.login, c.password, c.repeat);
    EXPECT_EQ(l.view().closed, c.closed);
    EXPECT_EQ(l.view().confirmed, c.confirmed);
    EXPECT_EQ(l.view().name_line, c.name_line);
    EXPECT_EQ(text("has_user"), c.has_user);
    // The whole list is compared, so a second message fails the row as well as a missing one.
    EXPECT_EQ(titles(), std::string(c.title).empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{c.title});
    // The name line may show the user found, but a refused login must not leave the name in the
    // variables.
    if (c.closed && !c.confirmed) {
      EXPECT_EQ(text("has_imie"), "");
      EXPECT_EQ(text("has_nazwisko"), "");
    }
  }
  EXPECT_TRUE(is_hashed(stored("EWA", "PASWORD"))) << "the clear form is replaced";
  EXPECT_TRUE(is_hashed(stored("NOWY", "PASWORD"))) << "the first password is set";
}

TEST_F(LoginTest, FirstPasswordTypedTwiceThenAsked) {
  Login first(cx, key());
  first.open();
  // leave_login() is left out here: confirm() finds the user by itself.
  first.confirm("nowy", "Pierwsze", "");
  LoginView shown = first.take_requests();
  EXPECT_TRUE(shown.repeat_visible);
  EXPECT_TRUE(shown.empty_repeat);
  EXPECT_EQ(shown.focus, LoginView::Focus::Repeat);
  EXPECT_EQ(stored("NOWY", "PASWORD"), "") << "nothing stored before the second entry";
  first.confirm("nowy", "Pierwsze", "Pierwszeee");
  EXPECT_FALSE(first.view().closed) << "a repeat with characters added only asks again";
  // The same form goes on after the refused repeat, so a slip in the second entry does not end the
  // login.
  first.confirm("nowy", "Pierwsze", "Pierwsze");
  ASSERT_TRUE(first.view().confirmed);
  EXPECT_TRUE(is_hashed(stored("NOWY", "PASWORD")));

  EXPECT_TRUE(login_as("nowy", "  PIERWSZE").view().confirmed) << "case and blanks ignored";
  // One letter short: the beginning of the password is not enough.
  EXPECT_FALSE(login_as("nowy", "pierwsz").view().confirmed);
}

TEST_F(LoginTest, ConfirmedLoginFillsTheUserValues) {
  // mb_logo1 is to come from this variable, although the LOGO.MEM written below holds another
  // value under that name.
  v().declare("line_adr1", Value("Firma Handlowa"));
  std::filesystem::create_directories(cdrive / "adam");
  vars::VarStore logo;
  logo.declare("mb_logo2", Value("Z folderu Adama"));
  logo.declare("mb_logo1", Value("nadpisane"));
  ASSERT_TRUE(logo.save(cdrive / "adam" / "LOGO.MEM"));
  // A value other than 0, so that the 0 read after the login proves a reset.
  v().set("lp_fisk", Value(4));

  ASSERT_TRUE(login_as("adam", "tajne").view().confirmed);
  EXPECT_EQ(text("has_imie"), "Adam");
  EXPECT_EQ(text("has_nazwisko"), "Nowak");
  EXPECT_EQ(text("has_status"), "AKSZ");
  EXPECT_EQ(text("has_magazyn"), "01,02");
  EXPECT_EQ(text("has_folder"), "c:\\adam");
  EXPECT_EQ(text("glob_lang"), "DE");
  EXPECT_EQ(v().get("has_kasa").number(), 1) << "desk 0 counts as 1";
  EXPECT_EQ(v().get("has_prac").number(), 12);
  EXPECT_EQ(v().get("has_rabat_t").number(), 15);
  EXPECT_EQ(v().get("lp_fisk").number(), 0);
  EXPECT_EQ(text("mb_logo2"), "Z folderu Adama") << "the user's LOGO.MEM";
  EXPECT_EQ(text("mb_logo1"), "Firma Handlowa");
  // field() reads the record KODY stands on, so ADAM is sought first. The time comes from the test
  // clock and can be compared exactly.
  ASSERT_TRUE(open_kody(cx) && seek_login(cx, "ADAM"));
  EXPECT_EQ(s().field(kKody, "LOG_IN")->datetime(), clock->now());

  // A second login in the same context has to replace Adam's values, not add to them.
  ASSERT_TRUE(login_as("ewa", "haslo1").view().confirmed);
  EXPECT_EQ(text("has_folder"), "c:\\") << "a folder holding a blank";
  EXPECT_EQ(text("glob_lang"), "PL") << "EN reads as PL";
  EXPECT_EQ(v().get("has_kasa").number(), 3);
}

TEST_F(LoginTest, CancelAfterAKnownLoginKeepsTheRights) {
  Login l(cx, key());
  l.open();
  l.leave_login("adam");
  EXPECT_EQ(l.view().name_line, "Adam Nowak");
  l.cancel();
  EXPECT_TRUE(l.view().closed);
  EXPECT_FALSE(l.view().confirmed);
  // Adam's record holds AKSZ, so the D at the end tells that his rights were not taken over.
  // has_prac below would likewise read 12, not 1.
  EXPECT_EQ(text("has_status"), "AKSZD");
  EXPECT_EQ(text("has_imie"), "");
  EXPECT_EQ(text("has_nazwisko"), "");
  EXPECT_EQ(text("has_user"), "demo");
  EXPECT_EQ(v().get("has_kasa").number(), 1);
  EXPECT_EQ(v().get("has_prac").number(), 1);
}

TEST_F(LoginTest, DayFilePrefillsTheLoginAndHoldsNoPassword) {
  Login none(cx, key());
  none.open();
  EXPECT_FALSE(none.prefilled()) << "without c:\\tarmel\\logs nothing is kept";
  ASSERT_TRUE(login_as("adam", "tajne").view().confirmed);
  EXPECT_FALSE(std::filesystem::exists(cdrive / "tarmel")) << "the folder is never made";

  const auto logs = make_logs();
  // The file is dated four days before the test clock's 2024-03-05. The next login removes it and
  // writes one named after the current day.
  testkit::write_file(logs / "20240301.has", "stary");
  ASSERT_TRUE(login_as("adam", "tajne").view().confirmed);
  EXPECT_FALSE(std::filesystem::exists(logs / "20240301.has"));
  ASSERT_TRUE(std::filesystem::exists(logs / "20240305.has"));
  EXPECT_EQ(testkit::read_file(logs / "20240305.has").find("TAJNE"), std::string::npos);

  // A new Login stands for the next opening of the form and gets the name from the day file alone.
  Login next(cx, key());
  next.open();
  ASSERT_TRUE(next.prefilled());
  EXPECT_EQ(*next.prefilled(), "adam");
  next.confirm("adam", "zle", "");
  EXPECT_FALSE(next.view().confirmed);
  EXPECT_FALSE(std::filesystem::exists(logs / "20240305.has")) << "a wrong password erases it";
}

TEST_F(LoginTest, BlockedLoginPrefilledTakesNothingOver) {
  make_logs();
  // Written directly, because a blocked user cannot get a day file by logging in.
  ASSERT_TRUE(write_day_login(cx, "ZBLK"));
  Login l(cx, key());
  l.open();
  ASSERT_TRUE(l.prefilled());
  // With the login prefilled the focus need not leave its box, so confirm() runs without
  // leave_login() and has to refuse the blocked user itself.
  l.confirm(*l.prefilled(), "tajne", "");
  EXPECT_TRUE(l.view().closed);
  EXPECT_FALSE(l.view().confirmed);
  EXPECT_EQ(text("has_status"), "AKSZD");
  EXPECT_EQ(text("has_user"), "demo");
  EXPECT_EQ(dialogs->last().timeout_ms, 4000);
}

TEST_F(LoginTest, UsersTableMissing) {
  testkit::TempDir empty;
  // The constructor left KODY open. It is closed before the folder changes, so that open() has to
  // look for the table in the empty one.
  s().close_all();
  cx.set_data_dir(empty.path());
  Login l(cx, key());
  l.open();
  EXPECT_TRUE(l.view().closed);
  ASSERT_EQ(titles(), std::vector<std::string>{"Spróbuj ponownie..."});
  EXPECT_EQ(dialogs->last().text,
            "Nie udało się otworzyć pliku haseł w lokalizacji: " + empty.path().string());
  EXPECT_EQ(text("has_user"), "demo");
}

TEST_F(LoginTest, OlderCataloguePasswordIsProtectedAtLogin) {
  // write_kody() names no user and writes to the record found here, so the seek has to come first.
  ASSERT_TRUE(seek_login(cx, "ADAM"));
  ASSERT_TRUE(write_kody(
      cx, {{"WIS_USER", Value("  adam.wis ")}, {"WIS_PASS", Value(scramble_wis("Kat@log 7"))}}));
  ASSERT_TRUE(login_as("adam", "tajne").view().confirmed);
  EXPECT_EQ(text("has_wis_user"), "adam.wis");
  EXPECT_EQ(text("has_wis_pass"), "Kat@log 7");
  // The login itself has rewritten the field, from the scrambled form to the protected one.
  const std::string now = stored("ADAM", "WIS_PASS");
  EXPECT_TRUE(is_protected_wis(now));
  EXPECT_EQ(decrypt_wis(now, settings::installation_key(ini)), "Kat@log 7");
  // This time the login reads the protected form and must arrive at the same password.
  ASSERT_TRUE(login_as("adam", "tajne").view().confirmed);
  EXPECT_EQ(text("has_wis_pass"), "Kat@log 7");
}

}  // namespace
}  // namespace qel::shell::users
