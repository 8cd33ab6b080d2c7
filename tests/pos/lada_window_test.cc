// The counter sale's two windows under the offscreen platform, driven by
// their controls and keys: opening and closing as a pair, the lookup per
// keystroke with its colours, Enter and the signs, the yellow row, Esc,
// Delete and Tab, the Alt keys through zrob_skok and the clock.
#include "pos/counter/lada_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "counter_fixture.h"
#include "data/runtime.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_objects.h"
#include "platform/ui/window_registry.h"
#include "testkit/qt/close_windows.h"
#include "trade/register_trade.h"

namespace qel::pos {
namespace {

class LadaWindowTest : public testing::CounterTest {
 protected:
  void SetUp() override {
    CounterTest::SetUp();
    ui::attach_objects(cx_);
    trade::register_trade(cx_.registry());
    register_pos(cx_.registry());
    cx_.registry().add("lada_rej", [this](Context&, const Args& a) {
      paid_.push_back(a.number(0));
      return Value(true);
    });
    data::runtime(cx_).quit = [this] { ++quits_; };
  }
  void TearDown() override { testkit::close_open_windows(); }

  LadaWindow* open() {
    std::vector<Value> none;
    EXPECT_TRUE((*cx_.registry().find("lada"))(cx_, none).logical());
    auto* w = cx_.windows ? cx_.windows->find_as<LadaWindow>("lada_obj") : nullptr;
    EXPECT_NE(w, nullptr);
    if (w) {
      w->activateWindow();
      QApplication::setActiveWindow(w);
      w->search()->setFocus();
      settle();
    }
    return w;
  }
  template <class T = QWidget>
  T* at(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
  }
  std::string label(LadaWindow* w, const char* name) {
    return at<QLabel>(w, name)->text().toStdString();
  }
  void keys(LadaWindow* w, const char* text) { QTest::keyClicks(w->search(), text); }
  void enter(QWidget* to) { QTest::keyClick(to, Qt::Key_Return); }
  void settle() { QCoreApplication::processEvents(); }
  QColor row_colour(LadaWindow* w, int row) {
    auto& m = w->basket_grid()->grid_model();
    return m.data(m.index(row, 0), Qt::BackgroundRole).value<QColor>();
  }

  std::vector<double> paid_;
  int quits_ = 0;
};

TEST_F(LadaWindowTest, TwoWindowsOpenAndCloseTogether) {
  cx_.vars->set("fisk_opc", Value("T"));
  cx_.vars->set("fisk_d_name", Value(" FISK1 "));
  LadaWindow* w = open();
  ASSERT_NE(w, nullptr);
  ui::Window* info = w->info();
  EXPECT_EQ(w->windowTitle().toStdString(), "Sprzedaż paragonowa (druk.fisk.FISK1)");
  EXPECT_EQ(info->windowTitle().toStdString(), "Informacje pomocnicze");
  EXPECT_TRUE(info->isVisible());
  EXPECT_FALSE(info->window_style().close_box);
  EXPECT_FALSE(at<QPushButton>(info, "bt_raport")->isEnabled());
  EXPECT_FALSE(at<QPushButton>(w, "bt_usun")->isEnabled());
  // Both at the top of the screen with their title bars on it.
  const QRect area = w->screen()->availableGeometry();
  EXPECT_TRUE(area.contains(w->frameGeometry())) << w->frameGeometry().y();
  EXPECT_GT(w->geometry().top(), area.top());
  EXPECT_TRUE(area.contains(info->frameGeometry()));
  EXPECT_EQ(label(w, "lab_max"), "max.10%");
  EXPECT_EQ(label(w, "lab_mag"), "1");
  EXPECT_TRUE(at<QPlainTextEdit>(info, "pole_obroty")
                  ->toPlainText()
                  .startsWith("2024.03.05 obroty ogółem"));
  EXPECT_EQ(label(w, "lab_data"), "2024.03.05  10:20");
  clock_->advance(60 * 1000);
  EXPECT_EQ(label(w, "lab_data"), "2024.03.05  10:21");
  // a warehouse switched elsewhere is taken at the next activation (the basket is empty)
  cx_.vars->set("mag_akt", Value(2));
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(w, &activate);
  EXPECT_EQ(label(w, "lab_mag"), "2");
  EXPECT_EQ(w->goods_grid()->model()->headerData(4, Qt::Horizontal).toString(), "Stan - Mag.2");
  // main_lada's second call finds it open: the same pair
  std::vector<Value> none;
  (*cx_.registry().find("lada"))(cx_, none);
  EXPECT_EQ(cx_.windows->find("lada_obj"), w);
  settle();
  EXPECT_EQ(QApplication::focusWidget(), at<QPushButton>(w, "bt_koniec"));

  QPointer<QWidget> gone(info);
  w->release();
  settle();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(gone.isNull() || !gone->isVisible());
  EXPECT_EQ(s().area_of("LDA"), 0) << "the basket goes with the window";
  EXPECT_EQ(quits_, 0) << "the close box does not end the program";
  EXPECT_FALSE(cx_.windows->is_open("lada_obj"));
}

TEST_F(LadaWindowTest, EachKeystrokeLooksUpAndAMissTurnsTheTextRed) {
  LadaWindow* w = open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->search()->palette().color(QPalette::Base), QColor(Qt::yellow));
  keys(w, "KL");
  EXPECT_EQ(label(w, "lab_nazwa"), "Klocki hamulcowe");
  EXPECT_EQ(label(w, "lab_indeks"), "[123] - KLOCEK");
  EXPECT_EQ(label(w, "lab_cena"), "         54.00 zł");
  EXPECT_EQ(label(w, "lab_stan"), "          1.00 szt");
  keys(w, "Q");
  EXPECT_EQ(w->search()->palette().color(QPalette::Text), QColor(Qt::red));
  EXPECT_EQ(label(w, "lab_nazwa"), "Klocki hamulcowe") << "the previous goods stays";
  // Enter adds the goods still selected
  enter(w->search());
  ASSERT_EQ(basket(cx_).size(), 1u);
  EXPECT_EQ(basket(cx_)[0].indeks, 123);
  EXPECT_TRUE(w->search()->text().isEmpty());
  EXPECT_EQ(w->search()->palette().color(QPalette::Text), QColor(Qt::black));

