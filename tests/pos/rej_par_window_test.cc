// The window rej_par under the offscreen platform: the receipts with a
// refused one red, the lines of the selected receipt, the delete button's
// caption and the posting from its button.
#include "pos/counter/rej_par_window.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "counter_fixture.h"
#include "platform/text/format.h"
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
  // The receipt grid, a grid over the cursor OPAR.
  QAbstractItemModel* receipts(RejParWindow& w) {
    return w.findChild<QTableView*>("grid_par")->model();
  }
  QColor ink(RejParWindow& w, int row) {
    return receipts(w)->index(row, 0).data(Qt::ForegroundRole).value<QColor>();
  }
};

TEST_F(RejParWindowTest, ReceiptsLinesAndPosting) {
  sell("AB", "FLT", 3);
  sell("CD", "FLT", 3);
  RejParWindow w(cx_);
  w.open_modal();
  ASSERT_EQ(receipts(w)->rowCount(), 2);
  EXPECT_EQ(grid(w, "grid_poz")->rowCount(), 1);
  EXPECT_EQ(grid(w, "grid_poz")->item(0, 1)->text(), "Filtr oleju");
  EXPECT_EQ(grid(w, "grid_poz")->item(0, 5)->text(), "23 %");
  EXPECT_EQ(button(w, "bt_usun")->text().toStdString(), "Usuń paragon: 240305102030");
  QTest::mouseClick(button(w, "bt_rej"), Qt::LeftButton);  // refused: stock short
  EXPECT_TRUE(w.is_open());
  EXPECT_EQ(ink(w, 1), QColor(Qt::red));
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
    for (int row = 0; row < 2; ++row) EXPECT_EQ(ink(w, row), QColor(Qt::red)) << row;
    w.release();
  }
  RejParWindow again(cx_);
  again.open_modal();
  for (int row = 0; row < 2; ++row)
    EXPECT_EQ(ink(again, row), QColor(Qt::red)) << "red at the next opening, row " << row;
}

// The receipt grid is a grid over the cursor OPAR: the same rows in the
// same order (seller, then receipt id), the grid's row OPAR's record, and
// after a deletion both the rows left.
TEST_F(RejParWindowTest, TheReceiptGridShowsTheRowsOfOpar) {
  sell("CD", "FLT", 1);
  sell("AB", "FLT", 1);
  sell("AB", "FLT", 2);
  RejParWindow w(cx_);
  w.open_modal();
  auto same_rows = [&](size_t n) {
    QAbstractItemModel* m = receipts(w);
    const std::vector<Value> ids = column("OPAR", "paragon"), kwota = column("OPAR", "kwota"),
                             uwagi = column("OPAR", "uwagi");
    ASSERT_EQ(ids.size(), n);
    ASSERT_EQ(m->rowCount(), static_cast<int>(n));
    for (int row = 0; row < static_cast<int>(n); ++row) {
      EXPECT_EQ(m->index(row, 0).data().toString().toStdString(), text::rtrim(ids[row].text()));
      EXPECT_EQ(m->index(row, 2).data().toString().toStdString(),
                text::ltrim(text::transform(kwota[row], "999,999,999.99")));
      EXPECT_EQ(m->index(row, 3).data().toString().toStdString(), text::rtrim(uwagi[row].text()));
    }
  };
  same_rows(3);
  EXPECT_EQ(column("OPAR", "sprzedawca"),
            (std::vector<Value>{Value("AB  "), Value("AB  "), Value("CD  ")}));
  const std::string cd = text::rtrim(column("OPAR", "paragon")[2].text());
  w.select_receipt(2);
  EXPECT_EQ(text::rtrim(trade::txt(s(), "OPAR", "paragon")), cd) << "OPAR stands on the grid's row";
  EXPECT_EQ(button(w, "bt_usun")->text().toStdString(), "Usuń paragon: " + cd);
  store::WorkArea* opar = s().area(s().area_of("OPAR"));
  ASSERT_TRUE(s().set_order(*opar, 2));
  EXPECT_TRUE(s().seek(*opar, Value(cd))) << "sought by the receipt id alone";
  ASSERT_TRUE(s().set_order(*opar, 1));

  cx_.vars->set("has_status", Value("D"));
  w.select_receipt(0);
  dialogs_->answer(ui::Answer::Yes);
  QTest::mouseClick(button(w, "bt_usun"), Qt::LeftButton);
  same_rows(2);
}

TEST_F(RejParWindowTest, NoWaitingLineDisablesPosting) {
  RejParWindow w(cx_);
  w.open_modal();
  EXPECT_FALSE(button(w, "bt_rej")->isEnabled());
  EXPECT_FALSE(button(w, "bt_usun")->isEnabled());
  EXPECT_EQ(w.findChild<QLabel*>("lab_mag")->text().toStdString(), "Magazyn nr: 1");
}

// Esc pressed in the receipt grid closes the window, as "Rezygnacja" does,
// and posts nothing.
TEST_F(RejParWindowTest, EscClosesWithoutPosting) {
  sell("AB", "FLT", 1);
  RejParWindow w(cx_);
  w.open_modal();
  QTest::keyClick(w.findChild<QTableView*>("grid_par"), Qt::Key_Escape);
  EXPECT_FALSE(w.is_open());
  EXPECT_EQ(column("PAR", "paragon").size(), 1u);
}

TEST_F(RejParWindowTest, WithoutTheReceiptLinesTheLabelTellsTheDay) {
  s().close(s().area_of("PAR"));
  RejParWindow w(cx_);
  w.open_modal();
  EXPECT_EQ(dialogs_->last().text, "Musisz powtórzyć całą operację, bo są problemy z rejestracją");
  EXPECT_EQ(w.findChild<QLabel*>("lab_mag")->text().toStdString(), "2024.03.05 - wtorek");
  EXPECT_EQ(receipts(w)->rowCount(), 0);
}

}  // namespace
}  // namespace qel::pos
