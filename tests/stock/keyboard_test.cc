// The stock window typed into as the clerk types: real key events into the
// focused box. A box shows what was typed while it has the focus, the focus
// moves only where the window moves it, and a purchase receipt goes from
// the workstation to its posting by the keyboard alone.
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/text/format.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/windowless.h"
#include "stock/window/m_rob_zak_window.h"
#include "stock_fixture.h"
#include "testkit/qt/keyboard.h"

namespace qel::stock::testing {
namespace {

namespace kb = testkit;

class KeyboardTest : public StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    if (HasFatalFailure()) return;
    desk_.reset();  // the window makes its own
    ui::set_windowless(false);
    supplier(123);
    supplier(456);
    goods(7, {{"nazwa", Value("Filtr")}, {"vat", Value(23)}});
    goods(8, {{"nazwa", Value("Pasek")}, {"vat", Value(23)}});
    card(7, {{"stan", Value(8.0)}, {"stan_dp", Value(8.0)}, {"cenas", Value(5.0)}});
    card(8, {{"stan", Value(1.0)}, {"stan_dp", Value(1.0)}, {"cenas", Value(7.0)}});
    ASSERT_TRUE(open_m_rob_zak(cx_).logical());
    w().show();
    QApplication::setActiveWindow(&w());
  }
  void TearDown() override {
    if (cx_.windows) cx_.windows->close_all();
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
  // Tab until `name` has the focus: every control reached as the clerk reaches it.
  bool tab_to(const char* name) {
    for (int i = 0; i < 250 && focused() != name; ++i) kb::press(Qt::Key_Tab, &w());
    return focused() == name;
  }
  // Shift+Tab until `name` has the focus, as a clerk goes back a box or two.
  bool backtab_to(const char* name) {
    for (int i = 0; i < 250 && focused() != name; ++i) kb::press(Qt::Key_Backtab, &w());
    return focused() == name;
  }
  // The box reached by Tab, typed into, confirmed by Enter.
  void fill(const char* name, const QString& text) {
    ASSERT_TRUE(tab_to(name)) << name << " never gets the focus; it is at "
                              << focused().toStdString();
    find<QLineEdit>(name)->selectAll();
    kb::type(text);
    kb::press(Qt::Key_Return);
  }
  void press_button(const char* name) {
    ASSERT_TRUE(tab_to(name)) << name << " never gets the focus";
    kb::press(Qt::Key_Space);
  }
  // Workstation 1 and a new document (a PZ.) in preparation, through the keyboard.
  void new_receipt(const char* button = "bt_pz", const char* kind = "PZ.") {
    press_button("cmd_m1");
    ASSERT_EQ(w().desk().station(), 1);
    press_button("bt_new_dok");
    press_button(button);
    ASSERT_EQ(w().desk().text("pole_typ"), kind);
  }
  QString shown_text(const char* name) { return find(name)->text().trimmed(); }
  std::string today_text() {
    const Date d = cx_.clock().today();
    return text::str(d.year(), 4) + "." + two(d.month()) + "." + two(d.day());
  }
};

// Each box shows what was typed and keeps the focus; letters in a number
// box and what cannot be a date are refused, and a date typed in digits
// alone gets its dots as the date's mask gives them. Typed over from Home,
// a box keeps the cursor where the clerk types: the date over its digits,
// a word put before the number.
TEST_F(KeyboardTest, ABoxShowsWhatWasTypedWhileItHasTheFocus) {
  new_receipt();
  struct Case {
    const char* box;
    const char* typed;
    const char* shown;
    const char* over = nullptr;  // then typed from Home
    const char* over_shown = nullptr;
  } cases[] = {
      {"pole_cenar", "15.", "15."},
      {"pole_cenar", "15.00", "15.00"},
      {"pole_cenar", "15,25", "15.25"},
      {"pole_ilosc", "2a5", "25"},
      {"pole_ilosc", "1.5x", "1.5"},
      {"pole_data", "2026.12.27", "2026.12.27"},
      {"pole_data", "2026.1", "2026.1"},
      {"pole_data", "27-12", "2712"},
      {"pole_data", "20261222", "2026.12.22"},
      {"pole_data", "2026122", "2026.12.2"},
      {"pole_data", "2026.1222", "2026.12.22"},
      {"pole_dok", "FV 12/26", "FV 12/26"},
      {"pole_uwagi", "Zażółć gęślą", "Zażółć gęślą"},
      {"pole_ktr", "10", "10"},
      {"pole_indeks", "7", "7"},
      {"pole_data", "2026.12.29", "2026.12.29", "20261222", "2026.12.22"},
      {"pole_dok", "12/26", "12/26", "FV ", "FV 12/26"},
  };
  for (const Case& c : cases) {
    QLineEdit* box = find(c.box);
    ASSERT_TRUE(kb::type_into(box, QString::fromUtf8(c.typed))) << c.box;
    EXPECT_EQ(box->text().toStdString(), c.shown) << c.box << " typed " << c.typed;
    EXPECT_EQ(focused().toStdString(), c.box) << c.box << " typed " << c.typed;
    if (c.over) {
      kb::press(Qt::Key_Home);
      kb::type(QString::fromUtf8(c.over));
      EXPECT_EQ(box->text().toStdString(), c.over_shown) << c.box << " typed over " << c.over;
    }
    box->selectAll();
    kb::press(Qt::Key_Backspace);
  }
}

// Typing the source document leaves the date alone; a supplier typed on a
// second workstation does not bring the first one's.
TEST_F(KeyboardTest, TypingOneBoxLeavesTheOthersAsTheyStand) {
  new_receipt();
  fill("pole_data", QString::fromStdString(today_text()));
  fill("pole_ktr", "123");
  EXPECT_EQ(find("pole_odb1")->text().trimmed(), "Dostawca 123");
  ASSERT_TRUE(kb::type_into(find("pole_dok"), "FV 1"));
  EXPECT_EQ(find("pole_data")->text(), QString::fromStdString(today_text()));
  EXPECT_EQ(focused(), "pole_dok");
  EXPECT_EQ(w().desk().date("pole_data"), cx_.clock().today());
  press_button("cmd_m2");
  ASSERT_EQ(w().desk().station(), 2);
  press_button("bt_new_dok");
  press_button("bt_pz");
  ASSERT_TRUE(kb::type_into(find("pole_dok"), "FV 2"));
  EXPECT_EQ(find("pole_dok")->text(), "FV 2");
  EXPECT_EQ(find("pole_odb1")->text().trimmed(), "");
  EXPECT_DOUBLE_EQ(w().desk().num("pole_ktr"), 0);
}

TEST_F(KeyboardTest, TheSalePricePanelIsLeftByEscAndByItsButton) {
  new_receipt();
  fill("pole_ktr", "123");
  fill("pole_indeks", "7");
  QWidget* panel = find<QWidget>("cal_panel");
  fill("pole_cenar", "10.50");
  ASSERT_FALSE(panel->isHidden());
  kb::press(Qt::Key_Escape);
  EXPECT_TRUE(panel->isHidden());
  EXPECT_EQ(focused(), "pole_cenas");
  EXPECT_EQ(find("pole_cenas")->text(), "13.65");
  fill("pole_cenar", "11");
  ASSERT_FALSE(panel->isHidden());
  press_button("bt_cal_end");
  EXPECT_TRUE(panel->isHidden());
  EXPECT_EQ(focused(), "pole_cenas");
}

// The panel shown over the boxes after the price takes the focus in its
// retail percentage; Enter there moves on to the quantity, and from the
// quantity to "dopisz". With the panel already shown the price is left as
// before, and "dopisz" is reached by Tab. (Going back to the price by
// Shift+Tab: Tab round the window would leave the index, and leaving it
// looks the goods up again.)
TEST_F(KeyboardTest, ThePriceGoesOnIntoThePanelAndFromItToTheQuantity) {
  new_receipt();
  fill("pole_ktr", "123");
  fill("pole_indeks", "7");
  ASSERT_EQ(focused(), "pole_cenar");
  find("pole_cenar")->selectAll();
  kb::type("10,50");
  kb::press(Qt::Key_Return);
  ASSERT_FALSE(find<QWidget>("cal_panel")->isHidden());
  EXPECT_EQ(focused(), "pole_prc");
  kb::press(Qt::Key_Return);
  EXPECT_EQ(focused(), "pole_ilosc");
  find("pole_ilosc")->selectAll();
  kb::type("2");
  kb::press(Qt::Key_Return);
  EXPECT_EQ(focused(), "bt_dopisz");
  ASSERT_TRUE(backtab_to("pole_cenar"));
  kb::press(Qt::Key_Tab);
  EXPECT_NE(focused(), "pole_prc");
  press_button("bt_dopisz");
  ASSERT_EQ(lines(), 1u) << last_text();
  EXPECT_TRUE(find<QWidget>("cal_panel")->isHidden());
  s().go_bottom("DOK");
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "ilosc"), 2);
  EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "cenaz"), 10.5);
}

