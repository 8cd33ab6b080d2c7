// The price and stock columns under a held screenful skip the currency-price
// and branch-stock seeks whose key falls between two keys of the table: the
// texts must be those of a seek on every row, in any order of rows, with
// keys that are prefixes of others or not in ASCII, and a row added or
// deleted here inside the hold, or by another station between holds, must
// show at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "data/open/open_tables.h"
#include "platform/store/session.h"
#include "trade/documents/prices.h"
#include "trade/documents/stock_lookups.h"
#include "trade/station_context.h"

namespace qel::catalogue {
namespace {

class GoodsLookupGaps : public testing::CatalogueTest {
 protected:
  void SetUp() override {
    goods_and_cards();
    // Currency prices for 30 and 70, the other branches' stock for AB and ŻUK.
    currency(30);
    currency(70);
    branch("AB");
    branch("ŻUK");
  }

  void goods_and_cards() {
    CatalogueTest::SetUp();
    set("glob_cen", Value("D"));
    set("std_param", Value(std::string(25, '0') + "02" + std::string(26, '0')));
    add("TAB_KUR",
        {{"waluta", Value("EUR")}, {"data", Value(cx_.clock().today())}, {"kurs_sr", Value(4)}});
    const std::vector<std::string> codes = {"A", "AB", "ABC", "B",    "BA",
                                            "C", "CZ", "ŻUK", "ŻUKI", "Z"};
    for (size_t i = 0; i < codes.size(); ++i) {
      const double ind = static_cast<double>(i + 1) * 10;
      goods(ind, {{"kod_prod", Value(codes[i])}, {"vat", Value(23)}});
      card(ind, {{"stan", Value(static_cast<double>(i))},
                 {"stan_dp", Value(static_cast<double>(i))},
                 {"cenas", Value(10 + static_cast<double>(i))}});
    }
  }

  void add(const char* alias, const trade::Fields& f) {
    ASSERT_TRUE(s().append_blank(alias));
    ASSERT_TRUE(s().replace(alias, f));
  }
  void currency(double ind) {
    add("DEW", {{"indeks", Value(ind, 0)}, {"cenar", Value(100)}, {"waluta", Value("EUR")}});
  }
  void branch(const char* kod) { add("ODZ", {{"kod_prod", Value(kod)}, {"odz_0_ks", Value(2)}}); }
  // Another station adds a currency price for `ind` and a branch's stock for `kod`.
  void other_station_adds(double ind, const char* kod) {
    trade::testing::StationContext other(cx_.data_dir(), cx_.clock().now());
    ASSERT_TRUE(data::open_all(other.cx));
    store::Session& o = *other.cx.session;
    ASSERT_TRUE(o.append_blank("DEW"));
    ASSERT_TRUE(o.replace(
        "DEW", {{"indeks", Value(ind, 0)}, {"cenar", Value(50)}, {"waluta", Value("EUR")}}));
    ASSERT_TRUE(o.append_blank("ODZ"));
    ASSERT_TRUE(o.replace("ODZ", {{"kod_prod", Value(kod)}, {"odz_1_ks", Value(1)}}));
  }

