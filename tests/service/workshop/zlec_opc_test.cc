// The work-order print options: what the window shows of ZDRK.MEM, what a
// save writes, and what it keeps of the parts-release form's values.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "service/workshop/print_options.h"
#include "service/workshop/zlec_opc_window.h"
#include "workshop_fixture.h"

namespace qel::service::testing {
namespace {

class ZlecOpcTest : public WorkshopTest {
 protected:
  void stored_options() {
    write_mem("ZDRK.MEM", {{"zdrk_czw", Value(1)},
                           {"zdrk_pzw", Value(5)},
                           {"zdrk_fzw", Value("P")},
                           {"zdrk_czal", Value(1)},
                           {"zdrk_nkm", Value("Karta części")},
                           {"zdrk_nzw", Value("Zlecenie")},
                           {"zdrk_info", Value("Dziękujemy\r\nza wizytę")},
                           {"zdrk_dtr", Value("X")},
                           {"zdrk_dealer", Value("D123")},
                           {"zdrk_dtr_typ", Value(2)}});
  }
  QLineEdit* box(ZlecOpcWindow& w, const char* name) { return child<QLineEdit>(w, name); }
  QCheckBox* tick(ZlecOpcWindow& w, const char* name) { return child<QCheckBox>(w, name); }
};

TEST_F(ZlecOpcTest, WithoutTheFileTheControlsStartFromTheNaturalDefaults) {
  ZlecOpcWindow w(cx_);
  open(w);
  const struct {
    const char* key;
    bool ticked;
    const char* copies;
  } cases[] = {{"zw", true, "2"},
               {"kpr", false, "1"},
               {"km", false, "1"},
               {"kp", false, "0"},
               {"zg", false, "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(tick(w, ("zdrk_c" + std::string(c.key)).c_str())->isChecked(), c.ticked);
    EXPECT_EQ(box(w, ("zdrk_p" + std::string(c.key)).c_str())->text(), c.copies);
    EXPECT_EQ(box(w, ("zdrk_f" + std::string(c.key)).c_str())->text(), "S");
    EXPECT_TRUE(tick(w, ("zdrk_pr" + std::string(c.key)).c_str())->isChecked());
  }
  EXPECT_FALSE(tick(w, "zdrk_ceng")->isChecked());
  EXPECT_EQ(box(w, "zdrk_top")->text(), "0");
  EXPECT_FALSE(std::filesystem::exists(file("ZDRK.MEM")));
}

TEST_F(ZlecOpcTest, SavingUnchangedUnticksTheAttachmentAndKeepsTheReleaseValues) {
  stored_options();
  ZlecOpcWindow w(cx_);
  open(w);
  EXPECT_FALSE(tick(w, "zdrk_czal")->isChecked());
  EXPECT_EQ(box(w, "zdrk_pzw")->text(), "5");
  EXPECT_EQ(child<QPlainTextEdit>(w, "zdrk_info")->toPlainText(), "Dziękujemy\nza wizytę");
  QTest::mouseClick(child<QPushButton>(w, "bt_zapisz"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  vars::VarStore f = read_mem("ZDRK.MEM");
  EXPECT_EQ(f.get("zdrk_czal").number(), 0);
  EXPECT_EQ(f.get("zdrk_czw").number(), 1);
  EXPECT_EQ(f.get("zdrk_pzw").number(), 5);  // stored as it is; the print takes 3
  EXPECT_EQ(f.get("zdrk_fzw").text(), "P");
  EXPECT_EQ(f.get("zdrk_nkm").text(), "Karta części");
  EXPECT_EQ(f.get("zdrk_dtr").text(), "X");
  EXPECT_EQ(f.get("zdrk_dealer").text(), "D123");
  EXPECT_EQ(f.get("zdrk_dtr_typ").number(), 2);
  EXPECT_EQ(f.get("zdrk_ceng").text(), "N");
}

TEST_F(ZlecOpcTest, TypedOptionsAreSavedAsTheClerkLeftThem) {
  stored_options();
  ZlecOpcWindow w(cx_);
  open(w);
  for (const char* t : {"zdrk_czal", "zdrk_prkp", "zdrk_ceng"}) {
    ASSERT_TRUE(testkit::focus(tick(w, t))) << t;
    testkit::press(Qt::Key_Space);
  }
  type(box(w, "zdrk_pkm"), "7");
  type(box(w, "zdrk_fkpr"), "m");
  ASSERT_TRUE(testkit::focus(box(w, "zdrk_nzw")));
  testkit::press(Qt::Key_Delete);
  type(box(w, "zdrk_npo"), "Protokół odbioru pojazdu");
  type(box(w, "zdrk_top"), "12");
  type(box(w, "zdrk_ch2"), "Myjnia");
  type(box(w, "zdrk_gw_mail"), "gwarancja@example.pl");
  QTest::mouseClick(child<QPushButton>(w, "bt_zapisz"), Qt::LeftButton);
  vars::VarStore f = read_mem("ZDRK.MEM");
  EXPECT_EQ(f.get("zdrk_czal").number(), 1);
  EXPECT_EQ(f.get("zdrk_prkp").number(), 0);
  EXPECT_EQ(f.get("zdrk_ceng").text(), "T");
  EXPECT_EQ(f.get("zdrk_pkm").number(), 7);
  EXPECT_EQ(f.get("zdrk_fkpr").text(), "M");
  EXPECT_EQ(f.get("zdrk_nzw").text(), "");
  EXPECT_EQ(f.get("zdrk_npo").text(), "Protokół odbioru pojazdu");
  EXPECT_EQ(f.get("zdrk_top").number(), 12);
  EXPECT_EQ(f.get("zdrk_ch2").text(), "Myjnia");
  EXPECT_EQ(f.get("zdrk_gw_mail").text(), "gwarancja@example.pl");
  EXPECT_EQ(f.get("zdrk_dealer").text(), "D123");
}

TEST_F(ZlecOpcTest, OnlyItsTwoButtonsEndItAndRezygnacjaWritesNothing) {
  stored_options();
  const std::string before = bytes("ZDRK.MEM");
  ZlecOpcWindow w(cx_);
  open(w);
  type(box(w, "zdrk_pzw"), "1");
  testkit::press(Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  QTest::mouseClick(child<QPushButton>(w, "bt_end"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(bytes("ZDRK.MEM"), before);
}

}  // namespace
}  // namespace qel::service::testing
