// The goods index key: the bytes of STR(ind, 8) whatever the number, so
// that a seek finds what the tag holds.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::trade {
namespace {

TEST(IndexKey, WritesTheBytesOfStrWidthEight) {
  struct Case {
    double ind;
    const char* expected;
  };
  const Case cases[] = {
      {0, "       0"},
      {-0.0, "       0"},
      {7, "       7"},
      {1234, "    1234"},
      {99999999, "99999999"},
      {100000000, "********"},
      {1e12, "********"},
      {-1, "      -1"},
      {-9999999, "-9999999"},
      {-10000000, "********"},
      {12.5, "      13"},
      {12.49, "      12"},
      {-12.5, "     -13"},
      {0.4, "       0"},
      {-0.4, "       0"},
      {99999999.4, "99999999"},
      {99999999.5, "********"},
      {std::numeric_limits<double>::infinity(), "********"},
      {std::nan(""), "********"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ind);
    EXPECT_EQ(index_key(c.ind), c.expected);
    EXPECT_EQ(index_key(c.ind), text::str(c.ind, 8));
  }
}

}  // namespace
}  // namespace qel::trade
