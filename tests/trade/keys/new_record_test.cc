// New records under a key: found or appended once, a fresh key looked for
// under the lock, new goods cards under the first free index, and two
// workstations (processes) making goods at once never share an index.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/text/format.h"
#include "testkit/stations.h"
#include "trade/posting/new_record.h"
#include "trade/trade_fixture.h"

namespace qel::trade {
namespace {

class NewRecord : public testing::TradeTest {
 protected:
  uint32_t count(const char* alias) { return s().reccount(alias); }
};

TEST_F(NewRecord, FindOrAppendMakesAMissingRowOnceAndKeepsTheOrder) {
  store::WorkArea* npr = s().area(s().area_of("NPR"));
  ASSERT_NE(npr, nullptr);
  ASSERT_TRUE(s().set_order(*npr, 0));
  const uint32_t before = count("NPR");
  struct Case {
    int mg;
    Keyed expected;
    uint32_t rows_after;
  } cases[] = {{7, Keyed::Appended, before + 1}, {7, Keyed::Found, before + 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(find_or_append(s(), "NPR", 1, Value(text::str(c.mg, 2)), {{"magazyn", Value(c.mg)}}),
              c.expected)
        << c.mg;
    EXPECT_EQ(count("NPR"), c.rows_after);
    EXPECT_EQ(num(s(), "NPR", "magazyn"), c.mg) << "the row is current";
    EXPECT_EQ(s().order_number(*npr), 0) << "the alias keeps its order";
  }
  EXPECT_EQ(find_or_append(s(), "NIE_MA", 1, Value("x"), {}), Keyed::Failed);
}

TEST_F(NewRecord, AppendFreshWritesTheKeyItWasGivenUnderTheLock) {
  const uint32_t before = count("ODB");
  auto fields = [](double kod) { return Fields{{"kod", Value(kod, 0)}}; };
  EXPECT_EQ(append_fresh(
                s(), "ODB", [] { return 0.0; }, fields),
            0)
      << "no free key";
  EXPECT_EQ(count("ODB"), before);
  EXPECT_EQ(append_fresh(
                s(), "ODB", [] { return 41.0; }, fields),
            41);
  EXPECT_EQ(count("ODB"), before + 1);
  EXPECT_EQ(num(s(), "ODB", "kod"), 41);
}

TEST_F(NewRecord, NewGoodsCardsTakeTheFirstFreeIndexes) {
  for (int i = 1; i <= 3; ++i) goods(i);
  goods(5);
  cx_.vars->set("ind_fir", Value(1));
  for (double expected : {4, 6}) {
    EXPECT_EQ(new_goods_card(cx_, {{"nazwa", Value("Nowy")}}), expected);
    EXPECT_EQ(num(s(), "CN", "indeks"), expected) << "the new card is current";
    EXPECT_EQ(text::alltrim(txt(s(), "CN", "nazwa")), "Nowy");
  }
}

TEST_F(NewRecord, AGoodsCardAtAnIndexIsMadeOnlyWhenMissing) {
  goods(9, {{"nazwa", Value("Stary")}});
  const uint32_t before = count("CN");
  EXPECT_EQ(goods_card_at(cx_, 9, {{"nazwa", Value("Nowy")}}), Keyed::Found);
  EXPECT_EQ(text::alltrim(txt(s(), "CN", "nazwa")), "Stary");
  EXPECT_EQ(goods_card_at(cx_, 10, {{"nazwa", Value("Nowy")}}), Keyed::Appended);
  EXPECT_EQ(num(s(), "CN", "indeks"), 10);
  EXPECT_EQ(count("CN"), before + 1);
  EXPECT_EQ(goods_card_at(cx_, 0, {}), Keyed::Failed);
}

// Two workstations, each a process, make new goods at the same moment, as
// two readers of purchase files do; repeated, since a shared index shows
// only when the two meet between the lookup and the append.
class TwoStationsGoods : public testing::TradeTest {
 protected:
  static constexpr int kCards = 150;  // per station
  static constexpr int kTrials = 5;
};

TEST_F(TwoStationsGoods, NoIndexIsHeldByTwoCards) {
  const size_t before = s().reccount("CN");
  s().close_all();
  for (int trial = 1; trial <= kTrials; ++trial) {
    std::vector<std::vector<std::string>> args;
    for (int k = 1; k <= 2; ++k)
      args.push_back({dir_.path().string(), std::to_string(k), std::to_string(kCards)});
    const testkit::StationsRun r = testkit::run_stations(QEL_GOODS_WORKER, dir_.path(), args);
    ASSERT_TRUE(r.ready && r.ended) << "trial " << trial;
    for (size_t i = 0; i < r.statuses.size(); ++i)
      EXPECT_EQ(r.statuses[i], 0) << "trial " << trial << " station " << i + 1;
    ASSERT_TRUE(data::open_all(cx_));
    std::map<double, int> held;
    s().scan(*s().area(s().area_of("CN")), [&] {
      ++held[num(s(), "CN", "indeks")];
      return true;
    });
    int twice = 0;
    for (const auto& [ind, n] : held) twice += n > 1;
    EXPECT_EQ(twice, 0) << "trial " << trial << ": indexes held by two cards";
    EXPECT_EQ(held.size(), before + static_cast<size_t>(2 * kCards * trial)) << "trial " << trial;
    s().close_all();
  }
}

}  // namespace
}  // namespace qel::trade
