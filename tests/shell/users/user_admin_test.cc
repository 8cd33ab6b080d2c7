// The user administration on KODY: opening, adding, editing, blocking and
// deleting a password, as UserAdmin does them for the window.
#include <gtest/gtest.h>

#include "data/console/general_password.h"
#include "shell/users/credential.h"
#include "shell/users/login.h"
#include "shell/users/user_admin.h"
#include "users_fixture.h"

namespace qel::shell::users {
namespace {

// Works on the users through UserAdmin without its window: open() puts KODY on the first user,
// blank() followed by save() adds one, and set_mode('K') followed by save() changes one. The
// record KODY stands on is shared state: seek_login() moves it, and shown(), info() and
// delete_password() then work on that user. The last test hands the changed records to Login, to
// see that a block and a deleted password take effect there.
class UserAdminTest : public UsersTest {
 protected:
  UserAdminTest() {
    // line_haslo holds a hash, and general_password() checks the typed text against it without
    // regard to case.
    v().set("line_haslo", Value(data::hash_admin_identifier("adm1")));
    add_user({{"KOD", Value("ABCD")},
              {"IMIE", Value("Anna")},
              {"NAZWISKO", Value("Bąk")},
              {"PASWORD", Value(hash_password("anna"))},
              {"ACC_MOD", Value("S")}});
    // A login of two letters, for the prefix rule and for finding "XY" typed with blanks after it.
    add_user({{"KOD", Value("XY")}, {"IMIE", Value("Xawery")}, {"NAZWISKO", Value("Ygrek")}});
  }
  UserForm form(const char* kod) {
    // Most values are given as a clerk might type them and are changed by save(): "jan" becomes
    // "Jan", "d,s,z" becomes "D,S,Z", 12.4 is stored as 12 and 150 as 99.
    UserForm f;
    f.kod = kod;
    f.imie = "jan";
    f.nazwisko = "kowalski";
    f.acc_mod = "d,s,z";
    f.kasa = 2;
    f.magazyn = "01,02";
    f.rabat_t = 12.4;
    f.rabat_u = 150;
    f.lang = "de";
    return f;
  }
};

TEST_F(UserAdminTest, OpeningDropsAHeadRecordWithoutLogin) {
  // An empty KOD sorts before the others, so open() meets this record first.
  add_user({{"KOD", Value("")}, {"IMIE", Value("Pusty")}});
  UserAdmin a(cx);
  ASSERT_TRUE(a.open());
  EXPECT_EQ(a.mode(), 'N');
  EXPECT_EQ(a.shown().kod, "ABCD") << "the first in login order after the dropped one";
  EXPECT_FALSE(a.general_password("zle"));
  EXPECT_TRUE(a.general_password("Adm1"));
  // The first four characters are " adm", which is not the password.
  EXPECT_FALSE(a.general_password(" adm1")) << "the box holds four characters";
}

TEST_F(UserAdminTest, NewLoginsAndThePrefixRule) {
  UserAdmin a(cx);
  ASSERT_TRUE(a.open());
  struct Case {
    const char* kod;
    SaveResult result;
  };
  // A new login may not be the beginning of an existing one: "ab" begins ABCD, and the empty login
  // begins them all. The other way round is allowed, so "xyzw" is saved beside XY. The last row
  // meets the user saved by the row before it.
  for (Case c : {Case{"ab", SaveResult::Exists}, Case{"", SaveResult::Exists},
                 Case{"xyzw", SaveResult::Saved}, Case{"nowy", SaveResult::Saved},
                 Case{"NOWY", SaveResult::Exists}}) {
    dialogs->clear();
    a.blank(a.shown());
    EXPECT_EQ(a.save(form(c.kod)), c.result) << c.kod;
    if (c.result == SaveResult::Exists) {
      EXPECT_EQ(titles(), std::vector<std::string>{"Podałeś istniejący identyfikator..."});
    }
  }
  // shown() and info() read the current record, so the new user is sought first.
  ASSERT_TRUE(seek_login(cx, "NOWY"));
  const UserForm back = a.shown();
  EXPECT_EQ(back.imie, "Jan");
  EXPECT_EQ(back.nazwisko, "Kowalski");
  EXPECT_EQ(back.acc_mod, "D,S,Z");
  EXPECT_EQ(back.lang, "DE");
  EXPECT_EQ(back.rabat_t, 12) << "whole percentages";
  EXPECT_EQ(back.rabat_u, 99) << "at most 99";
  EXPECT_EQ(kody_text(cx, "PASWORD"), "");
  EXPECT_EQ(a.info().password, "nie ma hasła");
  EXPECT_EQ(a.info().last_login, "ostatnie logowanie: brak danych");
}

TEST_F(UserAdminTest, EditKeepsTheLoginAndNormalisesFolderAndLanguage) {
  UserAdmin a(cx);
  ASSERT_TRUE(a.open());
  ASSERT_TRUE(seek_login(cx, "ABCD"));
  a.set_mode('K');
  UserForm f = a.shown();
  // The first letter is raised and the text cut to 12 characters, the last being the "j" of the
  // third name.
  f.imie = "anna maria józefina";
  f.folder = "d:\\moje dane";
  f.lang = "EN";
  EXPECT_EQ(a.save(f), SaveResult::Saved);
  ASSERT_TRUE(seek_login(cx, "ABCD"));
  EXPECT_EQ(kody_text(cx, "IMIE"), "Anna maria j") << "the field keeps 12";
  EXPECT_EQ(kody_text(cx, "FOLDER"), "c:\\");
  EXPECT_EQ(kody_text(cx, "LANG"), "PL");
  EXPECT_TRUE(is_hashed(kody_text(cx, "PASWORD"))) << "the password is left alone";

  // An edit looks the login up and does not add it, so an unknown one is refused.
  f.kod = "QQ";
  EXPECT_EQ(a.save(f), SaveResult::NoUser);
  f.kod = "ABCD";
  UserForm typed;
  typed.kod = "XY  ";
  EXPECT_TRUE(a.typed_login(typed)) << "typing a login finds its user";
  EXPECT_EQ(typed.imie, "Xawery");
  // A login not found clears the form back to its starting values, so Xawery's data does not stay
  // under another login.
  typed.kod = "XX";
  EXPECT_FALSE(a.typed_login(typed));
  EXPECT_EQ(typed.imie, "");
  EXPECT_EQ(typed.kasa, 1);
}

TEST_F(UserAdminTest, BlockAndDeletedPasswordReachTheNextLogin) {
  UserAdmin a(cx);
  ASSERT_TRUE(a.open());
  ASSERT_TRUE(seek_login(cx, "ABCD"));
  EXPECT_FALSE(a.block("XY")) << "only the user shown in the login box";
  ASSERT_TRUE(a.delete_password());
  EXPECT_EQ(a.info().password, "nie ma hasła");
  // Login reads the same KODY in the same session, so the changes are there at once. It may also
  // move the record, which is why ABCD is sought again before the block.
  Login first(cx, key());
  first.open();
  first.confirm("abcd", "nowe", "");
  EXPECT_TRUE(first.view().repeat_visible) << "the next login asks twice";
  first.cancel();

  ASSERT_TRUE(seek_login(cx, "ABCD"));
  ASSERT_TRUE(a.block("abcd"));
  // The block takes the place of the rights: the "S" stored before is gone from ACC_MOD.
  EXPECT_EQ(stored("ABCD", "ACC_MOD"), "BLOKADA");
  Login refused(cx, key());
  refused.open();
  // The refusal comes on leaving the login box, before a password is typed.
  refused.leave_login("abcd");
  EXPECT_TRUE(refused.view().closed);
  EXPECT_FALSE(refused.view().confirmed);
}

}  // namespace
}  // namespace qel::shell::users
