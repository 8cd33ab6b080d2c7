// The month-closing window driven offscreen with the keyboard: the proposed
// month, the label and start button following what is typed, the closing
// started after the question, and the right it needs.
#include <gmock/gmock.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include "archive/archive_fixture.h"
#include "archive/exports/kon_mies_window.h"
#include "archive/exports/register_exports.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"

namespace qel::archive::testing {
namespace {

class KonMiesWindowTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    if (HasFatalFailure()) return;
    exports::register_exports(cx_.registry());
    cx_.vars->set("mag_akt", Value(1));
    clock_->set(DateTime(*Date::from_ymd(2026, 12, 30), 10 * 3600000));
    cx_.vars->set("mmm_miesiac", Value(12));
    cx_.vars->set("mmm_rok", Value(2026));
  }
  void type(QWidget* w, const QString& text) {
    for (QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
};

TEST_F(KonMiesWindowTest, TheLabelAndTheStartButtonFollowTheTypedMonth) {
  exports::KonMiesWindow w(cx_);
  auto* field = w.findChild<ui::TextBox*>("pole_nmies");
  auto* start = w.findChild<QPushButton*>("bt_start");
  auto* label = w.findChild<QLabel*>("lbl_nmies");
  ASSERT_TRUE(field && start && label);
  EXPECT_EQ(field->value(), "01");
  EXPECT_EQ(label->text(), QString::fromUtf8("STYCZEŃ 2027"));
  EXPECT_EQ(start->text(), QString::fromUtf8("Start procedury zakończenia roku"));
  struct {
    const char* typed;
    bool enabled;
    const char* caption;
  } cases[] = {{"13", false, "Start procedury zakończenia miesiąca"},
               {"00", false, "Start procedury zakończenia miesiąca"},
               {"7", true, "Start procedury zakończenia miesiąca"},
               {"01", true, "Start procedury zakończenia roku"}};
  for (const auto& c : cases) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    type(field, c.typed);
    EXPECT_EQ(field->text(), QString(c.typed));
    EXPECT_EQ(start->isEnabled(), c.enabled) << c.typed;
    EXPECT_EQ(start->text(), QString::fromUtf8(c.caption)) << c.typed;
  }
}

TEST_F(KonMiesWindowTest, StartClosesTheMonthAfterTheQuestion) {
  card(1, {{"stan", Value(2.0, 3)}, {"spm", Value(1.0, 3)}});
  exports::KonMiesWindow w(cx_);
  auto* start = w.findChild<QPushButton*>("bt_start");
  dialogs_->answer(ui::Answer::No);
  start->setFocus();
  QTest::keyClick(start, Qt::Key_Space);
  EXPECT_EQ(var("mmm_miesiac"), 12);
  EXPECT_FALSE(w.findChild<ui::TextBox*>("pole_nmies")->isReadOnly());
  dialogs_->answer(ui::Answer::Yes);
  QTest::keyClick(start, Qt::Key_Space);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  EXPECT_EQ(var("mmm_miesiac"), 1);
  EXPECT_EQ(var("mmm_rok"), 2027);
  EXPECT_EQ(mg(1, "spm"), 0);
}

TEST_F(KonMiesWindowTest, OnlyAnAdministratorOpensIt) {
  cx_.vars->set("has_status", Value("SD"));
  std::vector<Value> none;
  EXPECT_FALSE(cx_.registry().find("kon_mies")->operator()(cx_, none).logical());
  EXPECT_EQ(dialogs_->last().text, "Wymagane uprawnienia 'A'-administrator...");
}

}  // namespace
}  // namespace qel::archive::testing
