/*
 * Drives the catalogue's main window through its buttons, search field and timer ticks, and checks
 * the program variables, the current goods record, the dialogs and the widgets afterwards. Each
 * window test starts from two goods; variables that matter at opening are set before the window is
 * opened, the others just before the click that reads them. Functions registered by name take the
 * place of the windows that the buttons launch, recording the call or changing data from inside
 * it. The Watchers tests check the pure functions behind the ticks, which turn a scanned text into
 * a code and counts into a button's look.
 */
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <fstream>

#include "catalogue/main/main_window.h"
#include "catalogue/main/watchers.h"
#include "catalogue_fixture.h"
#include "data/open/sibling_folders.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/windowless.h"
#include "testkit/qt/close_windows.h"
#include "testkit/qt/keyboard.h"

namespace qel::catalogue {
namespace {

using testing::CatalogueTest;

class MainWindowTest : public CatalogueTest {
 protected:
  void SetUp() override {
    CatalogueTest::SetUp();
    // Set before a test opens its window, and undone in TearDown only after the windows left open
    // are closed.
    ui::set_windowless(true);
    set("has_imie", Value("Jan"));
    set("has_nazwisko", Value("Nowak"));
    set("has_status", Value("ASZD"));
    goods(1001, {{"kod_prod", Value("AAA-1")}, {"nazwa", Value("Pierwszy")}});
    goods(1002, {{"kod_prod", Value("BBB-2")}, {"nazwa", Value("Drugi")}});
    s().unlock("CN");
  }
  void TearDown() override {
    testkit::close_open_windows();
    ui::set_windowless(false);
  }
  // Opens without blocking, so the test goes on while the window lives. The caller owns it, and it
  // is destroyed when the test body ends, before TearDown.
  std::unique_ptr<MainWindow> open() {
    auto w = std::make_unique<MainWindow>(cx_);
    w->open_modeless();
    return w;
  }
  QLineEdit* seek(MainWindow& w) { return w.findChild<QLineEdit*>("pole_seek"); }
  std::string label(MainWindow& w, const char* n) {
    return w.findChild<QLabel*>(n)->text().toStdString();
  }
};

TEST_F(MainWindowTest, OpensOnTheUsersFirstWarehouse) {
  set("has_magazyn", Value("02,01"));
  // The first entry of "02,01" decides the warehouse opened, while the list and the buttons stay
  // in number order: 1, then 2.
  auto w = open();
  ASSERT_TRUE(w->opened());
  EXPECT_EQ(var("mag_akt"), 2);
  EXPECT_EQ(w->warehouses(), (std::vector<int>{1, 2}));
  EXPECT_EQ(w->button("bm1")->text().toStdString(), "01");
  EXPECT_EQ(w->button("bm2")->text().toStdString(), "02");
  // isVisibleTo tells whether the button would show if the window did; plain isVisible is false
  // for every child of a window not on screen.
  EXPECT_FALSE(w->button("bm3")->isVisibleTo(w.get()));
  EXPECT_FALSE(w->button("bt_pop")->isEnabled());  // a user with a list
  EXPECT_EQ(label(*w, "lab_mag"), "Magazyn nr: 2");
  EXPECT_EQ(label(*w, "lab_nazwisko"), "Jan Nowak");
  EXPECT_TRUE(data::data_file_exists(cx_, "MAG_02\\MIESIAC.MEM"));
  EXPECT_TRUE(data::data_file_exists(cx_, "MAG_02\\CALC.MEM"));
  w->button("bm1")->click();
  EXPECT_EQ(var("mag_akt"), 1);
  EXPECT_EQ(w->windowTitle().toStdString(), "QEL - katalog towarów - MARZEC");
}

TEST_F(MainWindowTest, NextAndPreviousWrapOverTheExistingWarehouses) {
  // No warehouse list is set for this user, so all existing ones take part. With two of them, next
  // goes 1, 2, 1, and previous from 1 wraps to 2.
  auto w = open();
  EXPECT_TRUE(w->button("bt_next")->isEnabled());
  w->button("bt_next")->click();
  EXPECT_EQ(var("mag_akt"), 2);
  w->button("bt_next")->click();
  EXPECT_EQ(var("mag_akt"), 1);
  w->button("bt_pop")->click();
  EXPECT_EQ(var("mag_akt"), 2);
}

TEST_F(MainWindowTest, TypingSearchesAndEscReturns) {
  auto w = open();
  ASSERT_TRUE(on(1001));
  // setText runs the search before it returns. BBB is the beginning of BBB-2, the second row,
  // hence row 1 counted from zero.
  seek(*w)->setText("BBB");
  EXPECT_TRUE(w->found());
  EXPECT_EQ(cn_index(), 1002);
  EXPECT_EQ(w->grid()->current_row(), 1);
  // A miss turns the field red but leaves the record where the last hit put it; Esc then clears
  // the text and keeps that record too.
  seek(*w)->setText("BBBX");
  EXPECT_FALSE(w->found());
  EXPECT_NE(seek(*w)->styleSheet().indexOf("red"), -1);
  EXPECT_EQ(cn_index(), 1002);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(seek(*w), &esc);
  EXPECT_EQ(seek(*w)->text().toStdString(), "");
  EXPECT_EQ(cn_index(), 1002);
}

// Opening and every activation run with the window disabled, which takes
// the focus away: it comes back to where the clerk left it, the search
// field at first.
TEST_F(MainWindowTest, TheFocusComesBackAfterTheDisabledPhases) {
  // Focus and activation need real windows, so this test leaves the windowless mode before
  // opening.
  ui::set_windowless(false);
  auto w = open();
  QApplication::setActiveWindow(w.get());
  QApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), seek(*w));
  for (QWidget* left : {static_cast<QWidget*>(w->grid()), static_cast<QWidget*>(seek(*w))}) {
    SCOPED_TRACE(left->objectName().toStdString());
    ASSERT_TRUE(testkit::focus(left));
    QWidget other;  // another window in front, then the main window again
    other.show();
    QApplication::setActiveWindow(&other);
    QApplication::processEvents();
    // Counted first so that the check after the switch proves an activation really ran; otherwise
    // focus that had never been disturbed would pass as restored.
    const int before = w->activations();
    QApplication::setActiveWindow(w.get());
    QApplication::processEvents();
    EXPECT_GT(w->activations(), before);
    EXPECT_EQ(QApplication::focusWidget(), left);
  }
}

