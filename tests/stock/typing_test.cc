// The stock window's contractor and index boxes typed with real keys: their
// reactions run at each keystroke, not only when the box is left.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "platform/ui/window_registry.h"
#include "platform/ui/windowless.h"
#include "stock/window/m_rob_zak_window.h"
#include "stock_fixture.h"
#include "testkit/qt/keyboard.h"

namespace qel::stock::testing {
namespace {

namespace kb = testkit;

// Opens the real window with two items and a supplier, then sends it key presses and reads the
// boxes back between them. Clicks choose the station and document kind first, since the boxes are
// used within a begun document. The model is reached through the window's own desk, so the
// fixture's is dropped before opening.
class Typing : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    desk_.reset();  // the window makes its own
    ui::set_windowless(false);
    supplier(123);
    goods(7, {{"nazwa", Value("Filtr")}, {"vat", Value(23)}});
    goods(8, {{"nazwa", Value("Pasek")}, {"vat", Value(23)}});
    card(7, {{"stan", Value(8.0)}, {"stan_dp", Value(8.0)}, {"cenas", Value(5.0)}});
    card(8, {{"stan", Value(1.0)}, {"stan_dp", Value(1.0)}, {"cenas", Value(7.0)}});
    ASSERT_TRUE(open_m_rob_zak(cx_).logical());
    w().show();
    // Keys go to the focused widget, and a widget holds the focus only in an active window.
    QApplication::setActiveWindow(&w());
  }
  void TearDown() override {
    if (cx_.windows) cx_.windows->close_all();
    // No event loop runs here, so the closed window's delayed deletion is forced while the fixture
    // it uses still stands.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::set_windowless(true);
    StockTest::TearDown();
  }
  MRobZak& w() { return *cx_.windows->find_as<MRobZak>("zak_obj"); }
  template <class T = QLineEdit>
  T* find(const char* name) {
    return w().findChild<T*>(name);
  }
  QString focused() {
    QWidget* f = QApplication::focusWidget();
    return f ? f->objectName() : QString();
  }
  void click(const char* name) { find<QPushButton>(name)->click(); }
  QString shown(const char* name) { return find(name)->text().trimmed(); }
};

TEST_F(Typing, SupplierCodeAndIndexReactAtEachKeystroke) {
  click("cmd_m1");
  click("bt_new_dok");
  click("bt_pz");
  ASSERT_EQ(w().desk().text("pole_typ"), "PZ.");
  ASSERT_TRUE(kb::type_into(find("pole_ktr"), "12"));
  EXPECT_EQ(shown("pole_odb1"), "niezdefiniowany");
  // No box is named: the key lands in pole_ktr only if the reaction to "12" left the focus there.
  kb::type("3");
  EXPECT_EQ(shown("pole_odb1"), "Dostawca 123") << "looked up before the box is left";
  EXPECT_EQ(focused(), "pole_ktr");
  EXPECT_EQ(shown("pole_ktr"), "123");
  // 1234 is no supplier; taking the 4 off has to find 123 again.
  kb::type("4");
  EXPECT_EQ(shown("pole_odb1"), "niezdefiniowany");
  kb::press(Qt::Key_Backspace);
  EXPECT_EQ(shown("pole_odb1"), "Dostawca 123");
  kb::press(Qt::Key_Tab);

  ASSERT_TRUE(kb::type_into(find("pole_indeks"), "7"));
  kb::press(Qt::Key_Tab);
  ASSERT_EQ(shown("pole_nazwa_1"), "Filtr");
  ASSERT_FALSE(find("pole_ilosc")->isReadOnly());
  // A key in the index clears the item before the box is left.
  ASSERT_TRUE(kb::type_into(find("pole_indeks"), "8"));
  EXPECT_EQ(focused(), "pole_indeks");
  EXPECT_EQ(shown("pole_indeks"), "8");
  EXPECT_EQ(shown("pole_nazwa_1"), "");
  // With the item cleared, quantity and prices have nothing to belong to, so they stay locked
  // until Tab looks up item 8.
  for (const char* n : {"pole_ilosc", "pole_cenar", "pole_cenas"})
    EXPECT_TRUE(find(n)->isReadOnly()) << n;
  EXPECT_FALSE(find<QPushButton>("bt_cen")->isEnabled());
  kb::press(Qt::Key_Tab);
  EXPECT_EQ(shown("pole_nazwa_1"), "Pasek");
  EXPECT_DOUBLE_EQ(w().desk().num("pole_indeks"), 8);
}

}  // namespace
}  // namespace qel::stock::testing
