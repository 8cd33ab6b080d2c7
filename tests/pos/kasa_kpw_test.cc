// The cash voucher dialog under the offscreen platform, driven through its
// controls: the checks of a save, the contractor looked up by a typed code,
// the one-off contractor and the operation handed on.
#include "pos/cashdesk/kasa_kpw_window.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "cash_fixture.h"
#include "platform/ui/option_group.h"
#include "platform/ui/text_box.h"
#include "testkit/qt/close_windows.h"

namespace qel::pos {
namespace {

// Drives the voucher dialog through its boxes, option groups and buttons, then judges the result
// by the texts shown, the dialog state and the rows written to OPK. Text goes in through type(),
// which also runs the handlers of typed input. Saved operations come back as record numbers from
// cash_rows(), and a test must go() to one before it reads fields. One test has saves refused, one
// books a card payout to a customer found by code, and one books a receipt from a one-off
// contractor.
class KasaKpwTest : public testing::CashTest {
 protected:
  void TearDown() override { testkit::close_open_windows(); }
  void type(KasaKpw& d, const char* box, const char* text) {
    ui::TextBox* b = d.box(box);
    ASSERT_NE(b, nullptr) << box;
    // In Qt setText() does not emit textEdited, so the next line sends it; without it the lookup
    // by code would not run.
    b->setText(QString::fromUtf8(text));
    emit b->textEdited(b->text());
  }
  std::vector<uint32_t> cash_rows() {
    std::vector<uint32_t> out;
    s().scan(*s().area("OPK"), [&] {
      out.push_back(s().recno("OPK"));
      return true;
    });
    return out;
  }
};

TEST_F(KasaKpwTest, SaveChecksInOrderAndCloses) {
  struct Case {
    const char* kwota;
    const char* kontrahent;
    const char* opis;
    int kind;
    const char* shown;
  };
  // Each row spoils a single field: amount 0, no contractor or no description. Kind 1 or 2 changes
  // the wording of the last two.
  for (const Case& c :
       std::vector<Case>{{"0", "X", "Y", 1, "Wciśnij ENTER i wpisz jakąś kwotę..."},
                         {"5", "", "Y", 1, "Wciśnij ENTER i wpisz kto Ci płaci..."},
                         {"5", "", "Y", 2, "Wciśnij ENTER i wpisz komu płacisz..."},
                         {"5", "X", "", 1, "Wciśnij ENTER i wpisz dlaczego dają Ci płacą..."},
                         {"5", "X", "", 2, "Wciśnij ENTER i wpisz dlaczego płacisz..."}}) {
    KasaKpw d(cx_);
    d.set_till(1);
    d.open_modal();
    d.rodzaj()->set_value(c.kind);
    // Kind 4 is the one-off contractor, whose name is typed without a code.
    d.opc_ktr()->set_value(4);
    d.contractor_kind(4);
    type(d, "pole_kwota", c.kwota);
    type(d, "pole_kontrahent", c.kontrahent);
    type(d, "pole_opis", c.opis);
    EXPECT_FALSE(d.save(false));
    EXPECT_EQ(shown_texts().back(), c.shown);
    // A refused save closes the dialog too, so each case builds a new one.
    EXPECT_FALSE(d.is_open());
  }
  EXPECT_TRUE(cash_rows().empty());
}

TEST_F(KasaKpwTest, KwFromACustomerByItsCode) {
  // The spaces around the first name part check the trimming: the parts must join as "Jan Nowak".
  row("ODB", {{"kod", Value(17, 0)}, {"nazwa_1", Value(" Jan ")}, {"nazwa_2", Value("Nowak")}});
  KasaKpw d(cx_);
  d.set_till(4);
  d.open_modal();
  EXPECT_EQ(d.lab_kpw()->text(), "KP");
  QTest::mouseClick(d.rodzaj()->option(2), Qt::LeftButton);
  EXPECT_EQ(d.lab_kpw()->text(), "KW");
  EXPECT_EQ(d.button("comm_zap2")->text(), "Zapisz i wydrukuj KW");
  type(d, "pole_ktr", "17");
  EXPECT_EQ(d.box("pole_kontrahent")->value(), "O-[17] Jan Nowak");
  EXPECT_TRUE(d.box("pole_kontrahent")->isReadOnly());
  type(d, "pole_kwota", "100,5");
  type(d, "pole_opis", "Zwrot");
  QTest::mouseClick(d.gotkart()->option(2), Qt::LeftButton);
  QTest::mouseClick(d.button("comm_zap1"), Qt::LeftButton);
  EXPECT_FALSE(d.is_open());
  const std::vector<uint32_t> r = cash_rows();
  ASSERT_EQ(r.size(), 1u);
  s().go(r[0], "OPK");
  EXPECT_EQ(num("OPK", "kwota"), 100.5);
  // KW is stored as strona "MA"; the second payment option gives karta "T".
  EXPECT_EQ(txt("OPK", "strona"), "MA");
  EXPECT_EQ(num("OPK", "kasa"), 4);
  EXPECT_EQ(num("OPK", "kontrahent"), 17);
  EXPECT_EQ(txt("OPK", "typ_ktr"), "O");
  EXPECT_EQ(txt("OPK", "karta"), "T");
  EXPECT_EQ(num("OPK", "numer"), 1) << "a card operation takes a number too";
}

TEST_F(KasaKpwTest, UnknownCodeOneOffAndOtherOperations) {
  KasaKpw d(cx_);
  d.set_till(1);
  d.open_modal();
  type(d, "pole_ktr", "555");
  EXPECT_EQ(d.box("pole_kontrahent")->value(), " - brak danych -");
  // 999999 is the one-off code: it unlocks the name box, where 555 only found no customer.
  type(d, "pole_ktr", "999999");
  EXPECT_FALSE(d.box("pole_kontrahent")->isReadOnly());
  type(d, "pole_kontrahent", "Klient jednorazowy");
  QTest::mouseClick(d.opc_ktr()->option(4), Qt::LeftButton);
  EXPECT_EQ(d.box("pole_typ_ktr")->value(), "X");
  EXPECT_TRUE(d.box("pole_ktr")->isReadOnly());
  type(d, "pole_kwota", "20");
  type(d, "pole_opis", "Wpłata");
  EXPECT_TRUE(d.save(false));
  s().go(cash_rows().at(0), "OPK");
  EXPECT_EQ(num("OPK", "kontrahent"), 999999);
  EXPECT_EQ(txt("OPK", "typ_ktr"), "X");
  EXPECT_EQ(txt("OPK", "nazwa_ktr"), "Klient jednorazowy");

  // Staff: no picker opens on F2.
  KasaKpw e(cx_);
  e.open_modal();
  QTest::mouseClick(e.opc_ktr()->option(3), Qt::LeftButton);
  QTest::keyClick(e.box("pole_ktr"), Qt::Key_F2);
  EXPECT_EQ(e.box("pole_typ_ktr")->value(), "P");
}

}  // namespace
}  // namespace qel::pos
