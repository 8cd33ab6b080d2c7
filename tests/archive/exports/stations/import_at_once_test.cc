// Two workstations, each a process, list the same internal receipts of
// another installation and read them at the same moment: every PW goes in
// once, with its lines once and its stock raised once.
#include <gmock/gmock.h>

#include <map>

#include "../import_fixture.h"
#include "testkit/stations.h"

namespace qel::archive::testing {
namespace {

class ImportAtOnce : public ImportTest {};

TEST_F(ImportAtOnce, EachPwGoesInOnce) {
  for (double ne = 1; ne <= 30; ++ne)
    source_pw(ne, 1 + static_cast<int>(ne) % 5, {{{1, 1, 2}}, {{2, 2, 3}}});
  s().flush();
  s().close_all();
  const auto run = testkit::run_stations(
      QEL_IMPORT_WORKER, dir_.path(),
      {{dir_.path().string(), "1", folder()}, {dir_.path().string(), "2", folder()}});
  ASSERT_TRUE(run.ready && run.ended);
  EXPECT_THAT(run.statuses, ::testing::ElementsAre(0, 0));
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, false));
  std::map<double, int> entries;
  s().scan(*s().area("REJ"), [&] {
    if (text::alltrim(trade::txt(s(), "REJ", "rodzaj")) == "PW")
      ++entries[trade::num(s(), "REJ", "num_ewid")];
    return true;
  });
  EXPECT_EQ(entries.size(), 30u);
  for (const auto& [ne, n] : entries) EXPECT_EQ(n, 1) << ne;
  int lines = 0;
  s().scan(*s().area("OBR"), [&] {
    lines += text::alltrim(trade::txt(s(), "OBR", "rodzaj")) == "PW";
    return true;
  });
  EXPECT_EQ(lines, 60);
  EXPECT_EQ(mg(1, "stan"), 30);
  EXPECT_EQ(mg(2, "stan"), 60);
}

}  // namespace
}  // namespace qel::archive::testing
