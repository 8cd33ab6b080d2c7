// Delivery batches: oldest first out, returns newest first up to what was issued.
#include "trade/posting/batches.h"

#include <gtest/gtest.h>

#include "trade_fixture.h"

namespace qel::trade {
namespace {

// The remainder is not a field: batches() derives it as weszlo - zeszlo, so {10, 3, 3} is a batch
// with 7 left at price 3.
struct Batch {
  double weszlo, zeszlo, cenaz;
  const char* kontr = "";
};

class Batches : public testing::TradeTest {
 protected:
  // List order is age order, the first entry being the oldest. A failed ASSERT here leaves only
  // this helper, not the test that called it.
  void batches(double ind, const std::vector<Batch>& list) {
    for (const Batch& b : list) {
      ASSERT_TRUE(s().append_blank("DSP"));
      ASSERT_TRUE(s().replace("DSP", {{"indeks", Value(ind, 0)},
                                      {"weszlo", Value(b.weszlo)},
                                      {"weszlo_l", Value(b.weszlo)},
                                      {"zeszlo", Value(b.zeszlo)},
                                      {"zeszlo_l", Value(b.zeszlo)},
                                      {"stan", Value(b.weszlo - b.zeszlo)},
                                      {"stan_l", Value(b.weszlo - b.zeszlo)},
                                      {"cenaz", Value(b.cenaz)},
                                      {"kontr_kat", Value(b.kontr)}}));
    }
  }
  // The remainders stan of the goods' batches, oldest first.
  std::vector<double> remainders(double ind) {
    std::vector<double> out;
    s().scan(*s().area("DSP"), [&] {
      if (num(s(), "DSP", "indeks") == ind) {
        out.push_back(num(s(), "DSP", "stan"));
        // The _l twin starts equal to stan and has to move with it; a change to just one of them
        // fails here.
        EXPECT_EQ(num(s(), "DSP", "stan_l"), out.back());
      }
      return true;
    });
    return out;
  }
};

TEST_F(Batches, ConsumeAndPutBack) {
  // The result is the average price of the pieces moved, to four decimals. A sale of 8 takes 5 at
  // 2 and 3 at 3: 19 / 8 = 2.375. A sale of 20 finds only 15: 40 / 15 = 2.6667. A return of 4 puts
  // back 3 at 3, then 1 at 2: 11 / 4 = 2.75.
  struct Case {
    const char* what;
    std::vector<Batch> before;
    const char* rdz;
    double il;
    double result;
    std::vector<double> after;
  } cases[] = {
      {"sale across two batches", {{5, 0, 2}, {10, 0, 3}}, "FV", 8, 2.375, {0, 7}},
      {"sale beyond the batches: average of what they covered",
       {{5, 0, 2}, {10, 0, 3}},
       "FV",
       20,
       2.6667,
       {0, 0}},
      {"return refills only what was issued, newest first",
       {{5, 5, 2}, {10, 3, 3}},
       "FV",
       -4,
       2.75,
       {1, 10}},
      {"return larger than every issue", {{5, 1, 2}, {10, 0, 3}}, "RW", -6, 2, {5, 10}},
      {"return of a receipt consumes", {{5, 0, 2}, {10, 0, 3}}, "PZ", -3, 2, {2, 10}},
      {"a receipt moves nothing", {{5, 0, 2}}, "PZ", 3, 0, {5}},
      {"three-letter kind moves nothing", {{5, 0, 2}}, "RW.", 3, 0, {5}},
      {"zero quantity moves nothing", {{5, 0, 2}}, "FV", 0, 0, {5}},
      {"a transfer out moves nothing", {{5, 0, 2}}, "MM", 2, 0, {5}},
  };
  double ind = 0;
  for (const Case& c : cases) {
    // A new indeks per case keeps the rows left by earlier cases out of this one.
    batches(++ind, c.before);
    EXPECT_DOUBLE_EQ(upd_dsp(cx_, c.rdz, ind, c.il, ""), c.result) << c.what;
    EXPECT_EQ(remainders(ind), c.after) << c.what;
  }
}

TEST_F(Batches, ContractModeTakesOnlyTheLinesContract) {
  cx_.vars->set("test_keb", Value(true));
  batches(1, {{5, 0, 1, "XYZ0001"}, {4, 0, 2, "ABC1234"}, {6, 0, 3, "ABC1234"}});
  // The older XYZ0001 batch is passed over: 4 at 2 and 2 at 3 give 14 / 6 = 2.3333. With test_keb
  // off, the next call takes from it despite the contract passed.
  EXPECT_DOUBLE_EQ(upd_dsp(cx_, "FV", 1, 6, "ABC1234"), 2.3333);
  EXPECT_EQ(remainders(1), (std::vector<double>{5, 0, 4}));
  cx_.vars->set("test_keb", Value(false));
  EXPECT_DOUBLE_EQ(upd_dsp(cx_, "FV", 1, 1, "ABC1234"), 1);
  EXPECT_EQ(remainders(1), (std::vector<double>{4, 0, 4}));
}

TEST_F(Batches, RemainderOfAContractPattern) {
  batches(1,
          {{5, 1, 1, "AB00001"}, {3, 0, 1, "ABXYZ12"}, {7, 0, 1, "XB00001"}, {2, 5, 1, "AB00002"}});
  struct Case {
    const char* pattern;
    double want;
  } cases[] = {{"AB?????", 7}, {"???????", 14}, {"XB00001", 7}, {"AB0000?", 4}, {"QQ?????", 0}};
  for (const Case& c : cases) EXPECT_EQ(test_ktk(cx_, 1, c.pattern), c.want) << c.pattern;
}

TEST_F(Batches, LookupInTabStan) {
  cx_.vars->declare_array("tab_stan", 3, 2);
  vars::Array* a = cx_.vars->array("tab_stan");
  a->set(1, 1, Value("A"));
  a->set(1, 2, Value(4));
  a->set(2, 1, Value("B"));
  a->set(2, 2, Value(9));
  cx_.vars->set("max_dsp", Value(2));
  EXPECT_EQ(fun_dsp(cx_, "B"), 9);
  EXPECT_EQ(fun_dsp(cx_, "C"), 0);
  // max_dsp bounds the search, not the array's size: row 2 still holds B but is no longer reached.
  cx_.vars->set("max_dsp", Value(1));
  EXPECT_EQ(fun_dsp(cx_, "B"), 0);
}

}  // namespace
}  // namespace qel::trade
