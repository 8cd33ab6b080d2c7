// The library's two windows, under the offscreen platform.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "../lib_fixture.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/register_lib.h"
#include "shell/lib/scratch_window.h"
#include "shell/lib/supplier_list_window.h"

namespace qel::shell::lib {
namespace {

class SupplierWindow : public LibTest {
 protected:
  void SetUp() override {
    table("dostawcy", "DST",
          {"KOD,N,6", "NAZWA,C,25", "NAZWA_1,C,50", "NAZWA_2,C,50", "KOD_POCZT,C,6", "MIASTO,C,30",
           "ADRES,C,40", "INF_DOD,C,40", "NIP,C,14", "TEL,C,20", "FAX,C,20", "STAT_ACC,C,1"},
          {{{"kod", Value(12)},
            {"nazwa", Value("Hurt")},
            {"nazwa_1", Value("Hurtownia Łódź")},
            {"miasto", Value("Łódź")},
            {"nip", Value("123-45")}},
           {{"kod", Value(7)}, {"nazwa", Value("Stary")}, {"stat_acc", Value("A")}}});
  }
  std::string box(SupplierList& w, const char* name) { return w.box(name)->text().toStdString(); }
};

TEST_F(SupplierWindow, GridAndDetailsOfTheCurrentSupplier) {
  SupplierList w(cx);
  EXPECT_EQ(w.windowTitle().toStdString(), " Kartoteka dostawców");
  EXPECT_EQ(w.grid().model()->rowCount(), 2);
  EXPECT_EQ(w.grid().model()->headerData(0, Qt::Horizontal).toString().toStdString(), "ID.");
  EXPECT_EQ(w.grid().model()->headerData(4, Qt::Horizontal).toString().toStdString(), "NIP");
  EXPECT_TRUE(w.window_style().always_on_top);
  EXPECT_EQ(text::rtrim(box(w, "nazwa_1")), "Hurtownia Łódź");
  EXPECT_EQ(box(w, "kod"), "  12");  // the code in 4 characters
  EXPECT_TRUE(w.box("miasto")->isReadOnly());
  EXPECT_EQ(w.delete_button().text().toStdString(), "Usuń");
  s().go(2, "DST");
  w.show_short_dst();
  EXPECT_EQ(text::rtrim(box(w, "nazwa")), "Stary");
  EXPECT_EQ(w.delete_button().text().toStdString(), "Przywróć");
  // Moving in the grid moves the supplier and refills the boxes.
  w.grid().go_to_row(0);
  EXPECT_EQ(s().recno("DST"), 1u);
  EXPECT_EQ(text::rtrim(box(w, "nazwa")), "Hurt");
}

TEST_F(SupplierWindow, ShowShortDstThroughTheRegistry) {
  register_shell_lib(cx.registry());
  auto* w = new SupplierList(cx);
  cx.windows->put("dst_obj", w);
  s().go(2, "DST");
  std::vector<Value> none;
  (*cx.registry().find("show_short_dst"))(cx, none);
  EXPECT_EQ(w->delete_button().text().toStdString(), "Przywróć");
  w->close();
}

class Scratch : public LibTest {};

TEST_F(Scratch, ThePeriodInForceForTheCurrentYear) {
  ScratchForm f(cx);
  EXPECT_EQ(f.windowTitle().toStdString(), "Form1");
  EXPECT_TRUE(f.period_line(0).text().isEmpty());
  EXPECT_TRUE(f.day_from().isReadOnly());
  f.day_from().setText("1");
  f.month_from().setText("3");
  f.day_to().setText("30");
  f.month_to().setText("9");
  f.set_refresher(1);
  EXPECT_EQ(f.period_line(0).text().toStdString(), "2024.03.01-2024.09.30");
  EXPECT_TRUE(f.period_line(1).text().isEmpty());
  // Over the year's end: from January to the end, and from the start to December.
  f.day_from().setText("15");
  f.month_from().setText("11");
  f.day_to().setText("28");
  f.month_to().setText("2");
  f.set_refresher(2);
  EXPECT_EQ(f.period_line(0).text().toStdString(), "2024.01.01-2024.02.28");
  EXPECT_EQ(f.period_line(1).text().toStdString(), "2024.11.15-2024.12.31");
  f.day_to().setText("0");
  f.set_refresher(3);
  EXPECT_TRUE(f.period_line(0).text().isEmpty());
  EXPECT_TRUE(f.period_line(1).text().isEmpty());
}

TEST_F(Scratch, ButtonsBoxesAndTicks) {
  ScratchForm f(cx);
  EXPECT_FALSE(f.letter_button('B').isEnabled());
  f.letter_button('B').setEnabled(true);
  f.letter_button('B').click();
  EXPECT_EQ(f.order_type().text().toStdString(), "B");
  f.priority().setEnabled(true);
  f.priority().setChecked(true);
  EXPECT_NE(f.priority().styleSheet().indexOf("red"), -1);
  f.priority().setChecked(false);
  EXPECT_EQ(f.priority().styleSheet().indexOf("red"), -1);
  QLineEdit& st = f.stock(0);
  st.setReadOnly(false);
  st.clear();
  st.setFocus();
  QTest::keyClicks(&st, "1,5");
  EXPECT_EQ(st.text().toStdString(), "1.5");  // a typed comma is a point
}

}  // namespace
}  // namespace qel::shell::lib
