// A seek in a table without records finds nothing, in a hold or not, and
// a record another station appends meanwhile is found by the next seek.
#include <gtest/gtest.h>

#include <optional>

#include "towary_stations.h"

namespace qel::store {
namespace {

class EmptySeekTest : public testing::TowaryStations<0> {
 protected:
  // A miss in one hold (twice, as a screen may look twice), then kod 1
  // appended by another station and sought again, in a new hold or none.
  void miss_then_found(bool hold_after) {
    {
      ReadHold hold(*s);
      for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(s->seek(*s->cur(), Value(1)));
        EXPECT_TRUE(s->eof());
        EXPECT_FALSE(s->cur()->found);
      }
    }
    EXPECT_FALSE(s->seek(*s->cur(), Value(1)));
    ASSERT_EQ(other_station([](Session& o) {
                return o.append_blank() &&
                               o.replace({}, {{"kod", Value(1)}, {"nazwa", Value("nowy")}})
                           ? 0
                           : 1;
              }),
              0);
    std::optional<ReadHold> hold;
    if (hold_after) hold.emplace(*s);
    ASSERT_TRUE(s->seek(*s->cur(), Value(1)));
    EXPECT_TRUE(s->cur()->found);
    EXPECT_EQ(s->field({}, "kod")->number(), 1);
    EXPECT_EQ(s->reccount(), 1u);
  }
};

TEST_F(EmptySeekTest, AppendOfAnotherStationFoundByASeekInANewHold) {
  miss_then_found(true);
}

TEST_F(EmptySeekTest, AppendOfAnotherStationFoundByASeekOutsideAHold) {
  miss_then_found(false);
}

}  // namespace
}  // namespace qel::store
