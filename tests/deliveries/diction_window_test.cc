#include "deliveries/import/diction_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest/QTest>

#include "deliveries/deliveries_fixture.h"
#include "deliveries/import/import_dictionary.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/windowless.h"

namespace qel::deliveries::testing {
namespace {

class DictionTest : public DeliveriesTest {};

TEST_F(DictionTest, PairsAreTypedAddedAndDeleted) {
  ui::set_windowless(false);
  auto* w = new DictionWindow(cx_);
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  auto* brd = w->findChild<QLineEdit*>("pole_brd");
  auto* pl = w->findChild<QLineEdit*>("pole_pl");
  auto type = [](QLineEdit* e, const QString& t) {
    e->clear();
    for (const QChar ch : t)
      QTest::sendKeyEvent(QTest::Click, e, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  };
  auto* add = w->findChild<QPushButton*>("bt_dodaj");
  type(brd, "");
  QTest::mouseClick(add, Qt::LeftButton);  // nothing to add
  EXPECT_EQ(w->list()->rowCount(), 0);
  type(brd, "parts");
  type(pl, QString::fromUtf8("Części"));
  QTest::mouseClick(add, Qt::LeftButton);
  type(brd, "kit");
  type(pl, "zestaw");
  QTest::mouseClick(add, Qt::LeftButton);
  ASSERT_EQ(w->list()->rowCount(), 2);
  EXPECT_EQ(ImportDictionary::load(s()).apply("Spare PARTS kit"), "Spare Części zestaw");

  w->list()->setCurrentCell(0, 0);
  EXPECT_EQ(brd->text(), "parts");
  dialogs_->answer(ui::Answer::No);
  QTest::mouseClick(w->findChild<QPushButton*>("bt_usun"), Qt::LeftButton);
  EXPECT_EQ(w->list()->rowCount(), 2);
  dialogs_->answer(ui::Answer::Yes);
  QTest::mouseClick(w->findChild<QPushButton*>("bt_usun"), Qt::LeftButton);
  EXPECT_EQ(dialogs_->last().text, "Czy na pewno chcesz usunąć tę definicję?");
  ASSERT_EQ(w->list()->rowCount(), 1);
  EXPECT_EQ(w->list()->item(0, 0)->text(), "kit");
  EXPECT_EQ(ImportDictionary::load(s()).apply("Spare PARTS kit"), "Spare PARTS zestaw");
  QPointer<DictionWindow> alive(w);
  QTest::keyClick(w, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(alive.isNull() || !alive->isVisible());
  ui::set_windowless(true);
}

}  // namespace
}  // namespace qel::deliveries::testing
