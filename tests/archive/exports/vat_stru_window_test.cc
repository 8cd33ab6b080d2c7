// The VAT structure and decrees of a registered document: amounts typed
// and their VAT and gross, the saves by kind and right, hidden rates kept,
// a missing header, and a document date moved with its lines and with the
// corrections naming it; driven offscreen with the keyboard.
#include <gmock/gmock.h>

#include <QMouseEvent>
#include <QPushButton>
#include <QtTest/QTest>

#include "archive/archive_fixture.h"
#include "archive/exports/vat_stru_window.h"
#include "archive/exports/vat_structure.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"

namespace qel::archive::testing {
namespace {

// Registers an entry with two VAT rates, then works on it through the VAT window or through the
// VatStructure object, and reads REJ, OBR and FAKT back to see what was stored. The window and the
// structure are built from the context alone, so invoice() ends with REJ standing on the new
// entry. The status in has_status is set before a window is built. Checks after a save or a date
// change move the record pointer themselves before reading a field.
class VatStruTest : public ArchiveTest {
 protected:
  uint32_t invoice(const char* kind, bool with_header = true) {
    // The stored VAT of 2.31 is one grosz more than 23 % of 10.00, so a recomputed VAT would be
    // noticed. The gross is 10.00 + 2.31 + 5.00 + 0.95 = 18.26.
    const uint32_t r = entry(3, kind, 4, "00123/24",
                             {{"wart_r_23", Value(10.0, 3)},
                              {"vat_23", Value(2.31, 3)},
                              {"wart_r_19", Value(5.0, 3)},
                              {"vat_19", Value(0.95, 3)}});
    if (with_header)
      header("FAKT", r,
             {{"faktura", Value(123.0, 0)},
              {"rok", Value(24.0, 0)},
              {"opis", Value("A")},
              {"data_s", Value(day(3))},
              {"wartosc", Value(18.26, 3)},
              {"vat", Value(3.26, 3)}});
    s().go(r, "REJ");
    return r;
  }
  // The old content is selected and erased first, so the box holds just the new text. The
  // characters go as text under Key_unknown, which lets a comma or any letter through without
  // finding its key code.
  void type(ui::TextBox* b, const QString& t) {
    b->setFocus();
    b->selectAll();
    QTest::keyClick(b, Qt::Key_Backspace);
    for (QChar ch : t)
      QTest::sendKeyEvent(QTest::Click, b, Qt::Key_unknown, QString(ch), Qt::NoModifier);
  }
  // Sends just the press, without a release, so the reaction tested is the one to the press
  // itself.
  void right_click(QWidget* w) {
    QMouseEvent e(QEvent::MouseButtonPress, QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)),
                  Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
  }
};

TEST_F(VatStruTest, TypedAmountsGiveTheirVatAndGross) {
  invoice("FV");
  cx_.vars->set("has_status", Value("A"));
  exports::VatStruWindow w(cx_);
  auto* n23 = w.findChild<ui::TextBox*>("pole_n23");
  auto* v23 = w.findChild<ui::TextBox*>("pole_v23");
  auto* gross = w.findChild<ui::TextBox*>("pole_brutto");
  // The stored VAT is shown, not a computed one; the hidden 19 % counts.
  EXPECT_EQ(v23->value(), "2.31");
  EXPECT_EQ(gross->value(), "18.26");
  EXPECT_TRUE(n23->isReadOnly());
  // The amounts start read-only; a right press on the cancel button is what unlocks them.
  right_click(w.findChild<QPushButton*>("bt_rezygnacja"));
  EXPECT_FALSE(n23->isReadOnly());
  // The rows build on each other. Net 100 gives VAT 23.00 and, with the 5.95 of the 19 % row, a
  // gross of 128.95. Then 50,5 typed with a comma adds no VAT: 179.45. Last, the VAT typed by hand
  // as 22.99 is accepted as it is and takes the gross to 179.44.
  struct {
    const char *box, *typed, *vat_box, *vat, *gross;
  } cases[] = {{"pole_n23", "100", "pole_v23", "23.00", "128.95"},
               {"pole_nzw", "50,5", nullptr, nullptr, "179.45"},
               {"pole_v23", "22.99", nullptr, nullptr, "179.44"}};
  for (const auto& c : cases) {
    type(w.findChild<ui::TextBox*>(c.box), c.typed);
    if (c.vat_box) {
      EXPECT_EQ(w.findChild<ui::TextBox*>(c.vat_box)->value(), c.vat) << c.box;
    }
    EXPECT_EQ(gross->value(), c.gross) << c.box;
  }
  auto* save = w.findChild<QPushButton*>("bt_zap_vat");
  // The test never shows the window, and isVisible() needs shown parents, so it is isHidden() that
  // tells whether the button itself was put away.
  ASSERT_TRUE(save->isVisible() || !save->isHidden());
  save->setFocus();
  QTest::keyClick(save, Qt::Key_Space);
  EXPECT_EQ(w.result(), QDialog::Accepted);
  s().go(1, "REJ");
  EXPECT_EQ(trade::num(s(), "REJ", "wart_r_23"), 100);
  EXPECT_EQ(trade::num(s(), "REJ", "vat_23"), 22.99);
  EXPECT_EQ(trade::num(s(), "REJ", "wart_r_19"), 5);  // hidden, kept
  // 100 + 50.5 + 5: the hidden 19 % net still belongs to the sum.
  EXPECT_EQ(trade::num(s(), "REJ", "wart_r"), 155.5);
  s().go(1, "FAKT");
  // The header takes the gross, 155.50 + 22.99 + 0.95.
  EXPECT_EQ(trade::num(s(), "FAKT", "wartosc"), 179.44);
}

TEST_F(VatStruTest, ANetInAnEmptyRowRaisesTheGrossByNetAndVat) {
  const uint32_t r = entry(4, "FV", 4, "00124/24");
  s().go(r, "REJ");
  exports::VatStructure v(cx_);
  const double before = v.gross();
  // Each row is a rate's index, the VAT expected for a net of 100, and the rise in gross. Indexes
  // 1 and 6 carry 23 % and 8 %; 13 to 15 raise the gross by the net alone.
  struct {
    size_t rate;
    double vat, rise;
  } cases[] = {{1, 23, 123}, {6, 8, 108}, {13, 0, 100}, {14, 0, 100}, {15, 0, 100}};
  double total = before;
  for (const auto& c : cases) {
    v.set_net(c.rate, 100);
    if (c.rate < exports::kTaxedRates) {
      EXPECT_EQ(v.vat[c.rate], c.vat) << c.rate;
    }
    EXPECT_DOUBLE_EQ(v.gross() - total, c.rise) << c.rate;
    // Earlier nets stay in the structure, so each rise is measured from the gross of the round
    // before.
    total = v.gross();
  }
}

TEST_F(VatStruTest, TheVatSaveByKindAndRight) {
  // Two separate conditions: in these rows the status decides whether the button appears after the
  // right press, and the kind decides whether it is enabled. RW and PW stay disabled even for
  // status A.
  struct {
    const char* kind;
    const char* status;
    bool unlocked, allowed;
  } cases[] = {{"RW", "A", true, false},
               {"PW", "A", true, false},
               {"FV", "S", false, true},
               {"PZ", "A", true, true}};
  for (const auto& c : cases) {
    // REJ is emptied so that each case has its entry alone.
    s().zap("REJ");
    invoice(c.kind, false);
    cx_.vars->set("has_status", Value(c.status));
    exports::VatStruWindow w(cx_);
    right_click(w.findChild<QPushButton*>("bt_rezygnacja"));
    auto* save = w.findChild<QPushButton*>("bt_zap_vat");
    EXPECT_EQ(!save->isHidden(), c.unlocked) << c.kind << c.status;
    EXPECT_EQ(save->isEnabled(), c.allowed) << c.kind << c.status;
  }
}

TEST_F(VatStruTest, DecreesAreSavedByEveryoneAndAMissingHeaderShowsItsDefaults) {
  invoice("FV", false);
  cx_.vars->set("has_status", Value("S"));
  exports::VatStruWindow w(cx_);
  // With no FAKT record the number and year boxes still get values, 0 and 13.
  EXPECT_EQ(w.findChild<ui::TextBox*>("pole_nr")->value(), "0");
  EXPECT_EQ(w.findChild<ui::TextBox*>("pole_rok")->value(), "13");
  // Typed in small letters, stored in capitals; the box pole_k4 belongs to the field konto_1.
  type(w.findChild<ui::TextBox*>("pole_k4"), "123-abcd-efghij");
  auto* save = w.findChild<QPushButton*>("bt_zap_dek");
  save->setFocus();
  QTest::keyClick(save, Qt::Key_Space);
  s().go(1, "REJ");
  EXPECT_EQ(text::alltrim(trade::txt(s(), "REJ", "konto_1")), "123-ABCD-EFGHIJ");
}

TEST_F(VatStruTest, ANewDocumentDateMovesItsLinesAndItsCorrections) {
  const uint32_t r = invoice("FV");
  line(r, 11, 1, 5);
  line(r, 12, 2, 5);
  // The correction names its invoice by number 3 and date, day 4. If the date moved on the invoice
  // alone, this pair would no longer match.
  entry(9, "FV", 6, "000001/24", {{"invoice_ne", Value(3.0, 0)}, {"invoice_dt", Value(day(4))}});
  // The entry added last is the correction, so REJ is put back on the invoice before the structure
  // is built.
  s().go(r, "REJ");
  exports::VatStructure v(cx_);
  ASSERT_TRUE(v.change_date(day(2)));
  s().go(r, "REJ");
  EXPECT_EQ(trade::val(s(), "REJ", "data").date(), day(2));
  for (const Value& d : column("OBR", "data")) EXPECT_EQ(d.date(), day(2));
  s().go(1, "FAKT");
  EXPECT_EQ(trade::val(s(), "FAKT", "data").date(), day(2));
  // The date in data_s was day 3 and is not moved along with data.
  EXPECT_EQ(trade::val(s(), "FAKT", "data_s").date(), day(3));
  // The correction was appended right after the invoice, hence r + 1.
  s().go(r + 1, "REJ");
  EXPECT_EQ(trade::val(s(), "REJ", "invoice_dt").date(), day(2));
}

}  // namespace
}  // namespace qel::archive::testing
