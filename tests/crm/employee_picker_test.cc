/*
 * Opens the employee picker over a table of three employees and checks that the global variable
 * glob_dysp follows the highlighted row. One window is dismissed with Escape; a second is driven
 * with the arrow keys and closed with Return.
 */
#include "crm/pickers/employee_picker_window.h"

#include <QTest>

#include "crm_fixture.h"
#include "platform/ui/grid_view.h"

namespace qel::crm {
namespace {

class EmployeePickerTest : public testing::CrmTest {
 protected:
  void SetUp() override {
    CrmTest::SetUp();
    make_table("PRAC", {{"KOD", 'N', 6}, {"NAZWA", 'C', 40}}, {{"prac1", "STR(kod,6)"}});
    for (int k : {3, 8, 12})
      row("PRAC", {{"kod", Value(k)}, {"nazwa", Value("P" + std::to_string(k))}});
    s().go_top("PRAC");
  }
};

TEST_F(EmployeePickerTest, HighlightedRowInGlobDyspEnterTakesAndCloses) {
  // Zero matches none of the codes 3, 8 and 12, so the 3 read after Escape must come from the
  // window.
  cx_.vars->set("glob_dysp", Value(0));
  {
    EmployeePickerWindow w(cx_);
    w.open_modal();
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_EQ(cx_.vars->get("glob_dysp").number(), 3) << "the row highlighted at once";
  }
  EmployeePickerWindow w(cx_);
  w.open_modal();
  w.grid()->setFocus();
  QTest::keyClick(w.grid(), Qt::Key_Down);
  EXPECT_EQ(cx_.vars->get("glob_dysp").number(), 8) << "every row change";
  QTest::keyClick(w.grid(), Qt::Key_Down);
  QTest::keyClick(w.grid(), Qt::Key_Return);
  EXPECT_EQ(cx_.vars->get("glob_dysp").number(), 12);
  EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace qel::crm
