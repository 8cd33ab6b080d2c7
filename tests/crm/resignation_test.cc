/*
 * Checks the recording of a customer's resignation: the text built from the ticked reasons, the
 * CRM record saved from a form, and the window that fills such a form. The number of days passed
 * to save_resignation decides the kind of record, zero giving a closed lost sale and a positive
 * number a planned contact. The form's argument decides how much is known about the customer. The
 * window test repeats the lost sale from the keyboard and checks the ways of leaving.
 */
#include "crm/vehicle/resignation.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "crm/records/task_text.h"
#include "crm/vehicle/resignation_window.h"
#include "crm_fixture.h"

namespace qel::crm {
namespace {

class ResignationTest : public testing::CrmTest {
 protected:
  void SetUp() override {
    CrmTest::SetUp();
    // The blanks around the surname are deliberate: the saved ktr_opis must read "Kowalski Jan"
    // without them.
    row("ODB", {{"kod", Value(42)}, {"nazwa_1", Value(" Kowalski ")}, {"nazwa_2", Value("Jan")}});
  }
};

TEST_F(ResignationTest, ReasonText) {
  std::array<bool, 8> r{};
  EXPECT_EQ(reason_text(r), "");
  // Codes are the index plus one in two digits, so 1 and 4 print as 02 and 05. Each line ends with
  // a carriage return, the last one too.
  r[1] = r[4] = true;
  EXPECT_EQ(reason_text(r),
            "Stracona sprzedaż (02 05 )\rna rzecz innego dealera\rza wysoka cena\r");
  r = {};
  r[6] = r[7] = true;
  EXPECT_EQ(
      reason_text(r),
      "Stracona sprzedaż (07 08 )\rcałkowita rezygnacja z  zakupu\rpowód niesklasyfikowany\r");
}

TEST_F(ResignationTest, LostSaleOrContactPlanned) {
  const uint32_t from = task({{"kontrahent", Value(42)},
                              {"osoba", Value("Anna")},
                              {"tel_osoba", Value("601")},
                              {"dotyczy", Value("2")}});
  struct Case {
    DateTime now;
    double arg;
    int days;
    const char* status;
    const char* termin;
    const char* termin_g;
    int kategoria;
    const char* ktr_opis;
    const char* osoba;
  };
  // A positive argument is a task's record number and brings its customer, person and dotyczy. The
  // negative one brings the customer's name alone, and zero brings neither. A lost sale takes the
  // clock's day and minute, 14:37:52 giving 14:37, while a contact is set for 09:00. From 29
  // February 2024, 365 days lead to 28 February 2025.
  const Case cases[] = {
      {moment(2024, 3, 5, 14, 37, 52), static_cast<double>(from), 0, "OLD", "2024.03.05", "14:37",
       10, "Kowalski Jan", "Anna"},
      {moment(2024, 2, 29, 11, 0, 0), -1, 365, "NEW", "2025.02.28", "09:00", 2, "Kowalski Jan", ""},
      {moment(2024, 2, 29, 11, 0, 0), 0, 7, "NEW", "2024.03.07", "09:00", 2, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.termin);
    // Set before the form is made, since both stamps are compared with this very moment.
    clock_->set(c.now);
    ResignationForm f = resignation_form(cx_, c.arg);
    f.reasons[1] = f.reasons[4] = c.days == 0;
    f.uwagi = "uwaga";
    const uint32_t r = save_resignation(cx_, f, c.days);
    ASSERT_GT(r, 0u);
    EXPECT_EQ(at(r, "status"), c.status);
    EXPECT_EQ(text::dtoc(trade::val(s(), kCrm, "termin").date()), c.termin);
    EXPECT_EQ(at(r, "termin_g"), c.termin_g);
    EXPECT_EQ(num_at(r, "kategoria"), c.kategoria);
    EXPECT_EQ(at(r, "kat_opis"), c.days ? "kontakt" : "stracona sprzedaż");
    EXPECT_EQ(at(r, "ktr_opis"), c.ktr_opis);
    EXPECT_EQ(at(r, "osoba"), c.osoba);
    EXPECT_EQ(at(r, "stamp_rej"), stamp_of(c.now));
    EXPECT_EQ(at(r, "stamp_upd"), stamp_of(c.now));
    EXPECT_EQ(at(r, "przeznacz"), "YOP");
    EXPECT_EQ(at(r, "priorytet"), "1");
    EXPECT_EQ(at(r, "system"), "CRM");
    EXPECT_EQ(at(r, "user_rej"), "JK");
    EXPECT_EQ(num_at(r, "pracownik"), 7);
    EXPECT_EQ(at(r, "prac_opis"), "Imię Nazwisko");
    // The remark follows the reasons with no separator of its own, because the reason text already
    // ends its last line.
    EXPECT_EQ(at(r, "tresc"), c.days ? "uwaga"
                                     : "Stracona sprzedaż (02 05 )\rna rzecz innego dealera\r"
                                       "za wysoka cena\ruwaga");
    EXPECT_EQ(at(r, "dotyczy"), c.arg > 0 ? "2" : "");
  }
}

TEST_F(ResignationTest, WindowTypedAtTheKeyboard) {
  // The letter O in has_status is what lets a right click close the window, so the first half runs
  // without it and the second with it.
  cx_.vars->set("has_status", Value("S"));
  ResignationWindow w(cx_, 0);
  w.open_modal();
  auto* strac = w.findChild<QPushButton*>("bt_strac");
  auto* powod = w.findChild<QPlainTextEdit*>("pole_powod");
  EXPECT_FALSE(strac->isEnabled()) << "no reason ticked";
  auto* box3 = w.findChild<QCheckBox*>("ch_3");
  QTest::keyClick(box3, Qt::Key_Space);
  EXPECT_TRUE(strac->isEnabled());
  // The edit field shows line feeds where the stored text has carriage returns.
  EXPECT_EQ(powod->toPlainText().toStdString(), "Stracona sprzedaż (03 )\nbrak dofinansowania\n");
  QTest::keyClick(box3, Qt::Key_Space);
  EXPECT_FALSE(strac->isEnabled());
  EXPECT_EQ(powod->toPlainText(), "");
  QTest::mouseClick(powod->viewport(), Qt::RightButton);
  EXPECT_TRUE(w.isVisible()) << "no right O: the right click does nothing";
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible()) << "no way out but the buttons";
  QTest::keyClick(w.findChild<QCheckBox*>("ch_2"), Qt::Key_Space);
  auto* uwagi = w.findChild<QPlainTextEdit*>("pole_uwagi");
  uwagi->setFocus();
  // Each letter is sent as text with no key code, which lets ż through like any other character.
  for (QChar ch : QString::fromUtf8("żal"))
    QTest::sendKeyEvent(QTest::Click, uwagi, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  QTest::keyClick(strac, Qt::Key_Space);
  EXPECT_FALSE(w.isVisible());
  ASSERT_GT(w.saved(), 0u);
  EXPECT_EQ(at(w.saved(), "tresc"), "Stracona sprzedaż (02 )\rna rzecz innego dealera\rżal");

  cx_.vars->set("has_status", Value("SO"));
  // Counted before the second window exists, so a record added at opening or at leaving would
  // show.
  const uint32_t before = s().reccount(kCrm);
  ResignationWindow w2(cx_, 0);
  w2.open_modal();
  QTest::mouseClick(w2.findChild<QPlainTextEdit*>("pole_powod")->viewport(), Qt::RightButton);
  EXPECT_FALSE(w2.isVisible()) << "right O: left without recording";
  EXPECT_EQ(s().reccount(kCrm), before);
}

}  // namespace
}  // namespace qel::crm
