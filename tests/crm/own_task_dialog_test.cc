/*
 * Drives the task entry window in its two modes: "N" enters a new task for a client code, "K"
 * corrects an existing CRM record. The tests choose categories and sub-categories, press bt_zapisz
 * and read back what was stored, above all the description kat_opis and the numeric codes.
 */
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "crm/entry/task_entry_window.h"
#include "crm_fixture.h"
#include "platform/ui/option_group.h"

namespace qel::crm {
namespace {

class OwnTaskDialogTest : public testing::CrmTest {
 protected:
  void SetUp() override {
    CrmTest::SetUp();
    // These variables hold the names of categories 2 and 3, which come back inside kat_opis.
    cx_.vars->set("op_kat2", Value("kontakt"));
    cx_.vars->set("op_kat3", Value("oferta"));
  }
  static void type(QWidget* box, const QString& text) {
    box->setFocus();
    // The character travels as the text of the key event, so letters outside the plain key codes
    // can be typed too.
    for (QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  uint32_t save(TaskEntryWindow& w) {
    QTest::mouseClick(w.findChild<QPushButton*>("bt_zapisz"), Qt::LeftButton);
    return w.form().rec;
  }
};

TEST_F(OwnTaskDialogTest, CategoriesAndSubCategoriesFromTheDictionary) {
  row("ODB", {{"kod", Value(42)}, {"nazwa_1", Value("Firma")}});
  {
    TaskEntryWindow w(cx_, "N", 42, 1, true);
    w.open_modal();
    EXPECT_EQ(w.objectName().toStdString(), "crm_qeln");
    auto* kat = w.group("opc_kat");
    EXPECT_EQ(kat->count(), 11) << "the eleven active categories of the seeded dictionary";
    EXPECT_EQ(kat->value(), 2);
    auto* sub = w.findChild<QComboBox*>("pole_subkat");
    ASSERT_EQ(sub->count(), 15);
    EXPECT_EQ(sub->itemText(0).toStdString(), "01 - rozmowa handlowa");
    // The first item, "01 - rozmowa handlowa", is stored as the number 1 and, without its prefix,
    // at the end of kat_opis.
    sub->setCurrentIndex(0);
    type(w.findChild<QWidget*>("pole_tresc"), "rozmowa");
    const uint32_t r = save(w);
    ASSERT_GT(r, 0u);
    EXPECT_EQ(num_at(r, "sub_kat"), 1);
    EXPECT_EQ(at(r, "kat_opis"), "[ 2]  kontakt - rozmowa handlowa");
  }
  {
    TaskEntryWindow w(cx_, "N", 42, 1, true);
    w.open_modal();
    w.group("opc_kat")->option(3)->click();
    EXPECT_FALSE(w.findChild<QComboBox*>("pole_subkat")->isVisible()) << "an offer has none";
    const uint32_t r = save(w);
    EXPECT_EQ(at(r, "kat_opis"), " [ 3]  oferta");
    EXPECT_EQ(num_at(r, "sub_kat"), 0);
  }
  {
    TaskEntryWindow w(cx_, "N", 42, 1, true);
    w.open_modal();
    // Options count from 1, so 11 is the last of the eleven. Its description is a fixed word
    // instead of the bracketed number and name.
    w.group("opc_kat")->option(11)->click();
    EXPECT_EQ(at(save(w), "kat_opis"), "niezdefiniowana");
  }
}

TEST_F(OwnTaskDialogTest, NoClientIsRefusedAndACorrectionKeepsItsCategoryByCode) {
  TaskEntryWindow w(cx_, "N", 0, 1, true);
  w.open_modal();
  // The count taken before the refused save proves that no empty record was appended.
  const uint32_t before = s().reccount(kCrm);
  save(w);
  EXPECT_EQ(dialogs_->last().text,
            "Nie możesz zapisać zadania, bez określenia klienta, którego ono dotyczy...");
  EXPECT_EQ(s().reccount(kCrm), before);
  EXPECT_TRUE(w.isVisible());

  // Code 12 is larger than the number of options in the group, so treating codes as positions
  // would lose it on saving.
  const uint32_t r = task({{"status", Value("NEW")},
                           {"kategoria", Value(12)},
                           {"kontrahent", Value(42)},
                           {"tresc", Value("zaliczka")},
                           {"user_rej", Value("JK")}});
  TaskEntryWindow k(cx_, "K", r, 1, true);
  k.open_modal();
  EXPECT_EQ(k.findChild<QLabel*>("lbl_naglowek")->text().toStdString(), "Korekta zadania");
  save(k);
  EXPECT_EQ(num_at(r, "kategoria"), 12) << "not the option standing in its position";
}

}  // namespace
}  // namespace qel::crm
