// The administrator dialog against the installation's hashed general password.
#include "data/console/has_og.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "data/data_fixture.h"
#include "data/maintenance/check_sys.h"
#include "data/register.h"
#include "platform/ui/text_box.h"
#include "platform/ui/ui_testkit.h"
#include "shell/settings/installation.h"

namespace qel::data {
namespace {

using ui::testing::show_active;
using ui::testing::type_text;

class HasOg : public testing::DataTest {
 protected:
  HasOg() {
    static const std::string hash = shell::settings::hash_general_password("Ab1z");
    cx_.vars->declare("line_haslo", Value(hash));
    cx_.vars->declare("is_ok", Value("?"));
    runtime(cx_).admin_check = [this](const std::string& id) {
      return shell::settings::check_general_password(cx_, id);
    };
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
    HasOgWindow w(cx_);
    ASSERT_TRUE(show_active(&w));
    EXPECT_EQ(w.windowTitle().toStdString(), "Logowanie");
    EXPECT_TRUE(w.field()->masked());
    type_text(w.field(), c.typed);
    EXPECT_EQ(w.field()->value(), text::upper(c.typed)) << "upper case as typed";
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
  type_text(w.field(), "ab1zq");
  EXPECT_EQ(w.field()->value(), "AB1Z");
  QTest::keyClick(w.field(), Qt::Key_Return);
  EXPECT_TRUE(w.granted());
}

TEST_F(HasOg, TestMotoNeverAsks) {
  cx_.vars->declare("test_moto", Value(true));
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
    QTimer::singleShot(50, [typed] {
      if (auto* w = dynamic_cast<HasOgWindow*>(QApplication::activeModalWidget())) {
        type_text(w->field(), typed);
        QTest::keyClick(w->field(), Qt::Key_Return);
      }
    });
    check_sys(cx_, 3);
  }
  EXPECT_EQ(ends_, 1) << "the wrong identifier returned, the right one ran option 3";
  EXPECT_EQ(dialogs_->shown().front().text, "Wciśnij ENTER ...");
}

TEST_F(HasOg, WithoutTheInstallationsCheckThePasswordIsComparedAsText) {
  runtime(cx_).admin_check = nullptr;
  cx_.vars->set("line_haslo", Value("qwer"));
  EXPECT_TRUE(admin_identifier_ok(cx_, "QWER"));
  EXPECT_TRUE(admin_identifier_ok(cx_, "qwer"));
  EXPECT_FALSE(admin_identifier_ok(cx_, "qwe"));
  cx_.vars->set("line_haslo", Value(""));
  EXPECT_FALSE(admin_identifier_ok(cx_, "")) << "no password grants nothing";
}

}  // namespace
}  // namespace qel::data