// A whole line by Enter alone, as the goods lookup leads: the index, the
// price (into the sale-price panel where the kind has one, else on to the
// retail price), the quantity, then "dopisz", which takes Enter as its
// click and hands the focus to the item picker for the next line.
TEST_F(KeyboardTest, ALineIsEnteredAndAddedByEnterAlone) {
  struct Case {
    const char* button;
    const char* kind;
    std::vector<const char*> after_price;  // boxes Enter passes before the quantity
  } cases[] = {{"bt_pz", "PZ.", {"pole_prc"}}, {"bt_rw", "RW.", {"pole_cenas"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    new_receipt(c.button, c.kind);
    fill("pole_ktr", "123");
    ASSERT_TRUE(tab_to("pole_indeks"));
    kb::type("7");
    kb::press(Qt::Key_Return);
    ASSERT_EQ(focused(), "pole_cenar");
    kb::type("4,5");
    kb::press(Qt::Key_Return);
    for (const char* box : c.after_price) {
      EXPECT_EQ(focused(), box);
      kb::press(Qt::Key_Return);
    }
    ASSERT_EQ(focused(), "pole_ilosc");
    kb::type("3");
    kb::press(Qt::Key_Return);
    ASSERT_EQ(focused(), "bt_dopisz");
    const size_t before = lines();
    kb::press(Qt::Key_Return);
    ASSERT_EQ(lines(), before + 1) << last_text();
    s().go_bottom("DOK");
    EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "ilosc"), 3);
    EXPECT_DOUBLE_EQ(trade::num(s(), "DOK", "cenaz"), 4.5);
    EXPECT_EQ(focused(), "bt_ind");
    dialogs_->answer(ui::Answer::Yes);
    press_button("bt_new_dok");
  }
}

