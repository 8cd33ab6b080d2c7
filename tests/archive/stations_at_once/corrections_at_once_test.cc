// Two workstations, each a process, correct the one line of one invoice at
// the same moment: each registered correction has its own number and entry
// and moves the stock once; a second correction that would take back more
// than the first one left is refused under the posting's locks.
#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>

#include "archive/archive_fixture.h"
#include "testkit/stations.h"

namespace qel::archive::testing {
namespace {

class CorrectionsAtOnce : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    if (HasFatalFailure()) return;
    goods(1);
    card(1, {{"stan", Value(10.0, 3)}, {"stan_dp", Value(10.0, 3)}, {"cenaz", Value(4.0, 4)}});
    const uint32_t r = entry(1, "FV", 4, "00001/24", {{"kontrahent", Value(12)}});
    header("FAKT", r, {{"odbiorca", Value(12)}});
    line(r, 1, 5, 4, 10);
    s().go(s().reccount("OBR"), "OBR");
    s().replace("OBR", {{"vat", Value(23)}, {"subkonto", Value(1)}});
    s().flush();
    s().close_all();
  }
  // Runs both stations; the exit statuses.
  std::vector<int> run(const char* left1, const char* left2) {
    const auto run = testkit::run_stations(
        QEL_CORRECTION_WORKER, dir_.path(),
        {{dir_.path().string(), "1", left1}, {dir_.path().string(), "2", left2}});
    EXPECT_TRUE(run.ready && run.ended);
    reopen();
    return run.statuses;
  }
  void reopen() {
    ASSERT_TRUE(data::open_all(cx_));
    ASSERT_TRUE(data::open_mag(cx_, 1, false));
  }
  // The corrections registered: entry numbers and number texts.
  std::set<double> entries;
  std::set<std::string> numbers;
  void read_corrections() {
    s().scan(*s().area("REJ"), [&] {
      if (trade::num(s(), "REJ", "invoice_ne") == 1) {
        entries.insert(trade::num(s(), "REJ", "num_ewid"));
        numbers.insert(trade::txt(s(), "REJ", "dokument"));
      }
      return true;
    });
  }
};

TEST_F(CorrectionsAtOnce, TwoReturnsThatFitAreBothRegisteredWithTheirOwnNumbers) {
  const std::vector<int> st = run("3", "3");
  EXPECT_THAT(st, ::testing::ElementsAre(0, 0));
  read_corrections();
  EXPECT_EQ(entries.size(), 2u);
  EXPECT_EQ(numbers.size(), 2u);
  EXPECT_DOUBLE_EQ(mg(1, "stan"), 14);  // 10 + 2 + 2, each moved once
  size_t pairs = 0;
  for (const Value& v : column("OBR", "typ_rek")) pairs += v.text() == "1";
  EXPECT_EQ(pairs, 2u);
}

TEST_F(CorrectionsAtOnce, TheSecondIsCheckedAgainstTheFirst) {
  const std::vector<int> st = run("1", "1");
  // One takes back 4 of the 5; the other finds only 1 left and is refused.
  EXPECT_EQ(std::count(st.begin(), st.end(), 0), 1);
  EXPECT_EQ(std::count(st.begin(), st.end(), 3), 1);
  read_corrections();
  EXPECT_EQ(entries.size(), 1u);
  EXPECT_DOUBLE_EQ(mg(1, "stan"), 14);
}

}  // namespace
}  // namespace qel::archive::testing
