// Two workstations, each a process, close the same month of one warehouse at
// the same moment: one closes it (one ZC document, one step of the ZC
// counter, each card's history shifted once), the other is refused.
#include <gmock/gmock.h>

#include <algorithm>

#include "archive/archive_fixture.h"
#include "data/files.h"
#include "platform/vars/var_store.h"
#include "testkit/stations.h"
#include "trade/posting/numbering.h"

namespace qel::archive::testing {
namespace {

class ClosingAtOnce : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    if (HasFatalFailure()) return;
    cx_.vars->set("mmm_miesiac", Value(2));
    cx_.vars->set("mmm_rok", Value(2024));
    cx_.vars->save(data::data_file(cx_, "MAG_01\\MIESIAC.MEM"),
                   vars::Selection::list({"mmm_miesiac", "mmm_rok"}));
    for (double i = 1; i <= 200; ++i)
      card(i, {{"stan", Value(i <= 20 ? 0.0 : 1.0, 3)},
               {"stan_wz", Value(i <= 20 ? 1.25 : 3.0, 4)},
               {"spm", Value(2.0, 3)},
               {"roz_i_1", Value(5.0, 3)}});
    s().flush();
    s().close_all();
  }
};

TEST_F(ClosingAtOnce, OneStationClosesTheMonthAndTheOtherIsRefused) {
  const auto run = testkit::run_stations(
      QEL_CLOSING_WORKER, dir_.path(), {{dir_.path().string(), "1"}, {dir_.path().string(), "2"}});
  ASSERT_TRUE(run.ready && run.ended);
  EXPECT_EQ(std::count(run.statuses.begin(), run.statuses.end(), 0), 1);
  EXPECT_EQ(std::count(run.statuses.begin(), run.statuses.end(), 3), 1);
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, false));
  int zc = 0;
  double ne = 0;
  s().scan(*s().area("REJ"), [&] {
    if (trade::txt(s(), "REJ", "rodzaj") == "ZC") {
      ++zc;
      ne = trade::num(s(), "REJ", "num_ewid");
      EXPECT_EQ(trade::num(s(), "REJ", "wart_z"), 25);
    }
    return true;
  });
  EXPECT_EQ(zc, 1);
  int lines = 0;
  s().scan(*s().area("OBR"), [&] {
    lines += trade::txt(s(), "OBR", "rodzaj") == "ZC" && trade::num(s(), "OBR", "num_ewid") == ne;
    return true;
  });
  EXPECT_EQ(lines, 20);
  // Shifted once: the old first month is now the second, the first holds the closed month.
  EXPECT_EQ(mg(150, "roz_i_2"), 5);
  EXPECT_EQ(mg(150, "roz_i_1"), 2);
  EXPECT_EQ(mg(150, "spm"), 0);
  EXPECT_EQ(cx_.vars->get("mmm_miesiac").number(), 3);
  // One number taken: the next ZC is the second.
  EXPECT_EQ(trade::get_fnum(cx_, 1, "ZC"), 2);
}

}  // namespace
}  // namespace qel::archive::testing
