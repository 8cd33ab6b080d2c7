// A day at the counter through the windows on a verified data folder: two
// sellers record receipts in the lada window and pay in the lada_rej
// dialog (a card part, a discount, a goods whose card went meanwhile), the
// turnover boxes follow; the next day rej_par refuses the short goods,
// and posts everything after a PW.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "counter_fixture.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_objects.h"
#include "platform/ui/window_registry.h"
#include "pos/counter/lada_rej_window.h"
#include "pos/counter/lada_window.h"
#include "pos/counter/rej_par_window.h"
#include "testkit/qt/close_windows.h"
#include "trade/register_trade.h"

namespace qel::pos {
namespace {

class CounterScenario : public testing::CounterTest {
 protected:
  void SetUp() override {
    CounterTest::SetUp();
    ui::attach_objects(cx_);
    trade::register_trade(cx_.registry());
    register_pos(cx_.registry());
    // the payment dialog itself, driven as the cashier would
    cx_.registry().add("lada_rej", [this](Context& cx, const Args& a) {
      LadaRej d(cx, a.number(0));
      d.open_modal();
      d.box("pole_karta")->setText(QString::number(card_part_));
      emit d.box("pole_karta")->textEdited(d.box("pole_karta")->text());
      QTest::mouseClick(d.bt_rej(), Qt::LeftButton);
      return Value(d.recorded());
    });
  }
  void TearDown() override { testkit::close_open_windows(); }

  LadaWindow* open_as(const char* user, const char* first, const char* last) {
    cx_.vars->set("has_user", Value(user));
    cx_.vars->set("has_imie", Value(first));
    cx_.vars->set("has_nazwisko", Value(last));
    std::vector<Value> none;
    EXPECT_TRUE((*cx_.registry().find("lada"))(cx_, none).logical());
    auto* w = cx_.windows->find_as<LadaWindow>("lada_obj");
    if (!w) return nullptr;
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QCoreApplication::processEvents();
    w->search()->setFocus();
    return w;
  }
  void typed(LadaWindow* w, const char* text) {
    QTest::keyClicks(w->search(), text);
    QTest::keyClick(w->search(), Qt::Key_Return);
  }
  void pay(LadaWindow* w, double card) {
    card_part_ = card;
    QTest::keyClick(w->search(), Qt::Key_R, Qt::AltModifier);
    clock_->set(clock_->now().plus_msecs(1000));
  }
  std::string box(LadaWindow* w, const char* name) {
    return w->info()->findChild<QPlainTextEdit*>(name)->toPlainText().toStdString();
  }
  void close(LadaWindow* w) {
    w->release();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  double card_part_ = 0;
};

TEST_F(CounterScenario, TwoSellersRecordAndTheNextDayPosts) {
  goods(500, "GONE", "Wycofany", 23, 8.00, 3, 3);
  LadaWindow* w = open_as("AB", "Anna", "Bąk");
  ASSERT_NE(w, nullptr);
  typed(w, "-10");
  typed(w, "FLT");   // 10.00 -> 9.00 at 23 %
  typed(w, "KLOC");  // 50.00 -> 45.00 at 8 %
  pay(w, 20);
  EXPECT_TRUE(basket(cx_).empty());
  EXPECT_EQ(c().discount, 0) << "back to 0 after the payment";
  EXPECT_NE(box(w, "pole_obroty_wl").find("ogółem obrót: 59.67 zł"), std::string::npos)
      << box(w, "pole_obroty_wl");
  EXPECT_NE(box(w, "pole_obroty_wl").find("- karty płatnicze: 20.00 zł"), std::string::npos);
  close(w);

  w = open_as("CD", "Celina", "Dąb");
  ASSERT_NE(w, nullptr);
  typed(w, "+5");
  typed(w, "FLT");  // 5 on a card now holding 4 available
  typed(w, "GONE");
  // another station removes the goods' card before the registration
  ASSERT_TRUE(trade::seek_index(s(), "MG", 500));
  ASSERT_TRUE(s().delete_record("MG"));
  dialogs_->answer(ui::Answer::Yes).answer(ui::Answer::Yes);  // coverage, no card
  pay(w, 0);
  EXPECT_TRUE(basket(cx_).empty());
  const std::string all = box(w, "pole_obroty");
  EXPECT_NE(all.find("[AB] obrót ogółem: 59.67 zł"), std::string::npos) << all;
  EXPECT_NE(all.find("[CD] obrót ogółem: 71.34 zł"), std::string::npos) << all;  // 45 + 8 at 23
  EXPECT_NE(all.find("obrót ogółem: 131.01 zł"), std::string::npos) << all;
  EXPECT_EQ(card(12, "stan_dp"), -1) << "lowered at once";
  close(w);

  // the next day the manager posts
  clock_->set(clock_->now().plus_msecs(24 * 3600 * 1000));
  RejParWindow r(cx_);
  r.open_modal();
  QAbstractItemModel* list = r.findChild<QTableView*>("grid_par")->model();
  ASSERT_EQ(list->rowCount(), 2);
  EXPECT_EQ(list->index(0, 3).data().toString().toStdString(), "karta płatnicza: 20.00 zł");
  QTest::mouseClick(r.findChild<QPushButton*>("bt_rej"), Qt::LeftButton);
  EXPECT_TRUE(r.is_open()) << "the short goods is refused";
  EXPECT_EQ(list->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  EXPECT_EQ(count("REJ"), 0u) << "nothing posted in part";
  // a PW of 5 filters and 1 of the goods whose card was made at the sale
  for (const auto& [ind, qty] : {std::pair{12.0, 5.0}, std::pair{500.0, 1.0}}) {
    ASSERT_TRUE(trade::seek_index(s(), "MG", ind));
    ASSERT_TRUE(s().replace("MG", {{"stan", Value(card(ind, "stan") + qty)},
                                   {"stan_dp", Value(card(ind, "stan_dp") + qty)}}));
  }
  r.recheck();
  dialogs_->answer(ui::Answer::Yes);
  QTest::mouseClick(r.findChild<QPushButton*>("bt_rej"), Qt::LeftButton);
  EXPECT_FALSE(r.is_open());
  EXPECT_EQ(count("PAR"), 0u);
  EXPECT_EQ(count("REJ"), 2u);
  EXPECT_EQ(column("REJ", "rodzaj")[0].text(), "DS");
  EXPECT_EQ(count("OBR"), 4u);
  EXPECT_EQ(card(12, "stan"), 4);  // 5 + 5 - 6
  EXPECT_EQ(card(123, "stan"), 1);
  EXPECT_EQ(card(500, "stan"), 0);
}

}  // namespace
}  // namespace qel::pos
