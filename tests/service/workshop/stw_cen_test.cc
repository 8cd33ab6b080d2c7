// The labour-rate table: picking a code, editing by a manager, what a save
// keeps and what a cancelled edit leaves.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "platform/vars/context_vars.h"
#include "service/workshop/labour_rates.h"
#include "service/workshop/stw_cen_window.h"
#include "workshop_fixture.h"

namespace qel::service::testing {
namespace {

// Drives StwCenWindow over a small WSKC.MEM and checks both of its results: the file, which
// changes only when an edit is saved, and the variables glob_st_k and glob_st_w, which receive the
// picked code and rate. A window takes its editing right from has_status, so tests set that before
// constructing it. The last two tests skip the window and call read_rates and labour_rate
// directly.
class StwCenTest : public WorkshopTest {
 protected:
  void SetUp() override {
    WorkshopTest::SetUp();
    if (HasFatalFailure()) return;
    // Only a few codes are given, so the rest act as empty rows. wskc_extra belongs to no box used
    // here and shows whether a save keeps variables it does not know.
    write_mem("WSKC.MEM", {{"wskc_3", Value(120.0, 2)},
                           {"wskc_n3", Value("Mechanika")},
                           {"wskc_zp", Value("3")},
                           {"wskc_zk", Value("A")},
                           {"wskc_extra", Value("zostaje")}});
    vars::set_var(cx_, "glob_st_k", Value(""));
    // No rate here is negative, so -1 still standing after a test proves that nothing was handed
    // back, whereas picking an empty row gives 0.
    vars::set_var(cx_, "glob_st_w", Value(-1));
  }
  QPushButton* button(StwCenWindow& w, const char* name) { return child<QPushButton>(w, name); }
  QLineEdit* box(StwCenWindow& w, const char* name) { return child<QLineEdit>(w, name); }
};

TEST_F(StwCenTest, OnlyAManagerOrTheAdministratorMayEdit) {
  const struct {
    const char* status;
    bool edit;
  } cases[] = {{"SZ", false}, {"A", true}, {"D", true}, {"", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status);
    cx_.vars->set("has_status", Value(c.status));
    StwCenWindow w(cx_);
    open(w);
    EXPECT_EQ(button(w, "bt_edytuj")->isEnabled(), c.edit);
    EXPECT_FALSE(button(w, "bt_zapisz")->isEnabled());
    EXPECT_TRUE(box(w, "pole_w3")->isReadOnly());
    // A click on a disabled button does nothing, so for "SZ" and the empty status the window must
    // stay out of editing.
    QTest::mouseClick(button(w, "bt_edytuj"), Qt::LeftButton);
    EXPECT_EQ(w.editing(), c.edit);
    w.close();
  }
}

TEST_F(StwCenTest, ACodeButtonHandsBackTheShownRateAlsoAnEmptyRow) {
  const struct {
    const char* button;
    const char* code;
    // Only code 3 has a rate in the file. N and A are still valid picks and hand back 0, replacing
    // the -1 or the previous case's rate.
    double rate;
  } cases[] = {{"bt_3", "3", 120.0}, {"bt_N", "N", 0.0}, {"bt_A", "A", 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    StwCenWindow w(cx_);
    open(w);
    EXPECT_EQ(box(w, "pole_w3")->text(), "120.00");
    EXPECT_EQ(box(w, "pole_n3")->text(), "Mechanika");
    EXPECT_EQ(box(w, "pole_zk")->text(), "A");
    QTest::mouseClick(button(w, c.button), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(vars::var_text(cx_, "glob_st_k"), c.code);
    EXPECT_EQ(vars::var_num(cx_, "glob_st_w"), c.rate);
  }
}

TEST_F(StwCenTest, AnEditTypedAndSavedKeepsPTheHiddenVariablesAndPicksTheNewRate) {
  cx_.vars->set("has_status", Value("D"));
  StwCenWindow w(cx_);
  open(w);
  QTest::mouseClick(button(w, "bt_edytuj"), Qt::LeftButton);
  EXPECT_FALSE(button(w, "bt_3")->isEnabled());
  EXPECT_TRUE(box(w, "pole_zp")->isReadOnly());
  EXPECT_FALSE(box(w, "pole_zs")->isReadOnly());
  type(box(w, "pole_w3"), "135,5");
  type(box(w, "pole_nB"), "Blacharstwo źródłowe");
  // Typed in lower case and expected in the file as "B".
  type(box(w, "pole_zs"), "b");
  type(box(w, "pole_zg"), "#");
  QTest::mouseClick(button(w, "bt_3"), Qt::LeftButton);  // disabled while editing
  EXPECT_TRUE(w.isVisible());
  QTest::mouseClick(button(w, "bt_zapisz"), Qt::LeftButton);
  EXPECT_TRUE(w.isVisible());
  EXPECT_FALSE(w.editing());
  EXPECT_TRUE(box(w, "pole_w3")->isReadOnly());

  // Reads the file itself, not the window: 135,5 is stored as the number 135.5, the read-only
  // wskc_zp and the unknown wskc_extra survive, and wskc_N, absent before, is now written as 0.
  vars::VarStore f = read_mem("WSKC.MEM");
  EXPECT_EQ(f.get("wskc_3").number(), 135.5);
  EXPECT_EQ(f.get("wskc_nB").text(), "Blacharstwo źródłowe");
  EXPECT_EQ(f.get("wskc_zs").text(), "B");
  EXPECT_EQ(f.get("wskc_zg").text(), "#");
  EXPECT_EQ(f.get("wskc_zp").text(), "3");
  EXPECT_EQ(f.get("wskc_zk").text(), "A");
  EXPECT_EQ(f.get("wskc_extra").text(), "zostaje");
  EXPECT_EQ(f.get("wskc_N").number(), 0);

  QTest::mouseClick(button(w, "bt_3"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(vars::var_num(cx_, "glob_st_w"), 135.5);
}

TEST_F(StwCenTest, CancellingAnEditWritesNothingAndHandsBackNothing) {
  cx_.vars->set("has_status", Value("A"));
  // The whole file is kept as bytes, so even a rewrite with equal values but a different layout
  // would be noticed.
  const std::string before = bytes("WSKC.MEM");
  StwCenWindow w(cx_);
  open(w);
  QTest::mouseClick(button(w, "bt_edytuj"), Qt::LeftButton);
  type(box(w, "pole_w3"), "999");
  QTest::mouseClick(button(w, "bt_end"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(bytes("WSKC.MEM"), before);
  EXPECT_EQ(vars::var_text(cx_, "glob_st_k"), "");
  EXPECT_EQ(vars::var_num(cx_, "glob_st_w"), -1);
}

TEST_F(StwCenTest, WithoutTheFileTheTableOpensEmptyAndIsNotCreated) {
  std::filesystem::remove(file("WSKC.MEM"));
  const RateTable t = read_rates(cx_);
  // Letters follow each other without a gap from index 10: A is at 10 and N, thirteen letters
  // later, at 23.
  EXPECT_EQ(t.rows[23].code, 'N');
  EXPECT_EQ(t.rows[10].code, 'A');
  for (const RateRow& r : t.rows) EXPECT_EQ(r.rate, 0) << r.code;
  EXPECT_EQ(t.defaults[0], "");
  EXPECT_FALSE(std::filesystem::exists(file("WSKC.MEM")));
}

TEST_F(StwCenTest, ALabourLineTakesItsOwnValidCodeElseTheOrders) {
  // Loads the rates into variables first. WSKC.MEM has no wskc_A, so the 80 set next exists only
  // in memory, and the cases that expect it show that labour_rate works from the variables.
  read_rates(cx_);
  vars::set_var(cx_, "wskc_A", Value(80.0, 2));
  const struct {
    const char* line;
    const char* order;
    // The line's own code wins when valid: "3" with order "A" gives 120. "Z", an empty code or a
    // blank falls back to the order's code, and "z" with no order code leaves 0.
    double rate;
  } cases[] = {{"3", "A", 120}, {"A", "3", 80},  {"Z", "3", 120},
               {"", "A", 80},   {" ", "3", 120}, {"z", "", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line) + "/" + c.order);
    EXPECT_EQ(labour_rate(cx_, c.line, c.order), c.rate);
  }
}

}  // namespace
}  // namespace qel::service::testing
