// The numbering window open in this process while a second process takes
// the next receipt number: saving the window keeps that number.
#include <gmock/gmock.h>

#include "stock/options/opc_num_window.h"
#include "stock/stock_fixture.h"
#include "testkit/qelsh_run.h"

namespace qel::stock::testing {
namespace {

// Adds nothing to the stock fixture; it groups the numbering tests under a suite name of their
// own.
class NumberingTest : public StockTest {};

TEST_F(NumberingTest, ACounterRaisedByAnotherProcessSurvivesTheSave) {
  NumberingOptions o(cx_);
  ASSERT_TRUE(o.open());
  // Written out so that the second process starts from the same counters the window has just read.
  s().flush();
  const auto r =
      testkit::run_qelsh(QEL_QELSH, dir_.path(), "-k",
                         "DO open_all\nDO open_mag WITH 1\n? \"got:\", get_fnum(1, \"PZ\")\n"
                         "? \"got:\", get_fnum(1, \"PZ\")\n",
                         true);
  // get_fnum is called twice, so the receipt counter stands at 2 on disk while the window still
  // holds what it read at opening.
  EXPECT_THAT(r.out, ::testing::HasSubstr("got: 2")) << r.out << r.err;
  // Only the RW counter is edited; saving must write this one and leave the PZ counter alone.
  o.values["rw"] = "9";
  ASSERT_TRUE(o.save());
  uint32_t row = 0;
  // Stops at the first row of warehouse 1; a row of 0 means there is none.
  s().scan(*s().area("NPR"), [&] {
    if (trade::num(s(), "NPR", "magazyn") == 1) row = s().recno("NPR");
    return row == 0;
  });
  ASSERT_NE(row, 0u);
  s().go(row, "NPR");
  // The other process changed this record, so it is read again before comparing.
  s().refresh_record("NPR");
  EXPECT_EQ(trade::num(s(), "NPR", "num_pz"), 2);
  EXPECT_EQ(trade::num(s(), "NPR", "num_rw"), 9);
}

}  // namespace
}  // namespace qel::stock::testing

namespace qel::stock::testing {
namespace {

// The options caption is printed last, so finding it shows that the earlier calls by name
// returned.
TEST_F(NumberingTest, TheHelpersAreReachedByTheirNamesFromAShell) {
  goods(5, {{"nazwa", Value("Filtr")}});
  s().flush();
  const auto r = testkit::run_qelsh(
      QEL_QELSH, dir_.path(), "-k --answer yes",
      "PUBLIC has_status, has_user\nhas_status = \"AZM\"\nhas_user = \"EWA\"\nDO oper_mag\n"
      "zak_obj.cmd_m1.Click()\nzak_obj.bt_new_dok.Click()\nzak_obj.bt_pz.Click()\n"
      "DO pok_tow WITH 5\n? \"name:\", zak_obj.pole_nazwa_1.Value\n"
      "DO hist_cen WITH \"Z\", 5, \"zak_obj.pole_cenar\"\n? \"history:\", "
      "TYPE(\"hist_cen.Caption\")\n"
      "DO get_kone WITH \"O\", 0, \"\", 5\nDO opc_num\n? \"options:\", opc_num.Caption\n",
      true);
  EXPECT_THAT(r.out, ::testing::HasSubstr("name: Filtr")) << r.out << r.err;
  EXPECT_THAT(r.out, ::testing::HasSubstr("options: Numeracja dokumentów - magazyn nr 01"))
      << r.out << r.err;
}

}  // namespace
}  // namespace qel::stock::testing
