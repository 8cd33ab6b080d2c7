#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orders/order_tables.h"
#include "orders/orders_fixture.h"
#include "orders/proposal.h"
#include "platform/store/bound_fields.h"
#include "platform/text/format.h"

namespace qel::orders::testing {
namespace {

class AppendRowTest : public OrdersTest {
 protected:
  // A cursor of the proposal's structure with its tag, as the proposal makes it.
  store::WorkArea* cursor(const std::string& alias) {
    s().select(0);
    EXPECT_TRUE(s().create_cursor(alias, proposal_structure()));
    store::WorkArea* wa = s().area(alias);
    EXPECT_TRUE(wa && s().index_on(*wa, "zm1", "STR(indeks,8)"));
    return wa;
  }
  std::vector<std::string> records(const std::string& alias) {
    std::vector<std::string> out;
    for (uint32_t r = 1; r <= s().reccount(alias); ++r) {
      s().go(r, alias);
      out.emplace_back(s().area(alias)->table->raw());
    }
    return out;
  }
};

// The rows in one change are the bytes APPEND BLANK and REPLACE give, and
// the tag finds each by its key (entered once, of the values, not blank).
TEST_F(AppendRowTest, RowsInOneChangeAreTheBytesOfTheTwoCommandsAndKeyed) {
  cursor("TWO");
  cursor("ONE");
  const store::BoundFields two(s(), "TWO", {"indeks", "nazwa", "ilosc", "sg_od"});
  const store::BoundFields one(s(), "ONE", {"indeks", "nazwa", "ilosc", "sg_od"});
  const double indexes[] = {30, 10, 20, 0};
  for (double ind : indexes) {
    const std::vector<std::pair<size_t, Value>> row = {
        {0, Value(ind, 0)},
        {1, Value("Towar " + trade::int_text(ind))},
        {2, Value(ind / 4, 3)},
        {3, Value(DateTime(day(2024, 3, 5), 3600000))}};
    ASSERT_TRUE(s().append_blank("TWO"));
    ASSERT_TRUE(two.replace(row));
    ASSERT_TRUE(one.append(row));
    EXPECT_EQ(s().recno("ONE"), s().reccount("ONE"));  // the new record is current
    EXPECT_EQ(one.num(0), ind);
  }
  EXPECT_EQ(records("ONE"), records("TWO"));
  store::WorkArea* wa = s().area("ONE");
  ASSERT_TRUE(s().set_order(*wa, "zm1"));
  std::vector<double> in_order;
  for (s().go_top("ONE"); !s().eof("ONE"); s().skip(1, "ONE")) in_order.push_back(one.num(0));
  EXPECT_EQ(in_order, (std::vector<double>{0, 10, 20, 30}));  // no blank key left behind
  for (double ind : indexes) {
    ASSERT_TRUE(s().seek(*wa, Value(text::str(ind, 8)))) << ind;
    EXPECT_EQ(one.num(0), ind);
  }
}

// A field the table lacks is told as REPLACE tells it, and the blank record
// stays, as the two commands leave it.
TEST_F(AppendRowTest, FieldTheTableLacksIsToldAndLeavesTheBlankRecord) {
  cursor("ONE");
  const store::BoundFields one(s(), "ONE", {"indeks", "brak_pola"});
  const int errors = cx_.errors().count();
  EXPECT_FALSE(one.append({{0, Value(5, 0)}, {1, Value("x")}}));
  EXPECT_GT(cx_.errors().count(), errors);
  EXPECT_EQ(s().reccount("ONE"), 1u);
  EXPECT_EQ(one.num(0), 0);
}

}  // namespace
}  // namespace qel::orders::testing
