// A move over a run of hidden records steps through the tag many times, and
// its steps share one session of the index file: that session ends with the
// move. Right after each move another station changes a key without waiting
// for us, and the same move then reads the change.
#include <gtest/gtest.h>

#include <functional>

#include "platform/store/cdx/page_file.h"
#include "towary_stations.h"

namespace qel::store {
namespace {

class MoveStepsTest : public testing::TowaryStations<300> {
 protected:
  // Another station gives the record of code `from` the code `to`; it gives
  // up on the index lock soon (93) instead of waiting for us.
  int other_station_recodes(int from, int to) {
    return other_station([&](Session& o) {
      cdx::PageFile::set_lock_wait_ms(150);
      if (!o.seek(*o.cur(), Value(from))) return 92;
      return o.replace({}, {{"kod", Value(to)}}) ? 0 : 93;
    });
  }
};

TEST_F(MoveStepsTest, AMoveOverHiddenRecordsLetsTheIndexGoWhenItEnds) {
  for (uint32_t k = 10; k <= 250; ++k) {
    ASSERT_TRUE(s->go(k));
    ASSERT_TRUE(s->delete_record());
  }
  WorkArea& t = *s->cur();
  struct Case {
    const char* what;
    std::function<void()> move;
    uint32_t lands;  // record k has code k until recoded
    uint32_t then;   // where the same move lands once `lands` is recoded
  };
  const Case cases[] = {
      {"SKIP over the run",
       [&] {
         ASSERT_TRUE(s->go(9));
         ASSERT_TRUE(s->skip(1));
       },
       251, 252},
      {"SKIP 3 over it",
       [&] {
         ASSERT_TRUE(s->go(8));
         ASSERT_TRUE(s->skip(3));
       },
       253, 254},
      {"SKIP -1 back over it",
       [&] {
         ASSERT_TRUE(s->go(252));
         ASSERT_TRUE(s->skip(-1));
       },
       9, 8},
      {"SEEK with NEAR over it",
       [&] {
         s->near = true;
         EXPECT_FALSE(s->seek(t, Value(10)));
         s->near = false;
       },
       252, 254},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.move();
    ASSERT_EQ(s->recno(), c.lands);
    ASSERT_FALSE(s->eof());
    ASSERT_EQ(other_station_recodes(static_cast<int>(c.lands), 5000 + static_cast<int>(c.lands)),
              0);
    c.move();
    EXPECT_EQ(s->recno(), c.then);
  }
}

}  // namespace
}  // namespace qel::store