  // the goods list keeps the tag of the last lookup, its row the hit's
  store::WorkArea* cn = s().area(s().area_of("CN"));
  for (const auto& [text, tag, ind] :
       std::vector<std::tuple<const char*, int, double>>{{"MONT", 4, 300}, {"FLT", 2, 12}}) {
    w->search()->clear();
    keys(w, text);
    EXPECT_EQ(s().order_number(*cn), tag) << text;
    EXPECT_EQ(trade::num(s(), "CN", "indeks"), ind) << text;
    const int64_t row = w->goods_grid()->current_row();
    EXPECT_EQ(w->goods_grid()
                  ->source()
                  .field(w->goods_grid()->source().record_at(row), "INDEKS")
                  .number(),
              ind)
        << text;
  }
}

TEST_F(LadaWindowTest, EnterWithSignsQuantityAndTheAddCheckBox) {
  LadaWindow* w = open();
  ASSERT_NE(w, nullptr);
  keys(w, "+2.5");
  enter(w->search());
  settle();
  EXPECT_TRUE(w->search()->text().isEmpty());
  EXPECT_EQ(at<ui::TextBox>(w, "pole_ilosc")->value(), "  2.50");
  keys(w, "FLT");
  enter(w->search());
  enter(w->search());  // the emptied field adds the same goods again
  auto b = basket(cx_);
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].ilosc, 2.5);
  EXPECT_EQ(b[1].ilosc, 1);
  // a lone sign stays in the field
  keys(w, "-0");
  enter(w->search());
  EXPECT_EQ(w->search()->text(), "-0");
  EXPECT_EQ(basket(cx_).size(), 2u);
  w->search()->clear();
  // services and kits: neither the button nor Enter adds them
  for (const char* code : {"USL", "ZST"}) {
    w->search()->clear();
    keys(w, code);
    EXPECT_FALSE(at<QPushButton>(w, "bt_dodaj")->isEnabled()) << code;
    enter(w->search());
  }
  EXPECT_EQ(basket(cx_).size(), 2u);
  // unticked, Enter only moves on
  w->search()->clear();
  at<QCheckBox>(w, "ch_enter")->setChecked(false);
  keys(w, "KLOC");
  enter(w->search());
  EXPECT_EQ(basket(cx_).size(), 2u);
}

