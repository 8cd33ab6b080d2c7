// Four stock-operations windows, each a process, take workstations 1 to 4
// in one and the same second on a fresh data folder: every workstation gets
// work files of its own holding only its own lines, and STANOWIS one row
// per workstation. Repeated, since workstations share files only when they
// meet between the look at the folder and the creation of the files.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "trade/stations_at_once.h"

namespace qel::stock {
namespace {

TEST(WorkstationsAtOnce, FourWorkstationsGetFilesAndRowsOfTheirOwn) {
  int failed = 0;
  const std::string seen = trade::testing::failed_trials(
      10, [] { return trade::testing::stations_at_once(QEL_WORKSTATION_WORKER, "Z", "MA"); },
      failed);
  EXPECT_EQ(failed, 0) << seen;
}

}  // namespace
}  // namespace qel::stock

namespace qel::stock {
namespace {

// Two windows, each a process, take workstation 1 at once, their clocks a
// second apart: one holds it, the other is refused, and the row names the
// files holding the lines of the one that holds it.
std::string one_workstation_twice() {
  testkit::TempDir dir;
  data::testing::copy_built_folder(dir.path());
  const std::vector<std::vector<std::string>> args = {{dir.path().string(), "1", "1", "2"},
                                                      {dir.path().string(), "2", "1", "2"}};
  const testkit::StationsRun r = testkit::run_stations(QEL_WORKSTATION_WORKER, dir.path(), args);
  if (!r.ready || !r.ended) return "the windows did not run to their end";
  std::ostringstream wrong;
  const int held = (r.statuses[0] == 0) + (r.statuses[1] == 0);
  if (held != 1) wrong << held << " windows hold workstation 1; ";
  trade::testing::StationContext st(dir.path(), *DateTime::from_parts(2024, 3, 5, 9, 0, 0));
  if (!data::open_all(st.cx)) return "tables did not open";
  store::Session& s = *st.cx.session;
  if (!trade::seek_in(s, "STN", 1, Value("Z 1 1"))) return wrong.str() + "no row; ";
  const std::string plik = text::alltrim(trade::txt(s, "STN", "plik"));
  store::UseOptions uo;
  uo.alias = "LINES";
  uo.area = -1;
  if (!s.use(data::data_file(st.cx, "MAG_01\\DOKS\\MA" + plik + ".DBF"), uo))
    return wrong.str() + "no line file; ";
  const uint32_t lines = s.reccount("LINES");
  if (held == 1 && lines != 5) wrong << "the row's files hold " << lines << " lines; ";
  return wrong.str();
}

TEST(WorkstationsAtOnce, OneWorkstationTakenTwiceIsHeldOnce) {
  int failed = 0;
  const std::string seen = trade::testing::failed_trials(10, one_workstation_twice, failed);
  EXPECT_EQ(failed, 0) << seen;
}

}  // namespace
}  // namespace qel::stock
