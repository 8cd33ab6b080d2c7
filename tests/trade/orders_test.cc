// Realising open order lines, oldest first, contract lines first.
#include "trade/posting/order_realisation.h"

#include <gtest/gtest.h>

#include "trade_fixture.h"

namespace qel::trade {
namespace {

// One open order line to be put in ZMP_O. An empty kontr is a line of no contract; a status of "R"
// marks a line already realised, passed over even when quantity is still open.
struct OrderLine {
  int day;  // of January 2024
  double ilosc, realizacja;
  const char* kontr = "";
  const char* status = "";
};

class Orders : public testing::TradeTest {
 protected:
  // Record order follows the list, not the dates. Customer 7 and goods 1 are the same pair the
  // test hands to zdejm_zam, so each line is a candidate for it.
  void lines(const std::vector<OrderLine>& list) {
    for (const OrderLine& l : list) {
      ASSERT_TRUE(s().append_blank("ZMP_O"));
      ASSERT_TRUE(s().replace("ZMP_O", {{"kontrahent", Value(7)},
                                        {"indeks", Value(1)},
                                        {"data", Value(*Date::from_ymd(2024, 1, l.day))},
                                        {"ilosc", Value(l.ilosc)},
                                        {"realizacja", Value(l.realizacja)},
                                        {"kontr_kat", Value(l.kontr)},
                                        {"status", Value(l.status)}}));
    }
  }
  // Goes by record number, so the result also holds the deleted lines of earlier cases, at its
  // front.
  std::vector<double> realised() {
    std::vector<double> out;
    for (uint32_t r = 1; r <= s().reccount("ZMP_O"); ++r) {
      s().go(r, "ZMP_O");
      out.push_back(num(s(), "ZMP_O", "realizacja"));
    }
    return out;
  }
};

TEST_F(Orders, RealisesOldestFirst) {
  struct Case {
    const char* what;
    bool contracts;
    std::vector<OrderLine> before;
    double ma;
    const char* ktk;
    // The part of ma that found no open quantity: lines open for 3 and 4 take 7 of 10 and leave 3.
    double left;
    // In the order of before. With 6 to spread, day 10 takes its open 3 and day 12 the other 3,
    // giving {3, 5}.
    std::vector<double> after;
  } cases[] = {
      {"spread over two", false, {{12, 4, 0}, {10, 5, 2}}, 6, "", 0, {3, 5}},
      {"more than open", false, {{12, 4, 0}, {10, 5, 2}}, 10, "", 3, {4, 5}},
      {"realised line skipped", false, {{10, 5, 0, "", "R"}, {12, 4, 0}}, 3, "", 0, {0, 3}},
      {"contract line first, other contracts never",
       true,
       {{10, 5, 0}, {12, 4, 0, "ABC0001"}, {9, 9, 0, "XYZ0001"}},
       6,
       "ABC0001",
       0,
       {2, 4, 0}},
      {"negative lowers the first open line", false, {{10, 5, 2}, {12, 4, 0}}, -1, "", 0, {1, 0}},
      {"zero touches only the date", false, {{10, 5, 2}, {12, 4, 0}}, 0, "", 0, {2, 0}},
  };
  for (const Case& c : cases) {
    s().go_top("ZMP_O");
    while (!s().eof("ZMP_O")) {
      s().delete_record("ZMP_O");
      s().skip(1, "ZMP_O");
    }
    // Deleted records keep their numbers: after a first case of two lines the next begins at
    // record 3, and two values are dropped from the front below.
    const uint32_t first = s().reccount("ZMP_O") + 1;
    cx_.vars->set("test_keb", Value(c.contracts));
    lines(c.before);
    EXPECT_EQ(zdejm_zam(cx_, "O", 7, 1, c.ma, c.ktk), c.left) << c.what;
    std::vector<double> got = realised();
    got.erase(got.begin(), got.begin() + (first - 1));
    EXPECT_EQ(got, c.after) << c.what;
  }
}

}  // namespace
}  // namespace qel::trade
