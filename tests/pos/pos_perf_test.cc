// The register operator panel under the offscreen platform against the
// register simulator: what the panel shows before a read, the port chosen
// by the device map and reset when changed, the diagnostic fields, the
// catalogue cards a record adds, a typed index the catalogue lacks, and the
// guarded deletion and sales download.
#include "pos/fiscal/pos_perf_window.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "data/open/open_tables.h"
#include "data/open/open_test_kit.h"
#include "platform/ui/option_group.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/text_box.h"
#include "pos/fiscal/register_link.h"
#include "pos/register_pos.h"
#include "register_simulator.h"
#include "shell/settings/program_vars.h"
#include "testkit/qt/close_windows.h"
#include "trade/trade_env.h"

namespace qel::pos {
namespace {

// Gives each test open tables and one simulated register on port 1. The tests build PosPerfWindow
// themselves, so they can still change the simulator or the device map before the panel sees them.
class PosPerfTest : public data::testing::OpenTest {
 protected:
  void SetUp() override {
    shell::settings::declare_program_vars(cx_);
    // A fatal failure here ends the set-up and the test body is not run, so no test works on
    // tables that did not open.
    ASSERT_TRUE(data::open_all(cx_));
    ASSERT_TRUE(data::open_mag(cx_, 1, false));
    register_pos(cx_.registry());
    RegisterLink& link = register_link(cx_);
    // Only port 1 has a device; a test that reads through port 2 must fill device_of[2] itself.
    link.device_of[1] = sim_.device();
    link.answer_timeout_ms = 300;
    cx_.vars->set("has_user", Value("KAS1"));
  }
  void TearDown() override { testkit::close_open_windows(); }
  // setText does not emit textEdited, which Qt keeps for the user's own typing, so the signal is
  // emitted by hand to run what the panel does on an edit.
  void type(PosPerfWindow& w, const char* box, const char* text) {
    w.box(box)->setText(QString::fromUtf8(text));
    emit w.box(box)->textEdited(w.box(box)->text());
  }
  std::string value(PosPerfWindow& w, const char* box) { return w.box(box)->value(); }

