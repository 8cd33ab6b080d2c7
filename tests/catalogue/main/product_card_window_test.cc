/*
 * Drives the product card window through its real controls and checks what the controls show and
 * what reaches the tables. The window takes the goods that CN stands on when it is built, so data,
 * has_status and on() come before the constructor. Clicks run synchronously, which means that
 * answers to dialogs must be queued, and replacement functions registered, before the click that
 * needs them. After a save the test looks the goods up again and reads the stored fields.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "catalogue/main/product_card_window.h"
#include "catalogue_fixture.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"

namespace qel::catalogue {
namespace {

using testing::CatalogueTest;

class CardWindowTest : public CatalogueTest {
 protected:
  // Runs after a failed assertion too, so a window left open does not reach the next test.
  void TearDown() override { testkit::close_open_windows(); }
  // Controls are found by their Qt object names. An unknown name gives a null pointer, so renaming
  // a control in the window has to be followed here.
  QLineEdit* box(ProductCard& w, const char* n) { return w.findChild<QLineEdit*>(n); }
  QPushButton* button(ProductCard& w, const char* n) { return w.findChild<QPushButton*>(n); }
};

// Fields are locked and bt_zap is off until bt_pop starts editing. While editing, stepping to
// other goods is blocked, so unsaved input cannot end up on another product.
TEST_F(CardWindowTest, EditAndSaveThroughTheControls) {
  goods(11, {{"nazwa", Value("Stara")}, {"kod_prod", Value("K11")}});
  card(11, {{"stan", Value(10)}, {"stan_dp", Value(10)}});
  set("has_status", Value("D"));
  ASSERT_TRUE(on(11));
  ProductCard w(cx_);
  EXPECT_EQ(w.windowTitle().toStdString(), "[11]  -  (K11) Stara");
  EXPECT_TRUE(box(w, "pole_nazwa")->isReadOnly());
  EXPECT_FALSE(button(w, "bt_zap")->isEnabled());
  button(w, "bt_pop")->click();
  EXPECT_FALSE(box(w, "pole_nazwa")->isReadOnly());
  EXPECT_FALSE(button(w, "bt_next")->isEnabled());
  box(w, "pole_nazwa")->setText("Nowa");
  box(w, "pole_vat")->setText("23");
  box(w, "pole_cenas")->setText("10,00");
  // setText() does not emit textEdited, which Qt sends for typing only, so the signal is raised by
  // hand. It sets off the gross price, 10.00 x 1.23 = 12.30, and needs the VAT rate filled in
  // first.
  box(w, "pole_cenas")->textEdited("10,00");
  EXPECT_EQ(box(w, "pole_cenab")->text().toStdString(), "12.30");
  w.findChild<QCheckBox*>("ch_us")->click();  // refused: the product has stock
  EXPECT_FALSE(w.findChild<QCheckBox*>("ch_us")->isChecked());
  EXPECT_TRUE(was_shown("Nie można ustawić statusu USŁUGA na indeksie, który ma jakiś stan..."));
  button(w, "bt_zap")->click();
  EXPECT_FALSE(w.editing());
  ASSERT_TRUE(on(11));
  EXPECT_EQ(text::alltrim(cn("nazwa")), "Nowa");
  // The calculated gross price is stored on the stock card along with the typed net price.
  EXPECT_EQ(mg(11, "cenab"), 12.3);
}

// "ustaw znacznik" is any user's at any time, outside editing too: each
// change by the keyboard is in the goods file at once.
TEST_F(CardWindowTest, TheMarkerIsStoredAtEachChange) {
  goods(13);
  set("has_status", Value("S"));
  ASSERT_TRUE(on(13));
  ProductCard w(cx_);
  // The key press goes through keyboard focus, which a widget can get only in a window that is
  // shown.
  w.show();
  auto* box = w.findChild<QCheckBox*>("ch_znacznik");
  ASSERT_TRUE(box->isEnabled());
  ASSERT_TRUE(testkit::focus(box));
  // The first press ticks the box and stores 1, the second clears it and stores 0. The goods are
  // looked up afresh after each press, with no save button in between.
  for (double stored : {1.0, 0.0}) {
    testkit::press(Qt::Key_Space, box);
    ASSERT_TRUE(on(13));
    EXPECT_EQ(trade::num(s(), "CN", "znacznik"), stored);
  }
}

// The status letters open different parts of the card. With S alone, bt_pop unlocks the location
// but not the name, bt_pop2 answers with a refusal and leaves the prices locked, and bt_akt stays
// off.
TEST_F(CardWindowTest, NameStaysReadOnlyWithoutD) {
  goods(12);
  set("has_status", Value("S"));
  ASSERT_TRUE(on(12));
  ProductCard w(cx_);
  button(w, "bt_pop2")->click();
  EXPECT_TRUE(was_shown("Przykro mi, poproś dyspozytora by zmienił ceny..."));
  EXPECT_TRUE(box(w, "pole_cd_r")->isReadOnly());
  button(w, "bt_pop")->click();
  EXPECT_TRUE(box(w, "pole_nazwa")->isReadOnly());
  EXPECT_FALSE(box(w, "pole_lok")->isReadOnly());
  EXPECT_FALSE(button(w, "bt_akt")->isEnabled());
}

// A right click on a season button edits that preset; the tip follows it.
TEST_F(CardWindowTest, ASeasonButtonsRightClickEditsItsPreset) {
  goods(13);
  ASSERT_TRUE(on(13));
  std::string asked;
  // Takes the place of the preset editor: it records which preset was asked for and changes that
  // preset's first day, so the tip has something new to show.
  cx_.registry().add("sezon", [&](Context& c, std::vector<Value>& a) {
    asked = a.empty() ? "" : a[0].text();
    c.vars->set("sez_d_od2", Value(3));
    return Value(true);
  });
  ProductCard w(cx_);
  QPushButton* two = button(w, "bt_2");
  // Raises the signal a right click would cause, without needing a mouse position.
  two->customContextMenuRequested({});
  EXPECT_EQ(asked, "2");
  // rfind with position 0 finds a match at the very start only, so this tests how the tip begins.
  EXPECT_EQ(two->toolTip().toStdString().rfind("od: 3 ", 0), 0u) << two->toolTip().toStdString();
}

// The kit definition looks its components up in the goods table: back on the
// card, the goods table and the card stand on the kit again.
TEST_F(CardWindowTest, AfterTheKitDefinitionTheCardShowsItsKit) {
  goods(12, {{"nazwa", Value("Olej")}});
  goods(13, {{"nazwa", Value("Zestaw")}, {"zestaw", Value("Z")}});
  ASSERT_TRUE(on(13));
  // Leaves CN on goods 12, as a component lookup would. If the window did not go back to its own
  // product, the checks below would see 12 and its caption.
  cx_.registry().add("def_zest", [&](Context&, std::vector<Value>&) { return Value(on(12)); });
  ProductCard w(cx_);
  ASSERT_TRUE(button(w, "bt_zest")->isEnabled());
  button(w, "bt_zest")->click();
  EXPECT_EQ(cn_index(), 13);
  EXPECT_EQ(w.windowTitle().toStdString().rfind("[13]", 0), 0u) << w.windowTitle().toStdString();
}

// Corrects the available stock by way of bt_akt and bt_save, which have a path of their own beside
// bt_pop and bt_zap.
TEST_F(CardWindowTest, AktZapAndTheGraph) {
  goods(13);
  card(13, {{"stan", Value(10)}, {"stan_dp", Value(10)}});
  set("has_status", Value("A"));
  ASSERT_TRUE(on(13));
  ProductCard w(cx_);
  for (const auto& [x, h] : w.stock_bars()) EXPECT_EQ(h, 51) << x;
  // The loop above passes on an empty list as well, so this shows that bars were drawn at all.
  EXPECT_FALSE(w.stock_bars().empty());
  button(w, "bt_akt")->click();
  box(w, "pole_stan_dp")->setText("4");
  // The question comes up inside the click on bt_save, so the answer has to be waiting already.
  dialogs().answer(ui::Answer::Yes);
  button(w, "bt_save")->click();
  EXPECT_EQ(mg(13, "stan_dp"), 4);
  EXPECT_TRUE(box(w, "pole_stan_dp")->isReadOnly());
  EXPECT_FALSE(button(w, "bt_save")->isEnabled());
}

TEST_F(CardWindowTest, SteppingPastTheLastShowsAnEmptyCard) {
  goods(14);
  goods(15);
  ASSERT_TRUE(on(15));
  ProductCard w(cx_);
  // Goods 15 are the last, so the step leaves the window with no product and empty boxes. One step
  // back from there returns to 15, not to 14.
  button(w, "bt_next")->click();
  EXPECT_FALSE(w.view().has_product);
  EXPECT_EQ(box(w, "pole_indeks")->text().toStdString(), "");
  button(w, "bt_prev")->click();
  EXPECT_EQ(w.view().indeks, 15);
  ASSERT_TRUE(on(14));
  s().skip(-1, "CN");
  s().go_top("CN");
  button(w, "bt_prev")->click();  // at the first: stays on it
  EXPECT_EQ(w.view().indeks, 14);
}

TEST_F(CardWindowTest, ChoosingAPictureStoresOnlyItsName) {
  goods(16, {{"pic_file", Value("stare.png")}});
  set("std_pic_pth", Value(dir_.path().string()));
  testkit::write_file(dir_.path() / "stare.png", "x");
  ASSERT_TRUE(on(16));
  ProductCard w(cx_);
  EXPECT_TRUE(button(w, "bt_hyp")->isEnabled());
  // Two replies in the order they are used: Yes to the question, then the path from the file
  // chooser.
  dialogs().answer(ui::Answer::Yes).reply("/elsewhere/nowe zdjecie.png");
  w.choose_picture();
  // The file chooser is recorded last, so the question stands one before it.
  EXPECT_EQ(dialogs().shown()[dialogs().shown().size() - 2].text,
            "Czy rzeczywiście chcesz zmienić zdjęcie?");
  ASSERT_TRUE(on(16));
  // The folder of the chosen file is dropped; pictures are looked for in std_pic_pth, and a name
  // that is not found there turns bt_hyp off.
  EXPECT_EQ(text::alltrim(cn("pic_file")), "nowe zdjecie.png");
  EXPECT_FALSE(button(w, "bt_hyp")->isEnabled());  // no such file in the picture folder
  dialogs().cancel();
  w.choose_picture();  // no question now; cancelled: the picture goes
  ASSERT_TRUE(on(16));
  EXPECT_EQ(text::alltrim(cn("pic_file")), "");
}

}  // namespace
}  // namespace qel::catalogue
