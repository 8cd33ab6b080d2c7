// Qt's own dialogs speak Polish once the catalogue is loaded: the folder
// picker's labels and the standard buttons.
#include "shell/startup/translations.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>
#include <QTranslator>

namespace qel::shell::startup {
namespace {

// Loads the Polish catalogue into the running application, then reads button and label texts from
// a folder picker and a Yes/No box built afterwards.
TEST(Translations, TheFolderPickerAndTheStandardButtonsArePolish) {
  QTranslator* t = load_polish_translations(*QCoreApplication::instance());
  ASSERT_NE(t, nullptr) << "qt6-translations-l10n is not installed";
  QFileDialog d(nullptr, "Przeglądaj...");
  // The button box is looked up among the dialog's child widgets, which only Qt's own picker has;
  // a native one would leave findChild with nothing.
  d.setOption(QFileDialog::DontUseNativeDialog);
  d.setFileMode(QFileDialog::Directory);
  QDialogButtonBox* box = d.findChild<QDialogButtonBox*>();
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->button(QDialogButtonBox::Cancel), nullptr);
  EXPECT_EQ(box->button(QDialogButtonBox::Cancel)->text().toStdString(), "Anuluj");
  EXPECT_NE(d.labelText(QFileDialog::LookIn).toStdString(), "Look in:");
  EXPECT_NE(d.labelText(QFileDialog::FileType).toStdString(), "Files of type:");
  QDialogButtonBox yes_no(QDialogButtonBox::Yes | QDialogButtonBox::No);
  EXPECT_EQ(yes_no.button(QDialogButtonBox::Yes)->text().toStdString(), "&Tak");
  EXPECT_EQ(yes_no.button(QDialogButtonBox::No)->text().toStdString(), "&Nie");
  // The application object is shared by the tests of the process, so the translator comes off
  // before it is deleted.
  QCoreApplication::removeTranslator(t);
  delete t;
}

}  // namespace
}  // namespace qel::shell::startup
