// The window rej_par under the offscreen platform: the receipts with a
// refused one red, the lines of the selected receipt, the delete button's
// caption and the posting from its button.
#include "pos/counter/rej_par_window.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "counter_fixture.h"
#include "testkit/qt/close_windows.h"

namespace qel::pos {
namespace {

class RejParWindowTest : public testing::CounterTest {
 protected:
  void TearDown() override { testkit::close_open_windows(); }
  void sell(const char* user, const char* code, double qty) {
    cx_.vars->set("has_user", Value(user));
    ASSERT_TRUE(lada_open(cx_));
    type("+" + std::to_string(qty));
    lada_sign(cx_);
    add(code);
    ASSERT_TRUE(record_receipt(cx_, 0));
    clock_->set(clock_->now().plus_msecs(1000));
  }
  void pw(double ind, double qty) {
    ASSERT_TRUE(trade::seek_index(s(), "MG", ind));
    ASSERT_TRUE(s().replace("MG", {{"stan", Value(card(ind, "stan") + qty)},
                                   {"stan_dp", Value(card(ind, "stan_dp") + qty)}}));
  }
  QPushButton* button(RejParWindow& w, const char* n) { return w.findChild<QPushButton*>(n); }
  QTableWidget* grid(RejParWindow& w, const char* n) { return w.findChild<QTableWidget*>(n); }
};

TEST_F(RejParWindowTest, ReceiptsLinesAndPosting) {
  sell("AB", "FLT", 3);
  sell("CD", "FLT", 3);
  RejParWindow w(cx_);
  w.open_modal();
  ASSERT_EQ(grid(w, "grid_par")->rowCount(), 2);
  EXPECT_EQ(grid(w, "grid_poz")->rowCount(), 1);
  EXPECT_EQ(grid(w, "grid_poz")->item(0, 1)->text(), "Filtr oleju");
  EXPECT_EQ(grid(w, "grid_poz")->item(0, 5)->text(), "23 %");
  EXPECT_EQ(button(w, "bt_usun")->text().toStdString(), "Usuń paragon: 240305102030");
  QTest::mouseClick(button(w, "bt_rej"), Qt::LeftButton);  // refused: stock short
  EXPECT_TRUE(w.is_open());
  EXPECT_EQ(grid(w, "grid_par")->item(1, 0)->foreground().color(), QColor(Qt::red));
  pw(12, 5);
  w.recheck();
  dialogs_->answer(ui::Answer::Yes);
  QTest::mouseClick(button(w, "bt_rej"), Qt::LeftButton);
  EXPECT_FALSE(w.is_open());
  EXPECT_EQ(count("PAR"), 0u);
}

TEST_F(RejParWindowTest, ARefusedPostingKeepsItsMarksThroughTheRecheck) {
  // 5 on the card, 3 + 3 sold: the first line's stan_po is 2, yet the
  // posting refuses both, as the card's available stock is below 0.
  sell("AB", "FLT", 3);
  sell("CD", "FLT", 3);
  {
    RejParWindow w(cx_);
    w.open_modal();
    QTest::mouseClick(button(w, "bt_rej"), Qt::LeftButton);
    EXPECT_EQ(column("PAR", "status"), (std::vector<Value>{Value("E"), Value("E")}));
    w.recheck();  // as an activation does
    EXPECT_EQ(column("PAR", "status"), (std::vector<Value>{Value("E"), Value("E")}));
    for (int row = 0; row < 2; ++row)
      EXPECT_EQ(grid(w, "grid_par")->item(row, 0)->foreground().color(), QColor(Qt::red)) << row;
    w.release();
  }
  RejParWindow again(cx_);
  again.open_modal();
  for (int row = 0; row < 2; ++row)
    EXPECT_EQ(grid(again, "grid_par")->item(row, 0)->foreground().color(), QColor(Qt::red))
        << "red at the next opening, row " << row;
}

TEST_F(RejParWindowTest, NoWaitingLineDisablesPosting) {
  RejParWindow w(cx_);
  w.open_modal();
  EXPECT_FALSE(button(w, "bt_rej")->isEnabled());
  EXPECT_FALSE(button(w, "bt_usun")->isEnabled());
  EXPECT_EQ(w.findChild<QLabel*>("lab_mag")->text().toStdString(), "Magazyn nr: 1");
}

TEST_F(RejParWindowTest, WithoutTheReceiptLinesTheLabelTellsTheDay) {
  s().close(s().area_of("PAR"));
  RejParWindow w(cx_);
  w.open_modal();
  EXPECT_EQ(dialogs_->last().text, "Musisz powtórzyć całą operację, bo są problemy z rejestracją");
  EXPECT_EQ(w.findChild<QLabel*>("lab_mag")->text().toStdString(), "2024.03.05 - wtorek");
  EXPECT_EQ(grid(w, "grid_par")->rowCount(), 0);
}

}  // namespace
}  // namespace qel::pos
