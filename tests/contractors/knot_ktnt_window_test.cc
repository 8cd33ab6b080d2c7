// The contracts and contact-persons windows driven offscreen: a contract
// picked or left untouched, "Nowy" + "Zapisz" refused as a copy; a person
// added through the boxes and picked, and the consent form to PDF read
// back by pdftotext.
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <cstdio>
#include <filesystem>

#include "contractors/card/consent_form.h"
#include "contractors/pickers/get_knot_window.h"
#include "contractors/pickers/get_ktnt_window.h"
#include "contractors/printout_fixture.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/ui_testkit.h"
#include "platform/vars/var_store.h"

namespace qel::contractors {
namespace {

using testing::pdf_text;

// Contractor 42 has different texts in nazwa and nazwa_1, so a test can tell which of them a
// window shows.
class Windows : public testing::PrintoutTest {
 protected:
  void SetUp() override {
    PrintoutTest::SetUp();
    customer(42, {{"nazwa", Value("FIRMA")},
                  {"nazwa_1", Value("Firma Handel")},
                  {"nip", Value("5260001122")}});
  }
};

TEST_F(Windows, ContractPickedOnOkUntouchedOnEscAndACopyRefused) {
  row("KNOT", {{"kontr_nr", Value(1)},
               {"kontr_dt", Value(clock_->today())},
               {"kontr_kat", Value("ABC1234")},
               {"kontrahent", Value(42)}});
  // An earlier choice, which must survive the window that is left with Esc.
  cx_.vars->set("glob_knot", Value("POPRZED"));
  {
    GetKnotWindow w(cx_, 42, "Firma Handel");
    EXPECT_EQ(w.windowTitle().toStdString(), "Kontrakty - kontrahent: Firma Handel");
    w.open_modal();
    EXPECT_EQ(w.box("pole_kat")->value(), "ABC1234");
    // The label shows the key name read from the contractor's record, while the title above uses
    // the name passed to the constructor.
    EXPECT_EQ(w.findChild<QLabel*>("lbl_ktr_opis")->text().toStdString(), "FIRMA");
    // "Nowy" proposes the next number, 2 after 1, but the category code stays ABC1234. Saving
    // without changing it is therefore refused as a duplicate, and the entry stays open.
    w.button("bt_nowy")->click();
    EXPECT_EQ(w.box("pole_nr")->value(), "2");
    w.button("bt_zapisz")->click();
    EXPECT_TRUE(w.editing());
    EXPECT_EQ(dialogs_->last().text, "Kod kategorii powinien być unikatowy, podaj lepszy...");
    QTest::keyClick(&w, Qt::Key_Escape);
  }
  EXPECT_EQ(cx_.vars->get("glob_knot").text(), "POPRZED");
  // No contractor has the number 9999. The title then carries no name, yet the window still offers
  // the contract of contractor 42, and "OK" picks it.
  GetKnotWindow w(cx_, 9999, "x");
  EXPECT_EQ(w.windowTitle().toStdString(), "Kontrakty");
  w.open_modal();
  w.button("bt_ok")->click();
  EXPECT_EQ(cx_.vars->get("glob_knot").text(), "ABC1234");
  EXPECT_EQ(cx_.vars->get("glob_knot_nr").number(), 1);
}

TEST_F(Windows, PersonAddedPickedAndItsConsentFormPrinted) {
  cx_.vars->set("glob_tel", Value("przed"));
  GetKtntWindow w(cx_, "O", 42, "Firma Handel");
  EXPECT_EQ(w.windowTitle().toStdString(), "LISTA KONTAKTÓW - Firma Handel");
  w.open_modal();
  EXPECT_FALSE(w.button("bt_popraw")->isEnabled());
  EXPECT_TRUE(w.check("ch_mezczyzna")->isChecked());
  w.button("bt_nowy")->click();
  ASSERT_EQ(w.state(), GetKtntWindow::State::New);
  // The first name is typed key by key because the window reacts to it: the preset ch_mezczyzna
  // gives way to ch_kobieta after "Ewa". The other boxes can be filled directly.
  w.box("pole_imie")->setFocus();
  ui::testing::type_text(w.box("pole_imie"), "Ewa");
  EXPECT_TRUE(w.check("ch_kobieta")->isChecked());
  w.box("pole_nazwisko")->setText(QString::fromUtf8("Żak"));
  w.box("pole_komorka")->setText("600 700 800");
  w.box("pole_e_mail")->setText("ewa@firma.pl");
  w.check("ch_zgoda_a")->setCheckState(Qt::Checked);
  w.check("ch_zgoda_t")->setCheckState(Qt::Checked);
  w.button("bt_zapisz")->click();
  ASSERT_EQ(w.state(), GetKtntWindow::State::Show);
  EXPECT_TRUE(w.button("bt_popraw")->isEnabled());
  // The key is the number right-aligned to six places, "    42". Saving the person must also have
  // put the consent into the contractor's own record, which is what the next check reads.
  ASSERT_TRUE(trade::seek_in(s(), "ODB", 1, Value(text::str(42, 6))));
  EXPECT_EQ(text_of("ODB", "zgoda"), "T");

  // The form's data are filled in from the current person first; row_record then hands them to the
  // PDF. Reversing the two would print data not yet filled.
  fill_consent_form(cx_, "O", 42, person_of_row(cx_), 'S');
  const auto pdf = dir_.path() / "zgoda.pdf";
  ASSERT_TRUE(consent_pdf(cx_, 'S', row_record(cx_), pdf));
  const std::string printed = pdf_text(pdf);
  EXPECT_NE(printed.find("Ewa Żak"), std::string::npos) << printed;
  EXPECT_NE(printed.find("5260001122"), std::string::npos) << printed;
  EXPECT_NE(printed.find("[X] telefon"), std::string::npos) << printed;
  EXPECT_NE(printed.find("[X] TAK"), std::string::npos) << printed;

  // The mobile number becomes glob_tel and the surname glob_nazwa_1, the variable that the
  // contractor picker uses for a name.
  w.button("bt_ok")->click();
  EXPECT_EQ(cx_.vars->get("glob_tel").text(), "600 700 800");
  EXPECT_EQ(text::rtrim(cx_.vars->get("glob_nazwa_1").text()), "Żak");
}

}  // namespace
}  // namespace qel::contractors