// The index left untouched, by Tab as by Shift+Tab, looks the goods up
// again: the item's name comes back over one set meanwhile.
TEST_F(KeyboardTest, TheIndexLeftUntouchedByTabLooksTheGoodsUp) {
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
    new_receipt();
    fill("pole_ktr", "123");
    fill("pole_indeks", "7");
    ASSERT_EQ(focused(), "pole_cenar");
    const std::string name = w().desk().text("pole_nazwa_1");
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(backtab_to("pole_indeks"));
    w().desk().set("pole_nazwa_1", Value(std::string("inna")));
    kb::press(key);
    EXPECT_EQ(w().desk().text("pole_nazwa_1"), name);
    dialogs_->answer(ui::Answer::Yes);
    press_button("bt_new_dok");
  }
}

// The box the window moves the focus to after the index is typed over as
// one reached by Tab: its suggested price gives way to the typed one.
TEST_F(KeyboardTest, TheBoxTheWindowMovesToIsTypedOver) {
  for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
    SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Enter");
    new_receipt();
    fill("pole_ktr", "123");
    ASSERT_TRUE(tab_to("pole_indeks"));
    find("pole_indeks")->selectAll();
    kb::type("7");
    kb::press(key);
    ASSERT_EQ(focused(), "pole_cenar");
    QLineEdit* price = find("pole_cenar");
    EXPECT_EQ(price->selectedText(), price->text());
    kb::type("13");
    EXPECT_EQ(price->text(), "13");
    dialogs_->answer(ui::Answer::Yes);
    press_button("bt_new_dok");
  }
}

