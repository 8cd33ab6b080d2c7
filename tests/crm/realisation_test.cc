/*
 * Follows the closing of a task in progress: realisation_form loads a RealForm from the CRM record
 * and the client card, the test edits it as the window would, and save_realisation checks it and
 * writes it back. Saving ends the task as OLD, or hands it to another employee and leaves it AKT.
 * Refusals return their own result code and write nothing. The last test goes the same way through
 * the window itself.
 */
#include "crm/realise/realisation.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "crm/realise/realisation_window.h"
#include "crm_fixture.h"
#include "platform/ui/option_group.h"

namespace qel::crm {
namespace {

class RealisationTest : public testing::CrmTest {
 protected:
  uint32_t in_progress(const Fields& more = {}) {
    Fields f{{"status", Value("AKT")},
             {"kontrahent", Value(42)},
             {"kategoria", Value(2)},
             {"typ_kontr", Value("O")},
             {"prac_rej", Value(3)}};
    // The caller's fields are appended after the defaults, not merged with them, so a name such as
    // kategoria can stand in the list twice with the caller's value last.
    f.insert(f.end(), more.begin(), more.end());
    return task(f);
  }
};

TEST_F(RealisationTest, RealisedWithTheDecisionAndTheCardConsents) {
  // The card gives the consents shown in the form: T reads as Given, while an empty value and the
  // unfamiliar X both read as Unknown.
  row("ODB", {{"kod", Value(42)},
              {"zgoda", Value("T")},
              {"zgoda_2", Value("")},
              {"not_flup", Value("X")}});
  // The class list has an entry for B12 but none for ZZZ. The form works with entries such as "B12
  // kompakt", yet the record must get back the bare code.
  cx_.vars->set("kls_1", Value("B12 kompakt"));
  const uint32_t r =
      in_progress({{"klasa_1", Value("B12")}, {"klasa_2", Value("ZZZ")}, {"not_flup", Value("X")}});
  RealForm f;
  ASSERT_TRUE(realisation_form(cx_, r, "Firma", f));
  EXPECT_EQ(f.zgoda, Consent::Given);
  EXPECT_EQ(f.zgoda_2, Consent::Unknown);
  EXPECT_EQ(f.not_flup, Consent::Unknown);
  f.comment = "po rozmowie";
  f.zgoda_2 = Consent::Refused;
  f.lost = true;
  ASSERT_EQ(save_realisation(cx_, f), Realised::Done);
  EXPECT_EQ(at(r, "status"), "OLD");
  EXPECT_EQ(at(r, "tresc_kon"), "po rozmowie");
  EXPECT_EQ(at(r, "user_kon"), "JK");
  EXPECT_EQ(at(r, "zgoda"), "T");
  EXPECT_EQ(at(r, "zgoda_2"), "N");
  EXPECT_EQ(at(r, "not_flup"), "X") << "an undetermined box keeps the value";
  EXPECT_EQ(at(r, "poziom"), "0");
  EXPECT_EQ(at(r, "klasa_1"), "B12");
  EXPECT_EQ(at(r, "klasa_2"), "ZZZ") << "a class missing from the list is kept";
  EXPECT_EQ(num_at(r, "sub_kat"), -1);
  // The fixed clock of the fixture, 5 March 2024 10:20:30, written as 14 digits.
  EXPECT_EQ(at(r, "stamp_upd"), "20240305102030");
  // The consents are written to the client card as well as to the task, under the same rule:
  // Refused becomes N and Unknown leaves the X alone.
  ASSERT_TRUE(trade::seek_in(s(), "ODB", 1, Value(text::str(42, 6))));
  EXPECT_EQ(text::rtrim(trade::txt(s(), "ODB", "zgoda_2")), "N");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "ODB", "not_flup")), "X");
  EXPECT_EQ(text::rtrim(trade::txt(s(), "ODB", "user_upd")), "JK");
}

TEST_F(RealisationTest, HandOverKeepsItInProgressAndNeedsAnEmployee) {
  const uint32_t r = in_progress();
  RealForm f;
  ASSERT_TRUE(realisation_form(cx_, r, "", f));
  f.comment = "przekazuję";
  f.hand_over = true;
  // Code 0 means that no employee is chosen. The check comes before any writing, so tresc_kon is
  // still empty and the same form can be saved again once it is corrected.
  f.employee = 0;
  EXPECT_EQ(save_realisation(cx_, f), Realised::NoEmployee);
  EXPECT_EQ(at(r, "tresc_kon"), "");
  f.employee = 12;
  f.employee_name = "Nowak Jan";
  ASSERT_EQ(save_realisation(cx_, f), Realised::Done);
  EXPECT_EQ(at(r, "status"), "AKT");
  // The comment is followed by two carriage returns, the time of the hand-over, and a line naming
  // the giver [7] and the receiver [12]. As the task is not finished, user_kon stays empty and
  // user_akt is set.
  EXPECT_EQ(at(r, "tresc_kon"), "przekazuję\r\r" + text::ttoc(clock_->now()) +
                                    " - przekazano\r[7] Imię Nazwisko > [12] Nowak Jan");
  EXPECT_EQ(num_at(r, "pracownik"), 12);
  EXPECT_EQ(at(r, "user_kon"), "");
  EXPECT_EQ(at(r, "user_akt"), "JK");
}

