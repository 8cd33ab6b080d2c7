// The register operator panel under the offscreen platform against the
// register simulator: the catalogue cards a record adds, a typed index the
// catalogue lacks, and the guarded deletion and sales download.
#include "pos/fiscal/pos_perf_window.h"

#include <QPushButton>

#include "data/open/open_tables.h"
#include "data/open/open_test_kit.h"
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

class PosPerfTest : public data::testing::OpenTest {
 protected:
  void SetUp() override {
    shell::settings::declare_program_vars(cx_);
    ASSERT_TRUE(data::open_all(cx_));
    ASSERT_TRUE(data::open_mag(cx_, 1, false));
    register_pos(cx_.registry());
    RegisterLink& link = register_link(cx_);
    link.device_of[1] = sim_.device();
    link.answer_timeout_ms = 300;
    cx_.vars->set("has_user", Value("KAS1"));
  }
  void TearDown() override { testkit::close_open_windows(); }
  void type(PosPerfWindow& w, const char* box, const char* text) {
    w.box(box)->setText(QString::fromUtf8(text));
    emit w.box(box)->textEdited(w.box(box)->text());
  }
  std::string value(PosPerfWindow& w, const char* box) { return w.box(box)->value(); }

  testing::Simulator sim_;
};

TEST_F(PosPerfTest, NextRecordAddsTheGoodsTheCatalogueLacks) {
  sim_.add(41, {"Usluga", "0", 5000, 0, 0, 2});  // letter C: the exempt rate
  PosPerfWindow w(cx_);
  w.open_modal();
  w.status();
  EXPECT_EQ(cx_.vars->get("lab_stat").text(), "OK");
  w.next();
  EXPECT_EQ(value(w, "pole_indeks"), "41");
  EXPECT_EQ(value(w, "pole_cennik"), "dopisano do katalogu");
  EXPECT_EQ(value(w, "pole_vat"), "-999");
  store::Session& s = *cx_.session;
  ASSERT_TRUE(trade::seek_index(s, "CN", 41));
  EXPECT_EQ(text::rtrim(trade::txt(s, "CN", "nazwa")), "Usluga");
  EXPECT_EQ(trade::num(s, "CN", "vat"), -1);
  EXPECT_EQ(trade::num(s, "CN", "znacznik"), 1);
  ASSERT_TRUE(trade::seek_index(s, "MG", 41));
  EXPECT_EQ(trade::num(s, "MG", "cenab"), 50);

  // Read again, the goods are known.
  w.box("pole_next")->set_value("41");
  w.next();
  EXPECT_EQ(value(w, "pole_cennik"), "Usluga  ") << "name, two blanks, no producer code";

  type(w, "pole_indeks", "777");
  EXPECT_EQ(value(w, "pole_cennik"), "brak danych");
  EXPECT_EQ(value(w, "pole_vat"), "-999");
  EXPECT_EQ(value(w, "pole_nazwa"), "brak danych");
  EXPECT_EQ(value(w, "pole_next"), "777");
}

TEST_F(PosPerfTest, GuardedDeletionAndDownload) {
  sim_.add(5, {"Filtr", "0", 1230, 2000, 2460, 0});
  PosPerfWindow w(cx_);
  w.open_modal();
  w.download();
  EXPECT_EQ(shown_texts().back(), "Najpierw sprawdź status kasy...");
  sim_.totals = "0\t120\t0\t0\t0\t0\t0";
  w.status();
  w.download();
  EXPECT_EQ(shown_texts().back(), "Musisz najpierw wykonać raport dobowy");

  w.box("pole_next")->set_value("5");
  w.next();
  EXPECT_EQ(value(w, "pole_ilosc"), "2.000");
  w.delete_record();
  EXPECT_EQ(shown_texts().back(), "Zanim usuniesz ten rekord musisz wyzerować sprzedaż");
  EXPECT_EQ(sim_.plu(5).name, "Filtr");
}

TEST_F(PosPerfTest, OnlyForTheCashDeskAndTheAdministrator) {
  cx_.vars->set("has_status", Value("S"));
  pos_perf(cx_);
  EXPECT_EQ(shown_texts().back(), "Wciśnij ENTER i...");
}

}  // namespace
}  // namespace qel::pos