  testing::Simulator sim_;
};

TEST_F(PosPerfTest, UnreadUntilTheStatusAndResetByAPortChange) {
  PosPerfWindow w(cx_);
  w.open_modal();
  auto unread = [&](const char* when) {
    EXPECT_EQ(w.label("lab_stat")->text(), "?") << when;
    // The sixth character tells the groups apart: "pole_line" has an 'l' there and five fields,
    // "pole_st" and "pole_t" have seven each, 19 fields in all.
    for (const char* f : {"pole_line", "pole_st", "pole_t"})
      for (int i = 1; i <= (f[5] == 'l' ? 5 : 7); ++i)
        EXPECT_EQ(value(w, (f + std::to_string(i)).c_str()), "brak danych") << when << f << i;
    EXPECT_EQ(value(w, "pole_czas"), "") << when;
  };
  unread("opened");
  EXPECT_TRUE(sim_.bodies().empty()) << "no port is opened before the status read";
  QTest::mouseClick(w.button("bt_test"), Qt::LeftButton);
  EXPECT_EQ(w.label("lab_stat")->text(), "OK");
  EXPECT_EQ(value(w, "pole_line1"), "SKLEP");
  // Port 2 has no device in this test; choosing it must by itself wipe what was read from port 1,
  // so old figures are not taken for the new port's.
  w.findChild<ui::OptionGroup*>("opc_com")->option(2)->click();
  unread("after the port change");
}

TEST_F(PosPerfTest, ThePortIsTheDeviceMapsRegister) {
  testing::Simulator second;
  // Tab-separated whole numbers in hundredths: the second, 777, appears in pole_t2 as 7.77. The
  // two simulators differ there, so the figure tells which register answered.
  second.totals = "0\t777\t0\t0\t0\t0\t0";
  register_link(cx_).device_of[2] = second.device();
  sim_.totals = "0\t111\t0\t0\t0\t0\t0";
  PosPerfWindow w(cx_);
  w.open_modal();
  struct Case {
    int port;
    const char* total_b;
  } cases[] = {{2, "7.77"}, {1, "1.11"}};
  // Going to port 2 and back to 1 also shows that the panel does not stay with the device it read
  // first.
  for (const Case& c : cases) {
    w.findChild<ui::OptionGroup*>("opc_com")->option(c.port)->click();
    EXPECT_EQ(w.port(), c.port);
    w.button("bt_test")->setFocus();
    // The space bar presses the focused button, so the status read is covered from the keyboard as
    // well as by the mouse.
    QTest::keyClick(w.button("bt_test"), Qt::Key_Space);
    EXPECT_EQ(w.label("lab_stat")->text(), "OK") << c.port;
    EXPECT_EQ(value(w, "pole_t2"), c.total_b) << c.port;
    EXPECT_EQ(w.focusWidget(), w.box("pole_indeks")) << c.port;
  }
}

TEST_F(PosPerfTest, ARightClickShowsTheDiagnosticsUntilThePlainClick) {
  PosPerfWindow w(cx_);
  w.open_modal();
  // QApplication::focusWidget() is null unless one of the program's windows is active, so the
  // focus checks below depend on this call.
  QApplication::setActiveWindow(&w);
  QPushButton* test = w.button("bt_test");
  ui::TextBox* name = w.box("pole_nazwa");
  name->setFocus();
  QTest::mouseClick(test, Qt::RightButton);
  QApplication::processEvents();
  EXPECT_TRUE(w.box("pole_wynik")->isVisibleTo(&w));
  EXPECT_TRUE(w.box("pole_wynik2")->isVisibleTo(&w));
  EXPECT_EQ(w.label("lab_stat")->text(), "OK");
  EXPECT_EQ(QApplication::focusWidget(), name) << "the diagnostic read leaves the focus";
  QTest::mouseClick(test, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_FALSE(w.box("pole_wynik")->isVisibleTo(&w));
  EXPECT_FALSE(w.box("pole_wynik2")->isVisibleTo(&w));
  ui::TextBox* plu = w.box("pole_indeks");
  EXPECT_EQ(QApplication::focusWidget(), plu) << "the plain read ends in the PLU field";
  // With the old content selected the typed digits replace it, so the four-digit limit is tested
  // on 12345 alone.
  plu->setFocus();
  plu->selectAll();
  QTest::keyClicks(plu, "12345");
  EXPECT_EQ(plu->value(), "1234") << "four digits at most";
}

TEST_F(PosPerfTest, NextRecordAddsTheGoodsTheCatalogueLacks) {
  sim_.add(41, {"Usluga", "0", 5000, 0, 0, 2});  // letter C: the exempt rate
  PosPerfWindow w(cx_);
  w.open_modal();
  w.status();
  EXPECT_EQ(cx_.vars->get("lab_stat").text(), "OK");
  w.next();
  EXPECT_EQ(value(w, "pole_indeks"), "41");
  EXPECT_EQ(value(w, "pole_cennik"), "dopisano do katalogu");
  // The panel shows -999 for goods the catalogue lacked at the read, as it does for 777 below; the
  // card just written holds -1, the exempt rate.
  EXPECT_EQ(value(w, "pole_vat"), "-999");
  store::Session& s = *cx_.session;
  ASSERT_TRUE(trade::seek_index(s, "CN", 41));
  EXPECT_EQ(text::rtrim(trade::txt(s, "CN", "nazwa")), "Usluga");
  EXPECT_EQ(trade::num(s, "CN", "vat"), -1);
  EXPECT_EQ(trade::num(s, "CN", "znacznik"), 1);
  // The price goes to the MG card under the same index, from hundredths: 5000 in the register is
  // 50 in cenab.
  ASSERT_TRUE(trade::seek_index(s, "MG", 41));
  EXPECT_EQ(trade::num(s, "MG", "cenab"), 50);

  // Read again, the goods are known.
  w.box("pole_next")->set_value("41");
  // next() starts at the number in pole_next itself, not the one after it, so 41 is read a second
  // time and now shows its name.
  w.next();
  EXPECT_EQ(value(w, "pole_cennik"), "Usluga  ") << "name, two blanks, no producer code";

  type(w, "pole_indeks", "777");
  EXPECT_EQ(value(w, "pole_cennik"), "brak danych");
  EXPECT_EQ(value(w, "pole_vat"), "-999");
  EXPECT_EQ(value(w, "pole_nazwa"), "brak danych");
  EXPECT_EQ(value(w, "pole_next"), "777");
}

TEST_F(PosPerfTest, GuardedDeletionAndDownload) {
  // The fourth value is the quantity sold in thousandths: 2000 is shown as 2.000, and being above
  // zero it blocks the deletion below.
  sim_.add(5, {"Filtr", "0", 1230, 2000, 2460, 0});
  PosPerfWindow w(cx_);
  w.open_modal();
  w.download();
  EXPECT_EQ(shown_texts().back(), "Najpierw sprawdź status kasy...");
  // A total other than zero means sales since the last daily report, so the download is still
  // refused after a good status read, now with the second message.
  sim_.totals = "0\t120\t0\t0\t0\t0\t0";
  w.status();
  w.download();
  EXPECT_EQ(shown_texts().back(), "Musisz najpierw wykonać raport dobowy");

  w.box("pole_next")->set_value("5");
  w.next();
  EXPECT_EQ(value(w, "pole_ilosc"), "2.000");
  w.delete_record();
  EXPECT_EQ(shown_texts().back(), "Zanim usuniesz ten rekord musisz wyzerować sprzedaż");
  // The refusal must come before anything is sent: the register still holds the record.
  EXPECT_EQ(sim_.plu(5).name, "Filtr");
}

TEST_F(PosPerfTest, OnlyForTheCashDeskAndTheAdministrator) {
  cx_.vars->set("has_status", Value("S"));
  // Calls the entry procedure instead of building the window, since the user's status is tested on
  // that way in.
  pos_perf(cx_);
  EXPECT_EQ(shown_texts().back(), "Wciśnij ENTER i...");
}

}  // namespace
}  // namespace qel::pos