// "dopisz" waits for the quantity or the price: not at opening, not after a
// document is dropped; dropping it also closes the sale-price panel.
TEST_F(KeyboardTest, DopiszIsOffAtOpeningAndAfterTheDocumentIsDropped) {
  EXPECT_FALSE(find<QPushButton>("bt_dopisz")->isEnabled());
  new_receipt();
  fill("pole_ktr", "123");
  fill("pole_indeks", "7");
  fill("pole_cenar", "10.50");
  QWidget* panel = find<QWidget>("cal_panel");
  ASSERT_FALSE(panel->isHidden());
  ASSERT_TRUE(find<QPushButton>("bt_dopisz")->isEnabled());
  dialogs_->answer(ui::Answer::Yes);
  press_button("bt_new_dok");
  ASSERT_TRUE(cx_.vars->get("mm_rejestr").logical()) << last_text();
  EXPECT_FALSE(find<QPushButton>("bt_dopisz")->isEnabled());
  EXPECT_TRUE(panel->isHidden());
}

// Supplier, date, number, two lines with decimal prices, "Rejestracja" and
// "jest ok, rejestruj", all by keys; then the stock, the card prices and
// the register entry, and the grid still shows the lines.
TEST_F(KeyboardTest, APurchaseReceiptThroughTheKeyboardAlone) {
  new_receipt();
  fill("pole_data", QString::fromStdString(today_text()));
  fill("pole_dok", "FV 12/26");
  fill("pole_datas", QString::fromStdString(today_text()));
  fill("pole_ktr", "123");
  fill("pole_termin", QString::fromStdString(today_text()));
  press_button("bt_p");
  struct Line {
    const char* indeks;
    const char* qty;
    const char* price;
  } entered[] = {{"7", "2", "15.25"}, {"8", "3.5", "12.40"}};
  for (const Line& l : entered) {
    fill("pole_indeks", l.indeks);
    fill("pole_cenar", l.price);
    EXPECT_EQ(find("pole_cenar")->text(), l.price);
    fill("pole_ilosc", l.qty);
    ASSERT_EQ(focused(), "bt_dopisz");
    kb::press(Qt::Key_Space);
  }
  ASSERT_EQ(lines(), 2u) << last_text();
  press_button("bt_rej_dok");
  ASSERT_TRUE(w().desk().vat_panel) << last_text();
  press_button("bt_rej2");
  EXPECT_TRUE(cx_.vars->get("mm_rejestr").logical()) << last_text();
  EXPECT_DOUBLE_EQ(mg(7, "stan"), 10);
  EXPECT_DOUBLE_EQ(mg(8, "stan"), 4.5);
  EXPECT_DOUBLE_EQ(mg(7, "cenas"), 19.83);  // 15.25 and 30 % on it
  EXPECT_DOUBLE_EQ(mg(8, "cenas"), 16.12);
  ASSERT_GT(count("REJ"), 0u);
  s().go_bottom("REJ");
  EXPECT_EQ(trade::txt(s(), "REJ", "rodzaj"), "PZ");
  EXPECT_NEAR(trade::num(s(), "REJ", "wart_z"), 2 * 15.25 + 3.5 * 12.40, 0.005);
  ui::GridView* g = w().grid();
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->model()->rowCount(), 2);
  EXPECT_EQ(g->model()->index(0, 1).data().toString(), "Filtr");
  EXPECT_EQ(g->model()->index(1, 4).data().toString().trimmed().toDouble(), 3.5);
}

