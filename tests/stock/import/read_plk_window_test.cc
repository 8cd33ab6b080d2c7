// The dealer-file import window driven offscreen: "przełącz" between the
// backorders and the price confirmations, a typed comma in the markup, Esc.
#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest/QTest>

#include "import_fixture.h"
#include "platform/core/registry.h"
#include "platform/ui/windowless.h"
#include "stock/import/imp_settings.h"
#include "stock/import/read_plk.h"

namespace qel::stock::testing {
namespace {

// The real Qt window is opened through the registry and worked by simulated clicks and keys. That
// call returns once the window has closed, so the steps run from a timer queued beforehand and
// store what they see in a local record. The expectations are checked after the call, when the
// window is gone.
class ReadPlkWindowTest : public ImportTest {};

TEST_F(ReadPlkWindowTest, SwitchingTheLowerListReadsTheFileAgain) {
  for (const auto& [n, v] :
       std::vector<std::pair<const char*, Value>>{{"imp_pth", Value(folder_.string())},
                                                  {"imp_tpl", Value("F*.z")},
                                                  {"imp_deal", Value("123456")},
                                                  {"imp_fl", Value("1")}})
    cx_.vars->set(n, v);
  ASSERT_TRUE(save_imp(cx_, 1, false));
  // The confirmations are written as P2, then P1, so P1 in the first row shows sorting by code and
  // not file order.
  write("F1.z", {cols({{1, "+60+"}, {5, "234561"}, {122, "240301"}, {306, "FV1"}}),
                 cols({{1, "+61+"}, {5, "234561"}, {33, "A1"}, {52, "000000100"}, {289, "FV1"}}),
                 cols({{1, "+54+"}, {5, "234561"}, {33, "K1"}, {187, "czeka"}}),
                 cols({{1, "+53+"}, {5, "234561"}, {33, "P2"}, {143, "000001500"}}),
                 cols({{1, "+53+"}, {5, "234561"}, {33, "P1"}, {143, "000001000"}})});
  register_read_plk(cx_.registry());
  ui::set_windowless(false);
  // The row counts start at -1, so a timer step that never ran can't pass for an empty grid.
  struct Seen {
    QString zam_before, zam_after, first_after, name_before, narzut;
    int rows_before = -1, rows_after = -1;
    bool closed_by_esc = false;
  } seen;
  // A delay of 0 queues the steps until an event loop runs, which here is the window's own; they
  // must be queued before the registry call below.
  QTimer::singleShot(0, [&] {
    QWidget* w = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
      if (t->objectName() == "read_plk" && t->isVisible()) w = t;
    ASSERT_NE(w, nullptr);
    auto* grid = w->findChild<QTableWidget*>("Grid4");
    auto* zam = w->findChild<QLabel*>("lab_zam");
    seen.zam_before = zam->text();
    seen.rows_before = grid->rowCount();
    seen.name_before = grid->item(0, 3)->text();
    w->findChild<QPushButton*>("Command2")->click();
    seen.zam_after = zam->text();
    seen.rows_after = grid->rowCount();
    seen.first_after = grid->item(0, 2)->text();  // confirmations by code
    // The markup field is typed into after this click because the settings have to be in editing
    // first.
    w->findChild<QPushButton*>("bt_kor")->click();
    auto* narzut = w->findChild<QLineEdit*>("pole_narzut");
    narzut->clear();
    QTest::keyClicks(narzut, "12,5");
    seen.narzut = narzut->text();
    QTest::keyClick(w, Qt::Key_Escape);
    // The result of Esc is noted before the fallback close, which ends the window's loop if Esc
    // did not, so the test can't hang there.
    seen.closed_by_esc = !w->isVisible();
    if (w->isVisible()) w->close();
  });
  std::vector<Value> args{Value("PZ.")};
  cx_.registry().find("read_plk")->operator()(cx_, args);
  // Windowless mode is a process-wide switch and is put back before the checks, so a failing one
  // can't leave it changed for later tests.
  ui::set_windowless(true);
  EXPECT_EQ(seen.zam_before, QString::fromUtf8("Zamówienia oczekujące"));
  EXPECT_EQ(seen.rows_before, 1);
  EXPECT_EQ(seen.name_before, "czeka");
  EXPECT_EQ(seen.zam_after, "Potwierdzenia - ceny listowe");
  EXPECT_EQ(seen.rows_after, 2);
  EXPECT_EQ(seen.first_after, "P1");
  EXPECT_EQ(seen.narzut, "12.5");
  EXPECT_TRUE(seen.closed_by_esc);
}

}  // namespace
}  // namespace qel::stock::testing