  std::string cells(double ind) {
    return trade::test_cena(cx_, ind, "D") + "|" + trade::test_stan(cx_, ind, "K");
  }
  // Every goods in the order given, the texts of one row after another.
  std::vector<std::string> page(const std::vector<double>& order) {
    std::vector<std::string> out;
    for (double ind : order) out.push_back(cells(ind));
    return out;
  }
  // The same rows read outside any hold: a seek on every row.
  std::vector<std::string> sought(const std::vector<double>& order) { return page(order); }
};

TEST_F(GoodsLookupGaps, HeldRowsShowWhatASeekShows) {
  const std::vector<std::vector<double>> orders = {
      {10, 20, 30, 40, 50, 60, 70, 80, 90, 100},
      {100, 90, 80, 70, 60, 50, 40, 30, 20, 10},
      {50, 10, 90, 20, 60, 60, 30, 100, 40, 80, 70, 10},
      {15, 10, 25, 35, 30, 75, 200, 5, 70},  // goods with no record among them
  };
  ASSERT_EQ(cells(30), "    400.00|          2.00") << "the currency price at the rate";
  ASSERT_EQ(cells(20), "     11.00|          1.00*") << "another branch's stock";
  for (size_t n = 0; n < orders.size(); ++n) {
    const std::vector<std::string> expected = sought(orders[n]);
    store::ReadHold painting(s());
    EXPECT_EQ(page(orders[n]), expected) << "order " << n;
    EXPECT_EQ(page(orders[n]), expected) << "order " << n << " read again in the hold";
  }
}

// The currency row's key is put together for whole indexes of every sign
// and width the key holds, as STR(indeks, 8) gives it.
TEST_F(GoodsLookupGaps, CurrencyRowsOfEveryWholeIndex) {
  const double inds[] = {-9999999, -12, 0, 1, 10, 99999, 1000000, 9999999};
  for (double ind : inds) currency(ind);
  store::ReadHold painting(s());
  for (double ind : inds)
    EXPECT_EQ(trade::test_cena(cx_, ind, "D"), "    400.00") << text::str(ind, 8);
  EXPECT_EQ(trade::test_cena(cx_, -0.0, "D"), "    400.00") << "-0 is the key of 0";
  for (double ind : {-11.0, 2.0, 9.0, 11.0, 999999.0, 1000001.0})
    EXPECT_EQ(trade::test_cena(cx_, ind, "D"), "      0.00") << text::str(ind, 8);
}

TEST_F(GoodsLookupGaps, ChangesInsideAndBetweenHoldsShowAtOnce) {
  const std::vector<double> all = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  {
    store::ReadHold painting(s());
    page(all);  // the gaps around every key found
    EXPECT_EQ(cells(50), "     14.00|          4.00");
    // Added here inside the hold, in the gaps the page found.
    currency(50);
    branch("BA");
    EXPECT_EQ(cells(50), "    400.00|          4.00*");
    EXPECT_EQ(cells(40), "     13.00|          3.00") << "a key beside the new one";
    // Deleted here: the record hidden, the gap around it not assumed.
    s().deleted_hidden = true;
    ASSERT_TRUE(trade::seek_index(s(), "DEW", 30));
    ASSERT_TRUE(s().delete_record("DEW"));
    EXPECT_EQ(cells(30), "     12.00|          2.00");
    EXPECT_EQ(cells(30), "     12.00|          2.00");
    EXPECT_EQ(cells(70), "    400.00|          6.00");
  }
  // Another station's rows, added between two holds.
  other_station_adds(90, "ŻUKI");
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<std::string> expected = sought(all);
  EXPECT_EQ(expected[8], "    200.00|          8.00*");
  store::ReadHold painting(s());
  EXPECT_EQ(page(all), expected);
}

// No currency price and no branch stock at all, as many folders have: every
// row misses, a row added here inside the hold shows at once, and one
// another station adds between holds shows at the next.
class EmptyLookupTables : public GoodsLookupGaps {
 protected:
  void SetUp() override { goods_and_cards(); }
};

TEST_F(EmptyLookupTables, RowsAddedHereInsideTheHoldShowAtOnce) {
  store::ReadHold painting(s());
  const std::vector<std::string> none = {"     10.00|          0.00", "     11.00|          1.00",
                                         "     12.00|          2.00"};
  EXPECT_EQ(page({10, 20, 30}), none);
  EXPECT_EQ(page({30, 20, 10, 20}), (std::vector<std::string>{none[2], none[1], none[0], none[1]}));
  currency(20);
  EXPECT_EQ(cells(20), "    400.00|          1.00");
  branch("ABC");
  EXPECT_EQ(page({10, 20, 30}), (std::vector<std::string>{none[0], "    400.00|          1.00",
                                                          "     12.00|          2.00*"}));
}

TEST_F(EmptyLookupTables, AnotherStationsRowsShowAtTheNextHold) {
  const std::vector<double> all = {10, 20, 30};
  {
    store::ReadHold painting(s());
    EXPECT_EQ(page(all),
              (std::vector<std::string>{"     10.00|          0.00", "     11.00|          1.00",
                                        "     12.00|          2.00"}));
  }
  other_station_adds(30, "A");
  ASSERT_FALSE(HasFatalFailure());
  store::ReadHold painting(s());
  EXPECT_EQ(page(all),
            (std::vector<std::string>{"     10.00|          0.00*", "     11.00|          1.00",
                                      "    200.00|          2.00"}));
}

// A key shorter than the tag's, sought after a miss, is found where a key
// it begins lies past the gap, as a seek finds it; one inside the gap misses.
TEST_F(GoodsLookupGaps, ShortKeysAtTheGapsEnds) {
  store::WorkArea* wa = s().area("ODZ");
  ASSERT_NE(wa, nullptr);
  ASSERT_TRUE(s().set_order(*wa, 1));
  branch("AD");
  const char* keys[] = {"AA", "A", "AAA", "AB", "AC", "AC", "A", "AE", "B", "AD", "Z", "Ż"};
  std::vector<bool> expected;
  for (const char* k : keys) expected.push_back(s().seek(*wa, Value(std::string(k))));
  ASSERT_TRUE(expected[1]) << "the fixture's codes begin with A";
  store::ReadHold held(s());
  trade::MissGap gap;
  for (size_t i = 0; i < std::size(keys); ++i)
    EXPECT_EQ(gap.seek(s(), *wa, keys[i]), expected[i]) << keys[i] << " at " << i;
}

}  // namespace
}  // namespace qel::catalogue