// The supplier is looked up and the item cleared at each key, before the box is left.
TEST_F(KeyboardTest, SupplierCodeAndIndexReactAtEachKeystroke) {
  new_receipt();
  ASSERT_TRUE(kb::type_into(find("pole_ktr"), "12"));
  EXPECT_EQ(shown_text("pole_odb1"), "niezdefiniowany");
  kb::type("3");
  EXPECT_EQ(shown_text("pole_odb1"), "Dostawca 123") << "looked up before the box is left";
  EXPECT_EQ(focused(), "pole_ktr");
  EXPECT_EQ(shown_text("pole_ktr"), "123");
  kb::type("4");
  EXPECT_EQ(shown_text("pole_odb1"), "niezdefiniowany");
  kb::press(Qt::Key_Backspace);
  EXPECT_EQ(shown_text("pole_odb1"), "Dostawca 123");
  kb::press(Qt::Key_Tab);

  ASSERT_TRUE(kb::type_into(find("pole_indeks"), "7"));
  kb::press(Qt::Key_Tab);
  ASSERT_EQ(shown_text("pole_nazwa_1"), "Filtr");
  ASSERT_FALSE(find("pole_ilosc")->isReadOnly());
  // A key in the index clears the item before the box is left.
  ASSERT_TRUE(kb::type_into(find("pole_indeks"), "8"));
  EXPECT_EQ(focused(), "pole_indeks");
  EXPECT_EQ(shown_text("pole_indeks"), "8");
  EXPECT_EQ(shown_text("pole_nazwa_1"), "");
  for (const char* n : {"pole_ilosc", "pole_cenar", "pole_cenas"})
    EXPECT_TRUE(find(n)->isReadOnly()) << n;
  EXPECT_FALSE(find<QPushButton>("bt_cen")->isEnabled());
  kb::press(Qt::Key_Tab);
  EXPECT_EQ(shown_text("pole_nazwa_1"), "Pasek");
  EXPECT_DOUBLE_EQ(w().desk().num("pole_indeks"), 8);
}

// A box left by a click elsewhere runs what leaving it by Enter runs: the
// index is looked up (also when it was not typed again), the price leads
// to the sale-price proposal, and the box clicked keeps the focus.
TEST_F(KeyboardTest, ABoxLeftByAClickReactsAsWhenLeftByEnter) {
  new_receipt();
  fill("pole_ktr", "123");
  auto click = [&](const char* name) {
    QTest::mouseClick(find<QWidget>(name), Qt::LeftButton);
    QApplication::processEvents();
  };
  ASSERT_TRUE(kb::type_into(find("pole_indeks"), "7"));
  click("pole_uwagi");
  EXPECT_EQ(shown_text("pole_nazwa_1"), "Filtr");
  EXPECT_FALSE(find("pole_ilosc")->isReadOnly());
  // The name put away by hand comes back when the index is left untouched.
  click("pole_indeks");
  find("pole_nazwa_1")->setText("");
  click("pole_uwagi");
  EXPECT_EQ(shown_text("pole_nazwa_1"), "Filtr");
  ASSERT_TRUE(kb::type_into(find("pole_cenar"), "10.50"));
  click("pole_uwagi");
  EXPECT_FALSE(find<QWidget>("cal_panel")->isHidden());
  EXPECT_EQ(shown_text("pole_cenas"), "13.65");
  EXPECT_EQ(focused(), "pole_uwagi");
}

}  // namespace
}  // namespace qel::stock::testing
