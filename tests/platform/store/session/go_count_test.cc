// GO n and GO BOTTOM against another station's append: outside a hold of
// reads the new record is there at once; under a hold the append waits for
// the hold (its keys need the index lock the hold keeps) and is seen after.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "towary_stations.h"

namespace qel::store {
namespace {

constexpr int kRecords = 50;

class GoCountTest : public testing::TowaryStations<kRecords> {
 protected:
  // Another station appending record kRecords + 1, started and left running:
  // returns once it is about to append. Its exit code, 0 when the append
  // went through, comes from finish().
  pid_t start_append() {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      Context c2{std::make_shared<TestClock>()};
      c2.set_data_dir(dir.path());
      Session s2(c2);
      if (!s2.use("towary") || !s2.set_order(*s2.cur(), "kod")) _exit(90);
      const char c = 'r';
      if (write(ready[1], &c, 1) != 1) _exit(91);
      const bool ok =
          s2.append_blank() &&
          s2.replace({}, {{"kod", Value(kRecords + 1)}, {"nazwa", Value(name_of(kRecords + 1))}});
      _exit(ok ? 0 : 1);
    }
    close(ready[1]);
    char c = 0;
    const bool told = pid > 0 && read(ready[0], &c, 1) == 1;
    close(ready[0]);
    return told ? pid : -1;
  }
  static int finish(pid_t pid) {
    int st = 0;
    if (waitpid(pid, &st, 0) != pid || !WIFEXITED(st)) return -1;
    return WEXITSTATUS(st);
  }

  // The record GO BOTTOM stands on, in physical order (0) or by the tag (1).
  uint32_t bottom(int order) {
    if (!s->set_order(*s->cur(), order) || !s->go_bottom()) return 0;
    return s->recno();
  }
};

TEST_F(GoCountTest, OutsideAHoldAnotherStationsAppendIsSeenAtOnce) {
  ASSERT_TRUE(s->go(kRecords));
  EXPECT_FALSE(s->go(kRecords + 1));  // the count of kRecords read before
  ASSERT_EQ(other_station([](Session& o) {
              return o.append_blank() && o.replace({}, {{"kod", Value(kRecords + 1)},
                                                        {"nazwa", Value(name_of(kRecords + 1))}})
                         ? 0
                         : 1;
            }),
            0);
  // GO to a record past the count read last asks the file.
  ASSERT_TRUE(s->go(kRecords + 1));
  EXPECT_EQ(s->field({}, "nazwa")->text().substr(0, 3), name_of(kRecords + 1));
  EXPECT_FALSE(s->go(kRecords + 2));
  EXPECT_TRUE(s->go(3));
  EXPECT_EQ(bottom(0), kRecords + 1u);
  EXPECT_EQ(bottom(1), kRecords + 1u);
}

TEST_F(GoCountTest, UnderAHoldAnotherStationsAppendWaitsAndIsSeenAfterIt) {
  pid_t pid = -1;
  {
    ReadHold hold(*s);
    ASSERT_EQ(bottom(1), static_cast<uint32_t>(kRecords));  // the index read under the hold
    pid = start_append();
    ASSERT_GT(pid, 0);
    usleep(200 * 1000);  // time enough for an append that did not wait
    EXPECT_FALSE(s->go(kRecords + 1));
    EXPECT_TRUE(s->go(kRecords));
    EXPECT_EQ(bottom(0), static_cast<uint32_t>(kRecords));
    EXPECT_EQ(bottom(1), static_cast<uint32_t>(kRecords));
  }
  ASSERT_EQ(finish(pid), 0);
  ASSERT_TRUE(s->go(kRecords + 1));
  EXPECT_EQ(bottom(0), kRecords + 1u);
  EXPECT_EQ(bottom(1), kRecords + 1u);
  // The next hold reads the file afresh.
  ReadHold again(*s);
  EXPECT_TRUE(s->go(kRecords + 1));
  EXPECT_EQ(bottom(1), kRecords + 1u);
}

}  // namespace
}  // namespace qel::store
