// A seek in a table without records finds nothing, in a hold or not, and
// a record another station appends meanwhile is found by the next seek
// (in the next hold); one of ours, at once.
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

// Within one hold the count found 0 is not read again, but a record this
// station appends through another area of the same table is found at once.
TEST_F(EmptySeekTest, OurAppendThroughAnotherAreaFoundInTheSameHold) {
  WorkArea* a = s->cur();
  UseOptions again;
  again.alias = "DRUGI";
  again.again = true;
  again.area = -1;
  ASSERT_TRUE(s->use("towary", again));
  WorkArea* b = s->area("DRUGI");
  ASSERT_NE(b, nullptr);
  ReadHold hold(*s);
  EXPECT_FALSE(s->seek(*a, Value(1)));
  ASSERT_TRUE(s->append_blank("DRUGI"));
  ASSERT_TRUE(s->replace("DRUGI", {{"kod", Value(1)}, {"nazwa", Value("nasz")}}));
  ASSERT_TRUE(s->seek(*a, Value(1)));
  EXPECT_TRUE(a->found);
  EXPECT_EQ(s->field(a->alias, "nazwa")->text().substr(0, 4), "nasz");
  EXPECT_EQ(cx.errors().count(), 0) << cx.errors().last().message;
}

}  // namespace
}  // namespace qel::store
