// Two workstations, each a process, move the same waiting rejected part at
// the same moment: the order gets one reservation line, the register row is
// marked moved once, and the later station is refused.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/open/built_folder.h"
#include "data/open/open_tables.h"
#include "data/open/siblings.h"
#include "platform/text/codepage.h"
#include "service/tables/car_service_tables.h"
#include "testkit/stations.h"
#include "testkit/temp_dir.h"
#include "trade/station_context.h"
#include "trade/trade_env.h"

namespace qel::service {
namespace {

// Seeds one waiting register row, then lets two worker processes compete for it in three rounds.
// Each round after the first puts the row back to waiting, runs both workers on the same folder,
// and reopens the tables to count what they left. Every station context here lives in its own
// scope and closes its tables at the end, so the test holds no table open while the workers run.
TEST(SpadyStations, TwoStationsMovingOneRowMakeOneLine) {
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  {
    trade::testing::StationContext st(dir.path(), *DateTime::from_parts(2026, 12, 28, 7, 0, 0));
    Context& cx = st.cx;
    ASSERT_TRUE(data::open_all(cx));
    ASSERT_TRUE(make_car_service_database(cx, dir.path() / "vud"));
    ASSERT_TRUE(data::open_vud(cx, "vud"));
    store::Session& s = *cx.session;
    ASSERT_TRUE(s.append_blank("SPD"));
    // Vehicle 42 is the one the worker asks for, and this must stay its only waiting row, since
    // the worker gives up with status 3 when its list does not hold exactly one.
    ASSERT_TRUE(s.replace("SPD", {{"pozycja", Value(42)},
                                  {"zlecenie", Value(900)},
                                  {"indeks", Value(7)},
                                  {"magazyn", Value(1)},
                                  {"ilosc", Value(2.0, 3)},
                                  {"rezerwacja", Value(2.0, 3)},
                                  {"status", Value("AKT")}}));
    s.close_all();
  }
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    if (round > 0) {  // the row waits again, the order's line goes
      trade::testing::StationContext st(dir.path(), *DateTime::from_parts(2026, 12, 28, 7, 0, 0));
      Context& cx = st.cx;
      ASSERT_TRUE(data::open_all(cx));
      ASSERT_TRUE(data::open_vud(cx, "vud"));
      store::Session& s = *cx.session;
      ASSERT_TRUE(s.go(1, "SPD"));
      ASSERT_TRUE(s.replace("SPD", {{"status", Value("AKT")}, {"rezerwacja", Value(2.0, 3)}}));
      // The reservation lines of the previous round are deleted because the count below starts
      // from zero each time and expects exactly one line.
      for (s.go_top("REZ"); !s.eof("REZ"); s.skip(1, "REZ")) s.delete_record("REZ");
      s.close_all();
    }
    const testkit::StationsRun r = testkit::run_stations(
        QEL_SPADY_WORKER, dir.path(), {{dir.path().string(), "1"}, {dir.path().string(), "2"}});
    ASSERT_TRUE(r.ready && r.ended);
    std::vector<int> st = r.statuses;
    // Either station may win, so the statuses are sorted before comparing: one 0 for the move and
    // one 4 for the refusal, in whichever order they came.
    std::sort(st.begin(), st.end());
    EXPECT_EQ(st, (std::vector<int>{0, 4}));

    trade::testing::StationContext check(dir.path(), *DateTime::from_parts(2026, 12, 28, 9, 0, 0));
    Context& cx = check.cx;
    ASSERT_TRUE(data::open_all(cx));
    ASSERT_TRUE(data::open_vud(cx, "vud"));
    store::Session& s = *cx.session;
    int lines = 0;
    double reserved = 0;
    for (s.go_top("REZ"); !s.eof("REZ"); s.skip(1, "REZ")) {
      ++lines;
      reserved += trade::num(s, "REZ", "rezerwacja");
    }
    EXPECT_EQ(lines, 1);
    // The register row held a reservation of 2. A second successful move would show here as two
    // lines with 4 in total.
    EXPECT_EQ(reserved, 2);
    ASSERT_TRUE(s.go(1, "SPD"));
    EXPECT_EQ(text::alltrim(trade::txt(s, "SPD", "status")), "OLD");
    EXPECT_EQ(trade::num(s, "SPD", "rezerwacja"), 0);
    s.close_all();
  }
}

}  // namespace
}  // namespace qel::service