TEST_F(RealisationTest, RefusalsWriteNothing) {
  const uint32_t r = in_progress();
  RealForm f;
  ASSERT_TRUE(realisation_form(cx_, r, "", f));
  // A comment of spaces counts as no comment.
  f.comment = "  ";
  EXPECT_EQ(save_realisation(cx_, f), Realised::NoComment);
  EXPECT_EQ(dialogs_->last().text, "Wpisz komentarz...");
  f.comment = "ok";
  // Plays another workstation finishing the task after the form was loaded. Saving has to look at
  // the record's present status, not the one it was read with, or it would overwrite the other
  // user's result. The go is needed because replace writes to the current record.
  s().go(r, kCrm);
  s().replace(kCrm, {{"status", Value("OLD")}});
  EXPECT_EQ(save_realisation(cx_, f), Realised::StatusChanged);
  EXPECT_EQ(dialogs_->last().text,
            "Zadanie zmieniło status na innym stanowisku - nic nie zapisano...");
  EXPECT_EQ(at(r, "tresc_kon"), "");
}

TEST_F(RealisationTest, TestDriveWithAnOfferAddsADoneOfferRecord) {
  // Category 6 is the test drive. With offer set, saving closes this task and appends a second,
  // already finished record of category 3.
  const uint32_t r = in_progress({{"kategoria", Value(6)}, {"osoba", Value("Jan")}});
  RealForm f;
  ASSERT_TRUE(realisation_form(cx_, r, "", f));
  f.comment = "jazda udana";
  f.offer = true;
  uint32_t offer = 0;
  ASSERT_EQ(save_realisation(cx_, f, &offer), Realised::Done);
  // The new record is appended, so its number is higher than r. It takes the person from the task,
  // its text from the comment and its hour from the clock.
  ASSERT_GT(offer, r);
  EXPECT_EQ(at(offer, "status"), "OLD");
  EXPECT_EQ(num_at(offer, "kategoria"), 3);
  EXPECT_EQ(at(offer, "kat_opis"), "sporządzono i wydano ofertę");
  EXPECT_EQ(at(offer, "tresc"), "jazda udana");
  EXPECT_EQ(num_at(offer, "czas"), 10);
  EXPECT_EQ(at(offer, "osoba"), "Jan");
  EXPECT_EQ(at(offer, "przeznacz"), "QEL");
  EXPECT_EQ(at(offer, "termin_g"), "10:20");
}

TEST_F(RealisationTest, SurveyMarkPrefillsTheCommentAndReason) {
  const uint32_t r = in_progress(
      {{"tresc", Value("Ankieta #4# wynik. Komentarz: AB obsługa bardzo miła i szybka, polecam")}});
  RealForm f;
  ASSERT_TRUE(realisation_form(cx_, r, "", f));
  EXPECT_EQ(f.comment, "AB obsługa bardzo miła i szybk");
  EXPECT_EQ(f.sub_poz, "AB");
  // The mark #4# is present but "Komentarz:" is not, so the comment comes from tresc_kon as for an
  // ordinary task.
  const uint32_t plain =
      in_progress({{"tresc", Value("#4# bez słowa")}, {"tresc_kon", Value("k")}});
  ASSERT_TRUE(realisation_form(cx_, plain, "", f));
  EXPECT_EQ(f.comment, "k") << "no comment text: nothing pre-filled";
}

TEST_F(RealisationTest, WindowTypedAndSaved) {
  const uint32_t r = in_progress();
  RealisationWindow w(cx_, r, "Firma X");
  w.open_modal();
  auto* box = w.findChild<QPlainTextEdit*>("pole_komentarz");
  box->setFocus();
  for (QChar ch : QString::fromUtf8("zrobione, dziękuję"))
    QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  // The level is set by its value, and that same 5 must appear in the record as text.
  w.findChild<ui::OptionGroup*>("opc_poziom")->set_value(5);
  EXPECT_TRUE(w.findChild<QCheckBox*>("ch_strac")->isVisible());
  // This task has category 2, so the offer box, which belongs to the test drive, stays hidden.
  EXPECT_FALSE(w.findChild<QCheckBox*>("ch_oferta")->isVisible());
  QTest::mouseClick(w.findChild<QPushButton*>("bt_zapisz"), Qt::LeftButton);
  EXPECT_EQ(at(r, "status"), "OLD");
  EXPECT_EQ(at(r, "tresc_kon"), "zrobione, dziękuję");
  EXPECT_EQ(at(r, "poziom"), "5");
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace qel::crm
