// The older invoicing's payment entry rej_zapl: what each payment form makes
// of its boxes, the save buttons' checks typed at the keyboard, and the
// correction view pok_doka, where only "Koniec" acts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "data/data_fixture.h"
#include "legacy/correction_view_window.h"
#include "legacy/payment_entry.h"
#include "legacy/payment_entry_window.h"
#include "platform/ui/attach.h"
#include "platform/ui/option_group.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/ui_testkit.h"

namespace qel::legacy {
namespace {

namespace uit = ui::testing;

// Checks payment entry in two layers. First it calls the plain functions payment_form and
// check_payment with tables of inputs, with no window open. Then it drives the real windows with
// typed keys and mouse clicks, as a clerk would. Messages go to scripted dialogs that the fixture
// attaches before a window is built, so a test reads the last text and title instead of waiting
// for a user. Session variables that a window starts from have to be set before its constructor
// runs.
TEST(PaymentForms, EachFormSetsTheDateBasisTillAndPrintButton) {
  // The two dates differ so that the date column shows which one a form took: form 2 gives the
  // statement's 6 May, the others give 8 May.
  const Date today = *Date::from_ymd(2024, 5, 8), wb = *Date::from_ymd(2024, 5, 6);
  struct Case {
    int form;
    CashKind kind;
    bool till, editable, print;
    Date date;
    const char* basis;
    const char* label;
  } cases[] = {
      {1, CashKind::Kp, true, false, true, today, "24.05.08  KP  nr.", "Gotówka"},
      {1, CashKind::Kw, true, false, true, today, "24.05.08  KW  nr.", "Gotówka"},
      {2, CashKind::Kp, false, true, false, wb, "WB 12/24", "Przelew"},
      {3, CashKind::Kp, true, false, true, today, "24.05.08  karta płatnicza", "Karta płatnicza"},
      {4, CashKind::Kw, false, true, false, today, "24.05.08 kompensata", "Kompensata"},
      {5, CashKind::Kw, false, true, false, today, "24.05.08 kompensata", "Inne formy płatności"},
  };
  // One column, editable, serves both the date and the basis, since in these cases the two boxes
  // are open or locked together. In the same way the print button is on just where the till is.
  for (const Case& c : cases) {
    const FormState s = payment_form(c.form, c.kind, today, wb, "WB 12/24");
    EXPECT_EQ(s.till, c.till) << c.form;
    EXPECT_EQ(s.date_editable, c.editable) << c.form;
    EXPECT_EQ(s.basis_editable, c.editable) << c.form;
    EXPECT_EQ(s.print_button, c.print) << c.form;
    EXPECT_EQ(s.date, c.date) << c.form;
    EXPECT_EQ(s.basis, c.basis) << c.form;
    EXPECT_EQ(s.label, c.label) << c.form;
  }
}

// Each refused row spoils one box only, so the text names the check that stopped it. A contractor
// of a single blank counts as empty. For the contractor and the description the wording depends on
// the kind: KP asks who pays, KW asks whom the user pays.
TEST(PaymentChecks, AmountContractorAndDescriptionInTurn) {
  struct Case {
    CashKind kind;
    double amount;
    const char *who, *why;
    const char* text;  // nullptr: passes
  } cases[] = {
      {CashKind::Kp, 0, "Nowak", "zwrot", "Wciśnij ENTER a potem wpisz jakąś dodatnią kwotę..."},
      {CashKind::Kp, -5, "Nowak", "zwrot", "Wciśnij ENTER a potem wpisz jakąś dodatnią kwotę..."},
      {CashKind::Kp, 5, " ", "zwrot", "Wciśnij ENTER a potem wpisz kto Ci płaci..."},
      {CashKind::Kw, 5, "", "zwrot", "Wciśnij ENTER a potem wpisz komu płacisz..."},
      {CashKind::Kp, 5, "Nowak", "", "Wciśnij ENTER a potem wpisz dlaczego dają Ci płacą..."},
      {CashKind::Kw, 5, "Nowak", "", "Wciśnij ENTER a potem wpisz dlaczego płacisz..."},
      {CashKind::Kw, 5, "Nowak", "zwrot", nullptr},
  };
  for (const Case& c : cases) {
    const auto r = check_payment(c.kind, c.amount, c.who, c.why);
    // A null text means the payment must pass. Otherwise a missing refusal is compared as an empty
    // string, so the test fails with a readable difference instead of reading an empty result.
    if (!c.text)
      EXPECT_FALSE(r);
    else
      EXPECT_EQ(r ? r->text : "", c.text);
  }
}

// The fixture for tests that open windows. It holds only a plain pointer to the scripted dialogs
// and does not own them.
class LegacyWindows : public data::testing::DataTest {
 protected:
  void SetUp() override { dialogs_ = &ui::attach_scripted(cx_); }
  ui::ScriptedDialogs* dialogs_ = nullptr;
};

// Walks one cash payment through its refusals in order. The amount is typed first, so the
// contractor is the first thing missing, then the description is filled in, and the last click
// gets past the checks.
TEST_F(LegacyWindows, APaymentTypedWithACommaPassesItsChecksAndIsNotStored) {
  PaymentEntryForm f(cx_);
  uit::show_active(&f);
  auto* kwota = uit::child<ui::TextBox>(&f, "pole_kwota");
  kwota->setFocus();
  uit::type_text(kwota, "12,50");
  // The comma typed on a Polish keyboard is turned into a point, so the box holds 12.50.
  EXPECT_EQ(kwota->value(), "12.50");
  // KW chosen, no contractor: the message asks whom the user pays.
  QTest::mouseClick(uit::child<ui::OptionGroup>(&f, "opc_rodzaj")->option(2), Qt::LeftButton);
  // The button's caption follows the kind just chosen; the space at its end is part of the
  // compared text.
  EXPECT_EQ(uit::child<QPushButton>(&f, "comm_zap2")->text(), "Zapisz i wydrukuj KW ");
  QTest::mouseClick(uit::child<QPushButton>(&f, "comm_zap1"), Qt::LeftButton);
  EXPECT_EQ(dialogs_->last().text, "Wciśnij ENTER a potem wpisz komu płacisz...");
  EXPECT_EQ(dialogs_->last().title, "Żartowniś...");
  // A refusal also moves the focus to the box it complains about, which is why the contractor is
  // typed next without setting the focus first.
  EXPECT_EQ(QApplication::focusWidget(), uit::child<QWidget>(&f, "pole_kontrahent"));
  uit::type_text(uit::child<ui::TextBox>(&f, "pole_kontrahent"), "Nowak");
  auto* opis = uit::child<ui::TextBox>(&f, "pole_opis");
  opis->setFocus();
  uit::type_text(opis, "zwrot zaliczki");
  QTest::mouseClick(uit::child<QPushButton>(&f, "comm_zap1"), Qt::LeftButton);
  // With the amount, contractor and description all filled, the answer is the notice that the
  // option is unavailable, not another refusal.
  EXPECT_EQ(dialogs_->last().title, "OPCJA CHWILOWO NIEDOSTĘPNA !!!");
  EXPECT_TRUE(f.isVisible()) << "nothing stored, so it does not close as if it were";
}

// Shows the window doing what payment_form gives for form 2: the statement's date and number
// replace today's, the till and the print button go off, and the number box opens for typing.
TEST_F(LegacyWindows, ATransferTakesTheStatementsDateAndNumber) {
  // Both variables are set before the form is built, so they are there whenever the form reads
  // them.
  cx_.vars->set("glob_wb_data", Value(*Date::from_ymd(2024, 5, 6)));
  cx_.vars->set("glob_wb_numer", Value("WB 12/24"));
  PaymentEntryForm f(cx_);
  uit::show_active(&f);
  // The form opens on cash, where the date may not be edited.
  EXPECT_TRUE(uit::child<ui::TextBox>(&f, "pole_data")->isReadOnly());
  auto* forma = uit::child<ui::OptionGroup>(&f, "opc_forma");
  // The clerk moves from "Gotówka" to "Przelew" by the arrow key.
  forma->option(1)->setFocus();
  QTest::keyClick(forma->option(1), Qt::Key_Down);
  // Stops here if the arrow key did not change the choice, since the checks below hold only for a
  // transfer.
  ASSERT_EQ(forma->value(), 2);
  EXPECT_FALSE(uit::child<QPushButton>(&f, "comm_zap2")->isEnabled());
  EXPECT_TRUE(uit::child<QPushButton>(&f, "comm_zap1")->isEnabled());
  EXPECT_FALSE(uit::child<QSpinBox>(&f, "nr_kasy")->isEnabled());
  EXPECT_FALSE(uit::child<ui::TextBox>(&f, "pole_numer")->isReadOnly());
  EXPECT_EQ(uit::child<ui::TextBox>(&f, "pole_numer")->value(), "WB 12/24");
  // The box writes the year with four digits, unlike the basis texts for cash and cards, which use
  // two.
  EXPECT_EQ(uit::child<ui::TextBox>(&f, "pole_data")->value(), "2024.05.06");
}

TEST_F(LegacyWindows, OnlyKoniecActsInTheCorrectionView) {
  CorrectionViewForm f(cx_);
  uit::show_active(&f);
  for (const char* b : {"bt_stor", "bt_kor", "bt_rej", "bt_del", "bt_zap", "bt_rep"})
    EXPECT_FALSE(uit::child<QPushButton>(&f, b)->isEnabled()) << b;
  // Tested with isVisibleTo, which tells whether the button itself is hidden, whatever the state
  // of its window.
  EXPECT_FALSE(uit::child<QPushButton>(&f, "bt_rej")->isVisibleTo(&f));
  EXPECT_EQ(uit::child<QComboBox>(&f, "pole_klasa")->count(), 0) << "no TPK here";
  // The one button clicked here closes the view; the six tested above stay disabled.
  QTest::mouseClick(uit::child<QPushButton>(&f, "Command1"), Qt::LeftButton);
  EXPECT_FALSE(f.isVisible());
}

}  // namespace
}  // namespace qel::legacy