TEST_F(LadaWindowTest, ShortRowsAreYellowAndTheDiscountRedUntilEsc) {
  LadaWindow* w = open();
  ASSERT_NE(w, nullptr);
  keys(w, "+6");
  enter(w->search());
  keys(w, "FLT");
  enter(w->search());  // 6 on a card of 5
  keys(w, "FLT");
  enter(w->search());
  EXPECT_EQ(row_colour(w, 0), QColor(Qt::yellow));
  EXPECT_NE(row_colour(w, 1), QColor(Qt::yellow));
  EXPECT_EQ(at<QLabel>(w, "lab_rabat_zl")->palette().color(QPalette::WindowText), QColor(Qt::gray));
  keys(w, "-150");
  enter(w->search());
  EXPECT_EQ(c().discount, 10);
  EXPECT_EQ(at<ui::TextBox>(w, "pole_rabat")->value(), " 10.0");
  EXPECT_EQ(label(w, "lab_kwota"), "         77.49");  // 7 x 9.00 at 23 %
  EXPECT_EQ(at<QLabel>(w, "lab_rabat_zl")->palette().color(QPalette::WindowText), QColor(Qt::red));
  QTest::keyClick(w->search(), Qt::Key_Escape);
  EXPECT_EQ(w->search()->text(), "reset...");
  clock_->advance(300);
  EXPECT_TRUE(w->search()->text().isEmpty());
  EXPECT_EQ(c().discount, 0);
  EXPECT_EQ(label(w, "lab_kwota"), "         86.10");
  EXPECT_EQ(basket(cx_)[0].cenar, 10.00) << "Esc reprices every line at 0 %";
  EXPECT_EQ(at<QLabel>(w, "lab_rabat_zl")->palette().color(QPalette::WindowText), QColor(Qt::gray));
}

// Tab or a click leaves the search field for the other window: a sign text is
// taken as on any leaving, and the field gets the focus back.
TEST_F(LadaWindowTest, LeavingForTheGoodsListTakesASignText) {
  LadaWindow* w = open();
  ASSERT_NE(w, nullptr);
  keys(w, "+3");
  QTest::keyClick(w->search(), Qt::Key_Tab);
  settle();
  EXPECT_TRUE(w->search()->text().isEmpty());
  EXPECT_EQ(at<ui::TextBox>(w, "pole_ilosc")->value(), "  3.00");
  EXPECT_EQ(QApplication::focusWidget(), w->search());
  keys(w, "-0");  // no number: the text stays and the focus moves on
  QTest::keyClick(w->search(), Qt::Key_Tab);
  settle();
  EXPECT_EQ(w->search()->text(), "-0");
  EXPECT_EQ(QApplication::focusWidget(), w->goods_grid());
  // a click into the goods list after a sign text
  w->activateWindow();
  w->search()->setFocus();
  w->search()->clear();
  keys(w, "+4");
  w->info()->activateWindow();
  w->goods_grid()->setFocus(Qt::MouseFocusReason);
  settle();
  EXPECT_EQ(at<ui::TextBox>(w, "pole_ilosc")->value(), "  4.00");
  EXPECT_TRUE(w->search()->text().isEmpty());
}

TEST_F(LadaWindowTest, DeleteTabAndTheAltKeys) {
  LadaWindow* w = open();
  ASSERT_NE(w, nullptr);
  for (const char* code : {"FLT", "KLOC", "FLT"}) {
    w->search()->clear();
    keys(w, code);
    enter(w->search());
  }
  // Lines in the basket: "Usuń" is offered, as Delete removes the last.
  EXPECT_TRUE(at<QPushButton>(w, "bt_usun")->isEnabled());
  QTest::keyClick(w->search(), Qt::Key_Delete);
  ASSERT_EQ(basket(cx_).size(), 2u);
  EXPECT_EQ(basket(cx_)[1].indeks, 123);
  EXPECT_TRUE(at<QPushButton>(w, "bt_usun")->isEnabled());
  QTest::keyClick(w->search(), Qt::Key_Tab);
  settle();
  EXPECT_EQ(QApplication::focusWidget(), w->goods_grid());

  // Alt+R hands the amount on; Alt+N empties the basket; Alt+X ends
  w->activateWindow();
  w->search()->setFocus();
  QTest::keyClick(w->search(), Qt::Key_R, Qt::AltModifier);
  ASSERT_EQ(paid_.size(), 1u);
  EXPECT_NEAR(paid_[0], 66.30, 1e-9);
  QTest::keyClick(w->search(), Qt::Key_N, Qt::AltModifier);
  EXPECT_TRUE(basket(cx_).empty());
  // the same from the information window
  keys(w, "FLT");
  enter(w->search());
  QTest::keyClick(w->goods_grid(), Qt::Key_N, Qt::AltModifier);
  EXPECT_TRUE(basket(cx_).empty());
  // zrob_skok by name reaches the window under lada_obj
  keys(w, "KLOC");
  enter(w->search());
  std::vector<Value> n{Value("N")};
  (*cx_.registry().find("zrob_skok"))(cx_, n);
  EXPECT_TRUE(basket(cx_).empty());
  QTest::keyClick(w->search(), Qt::Key_X, Qt::AltModifier);
  EXPECT_EQ(quits_, 1);
}

