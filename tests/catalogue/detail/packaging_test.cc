// def_opak's entry: saving without names, an unnamed level 1 with a typed
// quantity, CN.opak_jedn rounded by its field, and the saved values loaded.
#include "catalogue/detail/packaging.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "catalogue/detail/packaging_window.h"
#include "catalogue/picker/picker_fixture.h"

namespace qel::catalogue {
namespace {

// Saves packaging levels for product 7, directly and through the window, and reads them back from
// KPL and from the product's CN.opak_jedn. Names and quantities are parallel arrays of four, where
// the unnamed levels 1 to 3 are stored as 1 while level 0 keeps its typed quantity. The keyboard
// test types into the real boxes and then saves what they kept.
class Packaging : public testing::PickerTest {
 protected:
  void SetUp() override {
    PickerTest::SetUp();
    goods(7, {{"kod_prod", Value(" OL-5 ")}, {"nazwa", Value("Olej")}});
  }
  // num reads the current CN record, so the product is sought again on each call; a save may have
  // moved the pointer.
  double opak() {
    trade::seek_index(s(), "CN", 7);
    return trade::num(s(), "CN", "opak_jedn");
  }
};

TEST_F(Packaging, SavingAndLoading) {
  EXPECT_EQ(packaging_unit(cx_, 7), "SZTUKA");
  EXPECT_EQ(text::rtrim(packaging_caption(cx_, 7)), "[7]  OL-5  Olej");
  EXPECT_EQ(load_packaging(cx_, 7).ilosc, (std::array<double, 4>{0, 0, 0, 0}));
  struct Case {
    const char* what;
    PackagingLevels typed;
    std::array<double, 4> stored;
    double opak_jedn;
  };
  // opak_jedn follows the quantity typed at level 1 even where the stored level falls back to 1: 7
  // typed without a name gives 1 in KPL but 7 in CN. The 2.5 stays exact in KPL and becomes 3 in
  // CN.
  const std::vector<Case> cases = {
      {"no names", {{"", "", "", ""}, {0.5, 7, 9, 4}}, {0.5, 1, 1, 1}, 7},
      {"unnamed level 1 typed 12", {{"", "", "", ""}, {0, 12, 0, 0}}, {0, 1, 1, 1}, 12},
      {"level 1 of 2.5", {{"", "karton", "paleta", ""}, {0, 2.5, 4, 0}}, {0, 2.5, 4, 1}, 3},
  };
  // The cases save the same product in turn, so each one overwrites the last and a single KPL
  // entry must remain at the end.
  for (const Case& c : cases) {
    ASSERT_TRUE(save_packaging(cx_, 7, c.typed)) << c.what;
    const PackagingLevels back = load_packaging(cx_, 7);
    EXPECT_EQ(back.ilosc, c.stored) << c.what;
    EXPECT_EQ(back.nazwa, c.typed.nazwa) << c.what;
    EXPECT_EQ(opak(), c.opak_jedn) << c.what;
  }
  EXPECT_EQ(column("KPL", "indeks").size(), 1u) << "one entry per product";
}

TEST_F(Packaging, WindowSavesWithACommaAndEscWritesNothing) {
  {
    PackagingWindow w(cx_, 7);
    w.open_modal();
    w.name_box(1)->setText("karton");
    w.quantity_box(1)->setText("2,5");
    QTest::keyClick(&w, Qt::Key_Escape);
  }
  EXPECT_EQ(load_packaging(cx_, 7).ilosc[1], 0) << "Esc writes nothing";
  PackagingWindow w(cx_, 7);
  w.open_modal();
  w.name_box(1)->setText("karton");
  w.quantity_box(1)->setText("2,5");
  w.findChild<QPushButton*>("bt_zapisz")->click();
  EXPECT_EQ(load_packaging(cx_, 7).ilosc[1], 2.5);
  EXPECT_EQ(opak(), 3);
  PackagingWindow again(cx_, 7);
  EXPECT_EQ(again.name_box(1)->text(), "karton");
  EXPECT_EQ(again.quantity_box(2)->text(), "1.000") << "the unnamed level shows its 1";
}

// Typed at the keyboard, a quantity takes four integer digits and three
// decimals: a further digit is refused, a comma is the point.
TEST_F(Packaging, QuantityBoxesRefuseAFifthDigitAndAFourthDecimal) {
  PackagingWindow w(cx_, 7);
  w.open_modal();
  // Keyboard focus takes effect in an active window, so the test waits for that before it types.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  const struct {
    const char* typed;
    const char* shown;
  } cases[] = {{"12345", "1234"}, {"1.2345", "1.234"}, {"9999.999", "9999.999"}, {"12,5", "12,5"},
               {"-3", "3"},       {"2x5", "25"},       {"1234.5678", "1234.567"}};
  for (const auto& c : cases) {
    QLineEdit* box = w.quantity_box(1);
    box->setFocus();
    box->selectAll();
    // The box is emptied first, because digits left from the previous case would count against the
    // limit of four.
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, c.typed);
    // Refused characters drop out and typing goes on, so 2x5 leaves 25. Extra decimals are cut,
    // not rounded, and a typed comma stays visible.
    EXPECT_EQ(box->text().toStdString(), c.shown) << c.typed;
  }
  QLineEdit* box = w.quantity_box(0);
  box->setFocus();
  box->selectAll();
  QTest::keyClicks(box, "12345");
  w.name_box(1)->setFocus();
  QTest::keyClicks(w.name_box(1), "karton");  // a named level keeps its quantity
  w.findChild<QPushButton*>("bt_zapisz")->click();
  EXPECT_EQ(load_packaging(cx_, 7).ilosc[0], 1234);
  // Box 1 still holds the text of the last case, 1234.567, and that is what the save stores.
  EXPECT_DOUBLE_EQ(load_packaging(cx_, 7).ilosc[1], 1234.567);
}

}  // namespace
}  // namespace qel::catalogue