TEST_F(MainWindowTest, RefusalsAndTheWaitingReceipts) {
  std::vector<std::string> ran;
  // Each name only records that it ran, so the order of the checks before a window can be
  // compared. The list is declared before the window and so outlives it.
  for (const char* n :
       {"faktury", "oper_mag", "zam_o", "check_KEB", "check_zest_KEB", "check_zam_XOT", "zam_d"})
    cx_.registry().add(n, [&ran, n](Context&, std::vector<Value>&) {
      ran.push_back(n);
      return Value(true);
    });
  auto w = open();
  set("has_status", Value("Z"));
  w->button("bt_spr")->click();
  EXPECT_TRUE(was_shown("Wymagane uprawnienia 'S'-sprzedawca..."));
  w->button("bt_opm")->click();
  std::string p(53, '0');
  p[6] = '1';  // the contract mode
  set("std_param", Value(p));
  w->button("bt_zo")->click();
  w->button("bt_zd")->click();
  // faktury is absent because its click was refused. The first order button runs three checks
  // before zam_o, the second only two before zam_d.
  EXPECT_EQ(ran,
            (std::vector<std::string>{"oper_mag", "check_zest_KEB", "check_KEB", "check_zam_XOT",
                                      "zam_o", "check_zest_KEB", "check_KEB", "zam_d"}));
  set("has_status", Value("S"));
  add("MAG_01/PARAGONY.DBF",
      {{"sprzedawca", Value("AB")}, {"data", Value(*Date::from_ymd(2024, 3, 4))}});
  // Emptied so that the last dialog can only come from the next click. The seller now has the
  // right status, but the receipt of 4 March stops the sale.
  dialogs().clear();
  w->button("bt_spr")->click();
  EXPECT_EQ(dialogs().last().title, "Nic z tego, najpierw zaległe paragony...");
  EXPECT_EQ(dialogs().last().text,
            "Szybkie paragony z dnia: 2024.03.04 nie zostały zarejestrowane...");
}

TEST_F(MainWindowTest, TheListShowsAProductAddedInAWindowItOpened) {
  auto w = open();
  auto* grid = w->findChild<ui::GridView*>();
  ASSERT_NE(grid, nullptr);
  ASSERT_EQ(grid->model()->rowCount(), 2);
  // Runs inside the click, as the real window would, and adds the third product there. The grid
  // must count 3 once the click returns, with no refresh asked for by the test.
  cx_.registry().add("new_ind", [&](Context&, std::vector<Value>&) {
    goods(1003, {{"kod_prod", Value("CCC-3")}, {"nazwa", Value("Trzeci")}});
    s().unlock("CN");
    return Value(true);
  });
  w->button("Command8")->click();
  EXPECT_EQ(grid->model()->rowCount(), 3);
}