// The goods list shows the available stock a recorded receipt lowered.
TEST_F(LadaWindowTest, ARecordedReceiptShowsInTheGoodsListsStock) {
  cx_.registry().add("lada_rej", [this](Context&, const Args&) {
    EXPECT_TRUE(trade::seek_index(s(), "MG", 12));
    EXPECT_TRUE(s().replace("MG", {{"stan_dp", Value(card(12, "stan_dp") - 1)}}));
    return Value(true);
  });
  LadaWindow* w = open();
  ASSERT_NE(w, nullptr);
  keys(w, "FLT");
  auto stock_shown = [&] {
    auto& m = w->goods_grid()->grid_model();
    return m.data(m.index(static_cast<int>(w->goods_grid()->current_row()), 4), Qt::DisplayRole)
        .toString();
  };
  const QString before = stock_shown();
  enter(w->search());
  QTest::keyClick(w->search(), Qt::Key_R, Qt::AltModifier);
  EXPECT_NE(stock_shown(), before);
  EXPECT_TRUE(stock_shown().startsWith("(4.00)")) << stock_shown().toStdString();
}

// Keys and clicks in the goods list that send the focus into the sale
// window bring that window forward with it.
TEST_F(LadaWindowTest, FromTheGoodsListTheFocusGoesBackToTheSaleWindow) {
  LadaWindow* w = open();
  ASSERT_NE(w, nullptr);
  keys(w, "KLOC");
  auto from_goods = [&](auto act) {
    w->info()->activateWindow();
    QApplication::setActiveWindow(w->info());
    w->goods_grid()->setFocus();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), w->goods_grid());
    act();
    settle();
    settle();
    return QApplication::focusWidget();
  };
  // Esc: the search field
  EXPECT_EQ(from_goods([&] { QTest::keyClick(w->goods_grid(), Qt::Key_Escape); }), w->search());
  clock_->advance(300);
  // Alt+B, Alt+I: the discount and the quantity
  EXPECT_EQ(from_goods([&] { QTest::keyClick(w->goods_grid(), Qt::Key_B, Qt::AltModifier); }),
            at<QWidget>(w, "pole_rabat"));
  EXPECT_EQ(from_goods([&] { QTest::keyClick(w->goods_grid(), Qt::Key_I, Qt::AltModifier); }),
            at<QWidget>(w, "pole_ilosc"));
  // a double click: "Dodaj do listy", or with "dodaj enter" the search field
  auto twice = [&] { w->goods_grid()->row_activated(0); };
  EXPECT_EQ(from_goods(twice), w->search());
  at<QCheckBox>(w, "ch_enter")->setChecked(false);
  EXPECT_EQ(from_goods(twice), at<QPushButton>(w, "bt_dodaj"));
}

TEST_F(LadaWindowTest, GoodsListEnterAddsAndTheButtonPassesTheFocusBack) {
  LadaWindow* w = open();
  ASSERT_NE(w, nullptr);
  keys(w, "KLOC");
  QTest::keyClick(w->search(), Qt::Key_Tab);
  settle();
  ASSERT_EQ(QApplication::focusWidget(), w->goods_grid());
  enter(w->goods_grid());
  settle();
  ASSERT_EQ(basket(cx_).size(), 1u);
  EXPECT_EQ(basket(cx_)[0].indeks, 123);
  EXPECT_EQ(QApplication::focusWidget(), w->search());
  at<QPushButton>(w, "bt_dodaj")->setFocus();
  settle();
  EXPECT_EQ(QApplication::focusWidget(), w->search()) << "dodaj enter ticked";
  at<QCheckBox>(w, "ch_enter")->setChecked(false);
  at<QPushButton>(w, "bt_dodaj")->setFocus();
  settle();
  EXPECT_EQ(QApplication::focusWidget(), at<QPushButton>(w, "bt_dodaj"));
  EXPECT_EQ(at<QPushButton>(w, "bt_dodaj")->palette().color(QPalette::Button), QColor(Qt::green));
  // a selected basket line enables Usuń, which removes it
  w->basket_grid()->go_to_row(0);
  ASSERT_TRUE(at<QPushButton>(w, "bt_usun")->isEnabled());
  QTest::mouseClick(at<QPushButton>(w, "bt_usun"), Qt::LeftButton);
  EXPECT_TRUE(basket(cx_).empty());
}

}  // namespace
}  // namespace qel::pos
