// The administrator dialog and the general password behind it: the hash
// verified, a clear password taken once and kept hashed in qel.ini.
#include "data/console/has_og_window.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "data/data_fixture.h"
#include "data/maintenance/check_sys.h"
#include "data/register_data.h"
#include "platform/ui/text_box.h"
#include "platform/ui/ui_testkit.h"
#include "platform/ui/windowless.h"
#include "shell/settings/installation.h"
#include "testkit/qt/when_shown.h"
#include "testkit/temp_dir.h"

namespace qel::data {
namespace {

using ui::testing::show_active;
using ui::testing::type_text;

// Tests the administrator dialog from the outside inwards: keys and clicks in the window, its
// place in front of check_sys, and the check of the identifier below both. The result travels
// through two variables, line_haslo with the stored password and is_ok, which becomes X when
// granted and empty when refused. The password may be stored as a hash or as clear text; clear
// text is replaced by its hash at the first right answer, in memory and in qel.ini. The tests
// without windows get the same decision through the scripted dialogs.
class HasOg : public testing::DataTest {
 protected:
  HasOg() {
    // Made once and shared by the tests, since this kind of hash is slow by design. It is made
    // from mixed case, while the typed form is upper case, so both must be brought to one case.
    static const std::string hash = hash_admin_identifier("Ab1z");
    cx_.vars->declare("line_haslo", Value(hash));
    // Neither X nor empty, so whichever result a test finds must have been written by the dialog.
    cx_.vars->declare("is_ok", Value("?"));
  }
  std::string is_ok() { return cx_.vars->get("is_ok").text(); }
};

TEST_F(HasOg, LeavingTheFieldChecksTheIdentifier) {
  struct Case {
    const char* typed;
    Qt::Key leave;
    bool granted;
  };
  for (Case c : {Case{"ab1z", Qt::Key_Return, true}, Case{"AB1Z", Qt::Key_Tab, true},
                 Case{"ab1y", Qt::Key_Return, false}, Case{"ab1", Qt::Key_Tab, false}}) {
    // A new window for each case, because leaving the field closes it.
    HasOgWindow w(cx_);
    ASSERT_TRUE(show_active(&w));
    EXPECT_EQ(w.windowTitle().toStdString(), "Logowanie");
    EXPECT_TRUE(w.field()->masked());
    type_text(w.field(), c.typed);
    EXPECT_EQ(w.field()->value(), text::upper(c.typed)) << "upper case as typed";
    // Enter and Tab both leave the field, and leaving is what starts the check; no button is
    // needed.
    QTest::keyClick(w.field(), c.leave);
    EXPECT_FALSE(w.isVisible()) << c.typed;
    EXPECT_EQ(w.granted(), c.granted) << c.typed;
    EXPECT_EQ(is_ok(), c.granted ? "X" : "") << c.typed;
  }
}

TEST_F(HasOg, ClickingRezygnacjaAfterTheRightIdentifierGrants) {
  HasOgWindow w(cx_);
  ASSERT_TRUE(show_active(&w));
  type_text(w.field(), "AB1Z");
  // The click takes the focus from the field, so the identifier is checked as with Tab, and the
  // grant stands although the button is the one for giving up.
  QTest::mouseClick(w.findChild<QPushButton*>("bt_end"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(w.granted());
  EXPECT_EQ(is_ok(), "X");
}

TEST_F(HasOg, EscBeforeTypingRefuses) {
  HasOgWindow w(cx_);
  ASSERT_TRUE(show_active(&w));
  QTest::keyClick(w.field(), Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(w.granted());
  EXPECT_EQ(is_ok(), "");
}

TEST_F(HasOg, TheFieldHoldsFourCharacters) {
  HasOgWindow w(cx_);
  ASSERT_TRUE(show_active(&w));
  // The fifth letter finds no room and is dropped, so the remaining four still make the right
  // identifier.
  type_text(w.field(), "ab1zq");
  EXPECT_EQ(w.field()->value(), "AB1Z");
  QTest::keyClick(w.field(), Qt::Key_Return);
  EXPECT_TRUE(w.granted());
}

TEST_F(HasOg, TestMotoNeverAsks) {
  cx_.vars->declare("test_moto", Value(true));
  // Called without a prepared answer or a window handler: had it asked, nobody would have replied.
  EXPECT_TRUE(has_og_dialog(cx_));
  EXPECT_EQ(is_ok(), "X");
  HasOgWindow w(cx_);
  w.show();
  QApplication::setActiveWindow(&w);
  EXPECT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 2000)) << "closes when activated";
  EXPECT_TRUE(w.granted());
}

TEST_F(HasOg, StandsInFrontOfTheMaintenanceOptions) {
  register_data(cx_.registry());
  for (const char* typed : {"zzzz", "ab1z"}) {
    // Arranged before check_sys, which waits inside the dialog until somebody answers it.
    testkit::when_shown<HasOgWindow>([typed](HasOgWindow& w) {
      type_text(w.field(), typed);
      QTest::keyClick(w.field(), Qt::Key_Return);
    });
    check_sys(cx_, 3);
  }
  EXPECT_EQ(ends_, 1) << "the wrong identifier returned, the right one ran option 3";
  // The window is not recorded among the scripted dialogs, so the first one recorded belongs to
  // option 3 itself, and the refused run left none.
  EXPECT_EQ(dialogs_->shown().front().text, "Wciśnij ENTER ...");
}

TEST_F(HasOg, TheHashIsVerifiedNeverComparedAsText) {
  const std::string hash = cx_.vars->get("line_haslo").text();
  // Searching backwards from position 0 can match just at the start, so this asks whether the text
  // begins with the marker.
  ASSERT_EQ(hash.rfind("$argon2id$", 0), 0u);
  struct Case {
    std::string typed;
    bool ok;
  };
  // The field holds four characters, so comparing stored text with typed text would accept the
  // first four of the hash, in either case. Neither they nor the whole hash may open anything,
  // while a trailing blank after the right identifier is ignored.
  for (const Case& c :
       {Case{"AB1Z", true}, Case{"ab1z ", true}, Case{hash.substr(0, 4), false},
        Case{"$ARG", false}, Case{hash, false}, Case{"AB1", false}, Case{"", false}})
    EXPECT_EQ(admin_identifier_ok(cx_, c.typed), c.ok) << c.typed;
  EXPECT_EQ(cx_.vars->get("line_haslo").text(), hash) << "a hash stays as it is";

  // Without a display (qelsh) the registered dialog asks through an input line.
  register_data(cx_.registry());
  ui::set_windowless(true);
  dialogs_->reply("$ARG");
  check_sys(cx_, 3);
  EXPECT_EQ(ends_, 0) << "the hash's first characters open nothing";
  dialogs_->reply("ab1z");
  check_sys(cx_, 3);
  // The switch is global and must be turned back, or later tests with windows would run without
  // them.
  ui::set_windowless(false);
  EXPECT_EQ(ends_, 1);
  EXPECT_EQ(dialogs_->shown().front().kind, ui::Shown::Kind::Input);
}

TEST_F(HasOg, AClearPasswordIsTakenOnceAndKeptHashedInTheFile) {
  testkit::TempDir program;
  const auto ini = program.path() / "qel.ini";
  // The file mixes a comment, a quoted value, a bare one and a value that itself ends in an equals
  // sign, so that rewriting one line can be seen to spare the others.
  testkit::write_file(ini,
                      "# napisane ręcznie\nline_adr1 = \"Firma\"\nline_haslo = qwer\n"
                      "klucz_wis = abc=\n");
  shell::settings::declare_installation(cx_, *shell::settings::read_installation(ini));
  EXPECT_FALSE(admin_identifier_ok(cx_, "qwe"));
  EXPECT_EQ(cx_.vars->get("line_haslo").text(), "qwer") << "a wrong one changes nothing";

  // The first right answer triggers the replacement, after which the variable and the file must
  // hold the same hash.
  ASSERT_TRUE(admin_identifier_ok(cx_, "QWER"));
  const std::string hash = cx_.vars->get("line_haslo").text();
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
  const auto back = shell::settings::read_installation(ini);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->line_haslo, hash);
  EXPECT_EQ(back->line_adr1, "Firma");
  EXPECT_EQ(back->klucz_wis, "abc=");
  const std::string file = testkit::read_file(ini);
  EXPECT_EQ(file.find("qwer"), std::string::npos);
  EXPECT_NE(file.find("# napisane ręcznie\n"), std::string::npos) << "the other lines stay";
  // After rewriting, the file may be read and written by its owner and by nobody else.
  EXPECT_EQ(std::filesystem::status(ini).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  EXPECT_TRUE(admin_identifier_ok(cx_, "qwer")) << "now against the hash";
  EXPECT_EQ(cx_.vars->get("line_haslo").text(), hash);
  // Reading the file again stands for a new start of the program, where the hash and not the clear
  // word is loaded.
  shell::settings::declare_installation(cx_, *shell::settings::read_installation(ini));
  EXPECT_TRUE(admin_identifier_ok(cx_, "qwer")) << "the next start reads the hash";
  EXPECT_FALSE(admin_identifier_ok(cx_, "$ARG"));
}

TEST_F(HasOg, WithoutAPasswordTheDialogSaysWhereToSetIt) {
  cx_.vars->set("line_haslo", Value(""));
  EXPECT_FALSE(admin_identifier_ok(cx_, "")) << "no password grants nothing";
  // Four blanks are what an untouched field can amount to, and they must not match an empty
  // password.
  EXPECT_FALSE(admin_identifier_ok(cx_, "    "));

  HasOgWindow w(cx_);
  ASSERT_TRUE(show_active(&w));
  auto* note = w.findChild<QLabel*>("lbl_brak_hasla");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->isVisible());
  EXPECT_NE(note->text().indexOf("qel.ini"), -1);
  QTest::keyClick(w.field(), Qt::Key_Return);
  EXPECT_FALSE(w.granted());

  // Without windows the same words come as a message, and nothing is asked.
  check_sys(cx_, 3);
  EXPECT_EQ(ends_, 0);
  // This test does not register the dialog, so check_sys speaks through the scripted ones. It must
  // show the message and stop, since no answer could be right.
  ASSERT_FALSE(dialogs_->shown().empty());
  EXPECT_EQ(dialogs_->last().text, std::string(kNoGeneralPassword));
  EXPECT_NE(dialogs_->last().kind, ui::Shown::Kind::Input);

  cx_.vars->set("line_haslo", Value(hash_admin_identifier("x")));
  HasOgWindow set(cx_);
  ASSERT_TRUE(show_active(&set));
  // Once a password is set the note must be hidden, though the label still exists in the window.
  EXPECT_FALSE(set.findChild<QLabel*>("lbl_brak_hasla")->isVisible());
}

}  // namespace
}  // namespace qel::data