// Production in the production system's own mode: its orders window gets
// fresh, empty work cursors shaped as its reservations and operations.
TEST_F(MainWindowTest, ProductionModeSMakesTheWorkCursorsFirst) {
  data::testing::make_jux(dir_.path() / "jux", 5);
  set("jux_typ", Value("S"));
  set("jux_pth", Value("jux"));
  bool seen = false;
  cx_.registry().add("jux_zlec", [&](Context& c, std::vector<Value>& a) {
    store::Session& ss = *c.session;
    store::WorkArea* rakt = ss.area("RAKT");
    store::WorkArea* oakt = ss.area("OAKT");
    // True only when the call brings the single argument 1 and both cursors are open. Leaving
    // early otherwise keeps the checks below from using a null work area.
    seen = a.size() == 1 && a[0].number() == 1 && rakt && oakt;
    if (!seen) return Value(false);
    EXPECT_EQ(ss.reccount("RAKT"), 0u);
    EXPECT_EQ(rakt->table->fields().size(), ss.area("REZ")->table->fields().size());
    EXPECT_EQ(oakt->table->fields().size(), ss.area("ZLO")->table->fields().size());
    // The cursor comes with its tag built but not selected, so the called window must choose rakt1
    // itself, as the next line does.
    EXPECT_EQ(rakt->tag_order(), nullptr) << "the tag is not its order";
    EXPECT_TRUE(ss.set_order(*rakt, "rakt1"));
    return Value(true);
  });
  auto w = open();
  w->button("bt_jux")->click();
  EXPECT_TRUE(seen);

  set("jux_pth", Value("nowhere"));
  // Reset so that a false value after the click proves the window was not called with the wrong
  // folder.
  seen = false;
  w->button("bt_jux")->click();
  EXPECT_FALSE(seen);
  EXPECT_TRUE(
      was_shown("Błędne określenie położenia systemu WIN_JUX - popraw (prawy klawisz na guziku "
                "'produkcja')..."));
}

TEST_F(MainWindowTest, ScannerHandOff) {
  const auto folder = dir_.path() / "c" / "tarmel" / "bar_code";
  std::filesystem::create_directories(folder);
  set("qel_drive_c", Value((dir_.path() / "c").string()));
  auto w = open();
  // The temporary stream closes within the statement, so the tick finds a finished file.
  auto drop = [&](const std::string& bytes) { std::ofstream(folder / "bc_last.txt") << bytes; };
  drop("BBB-2\r\n");
  w->tick_scanner();
  EXPECT_EQ(cn_index(), 1002);
  EXPECT_FALSE(std::filesystem::exists(folder / "bc_last.txt"));
  EXPECT_EQ(seek(*w)->text().toStdString(), "");  // the code is not shown
  ASSERT_TRUE(on(1001));
  // 25 characters are over the limit of a code: the file is still erased, but the record stays at
  // 1001.
  drop(std::string(25, 'B'));
  w->tick_scanner();
  EXPECT_EQ(cn_index(), 1001);
  EXPECT_FALSE(std::filesystem::exists(folder / "bc_last.txt"));
}

// Line ends and tabs are dropped, and a text with nothing left gives no code. The longest code has
// 19 characters; 20 are refused.
TEST(Watchers, HandOffCodes) {
  EXPECT_EQ(hand_off_code("12345\r\n"), "12345");
  EXPECT_EQ(hand_off_code("\t\r\n"), std::nullopt);
  EXPECT_EQ(hand_off_code(std::string(19, 'A')), std::string(19, 'A'));
  EXPECT_EQ(hand_off_code(std::string(20, 'A')), std::nullopt);
}

TEST(Watchers, RequestCaptionsAndHeights) {
  struct Case {
    RequestCount count;
    const char* caption;
    Face face;
    int height;
  } cases[] = {
      {{5, 1}, "Zam.serw.5", Face::Red, 29},
      {{0, 1}, "Zam.serw.0", Face::Green, 27},
      {{0, 0}, "Zam.serwis.", Face::Neutral, 27},
      {{40, 0}, "Zam.serw.40", Face::Red, 42},
  };
  // A first count above zero makes the button red, the second alone green, and neither leaves it
  // neutral with its plain caption. The height grows with the first count: 27 at 0, 29 at 5, 42 at
  // 40.
  for (const Case& c : cases) {
    const ButtonFace f = request_face(c.count, false);
    EXPECT_EQ(f.caption, c.caption);
    EXPECT_EQ(f.face, c.face);
    EXPECT_EQ(f.height, c.height);
  }
  // Here the colours go the other way: the first count alone is green, and the second turns the
  // button red.
  EXPECT_EQ(release_face(5, 2, false).caption, "zam.salon - 5 / 2");
  EXPECT_EQ(release_face(5, 2, false).face, Face::Red);
  EXPECT_EQ(release_face(3, 0, false).face, Face::Green);
  EXPECT_EQ(release_face(0, 0, false).caption, "zamówienia-salon");
}

TEST_F(MainWindowTest, PartRequestsCountedByName) {
  const auto zs = dir_.path() / "zam_ser";
  std::filesystem::create_directories(zs);
  // Five names count, the lower-case one among them. Extensions 101 and 201 and the XS prefix stay
  // out of the number shown, and the height of 29 is the one request_face gives for 5.
  for (const char* n : {"ZS000001.001", "ZS000002.002", "ZS000003.003", "ZS000004.004",
                        "zs000005.005", "ZS000006.101", "ZS000007.201", "XS000008.001"})
    std::ofstream(zs / n) << "x";
  auto w = open();
  w->tick_requests();
  EXPECT_EQ(w->button("bt_zs")->text().toStdString(), "Zam.serw.5");
  EXPECT_EQ(w->button("bt_zs")->height(), 29);
}

}  // namespace
}  // namespace qel::catalogue
