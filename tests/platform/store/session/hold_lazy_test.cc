// A hold of reads checks each table's index the first time the hold uses
// it: another station may still change a table this hold has not read yet,
// and the hold then reads that change. Records copied in one hold are never
// served in the next, however many were copied.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/store/cdx/page_file.h"
#include "towary_stations.h"

namespace qel::store {
namespace {

constexpr int kRecords = 300;  // more copies than one round of a small table holds

class HoldLazyTest : public testing::TowaryStations<kRecords> {
 protected:
  void SetUp() override {
    TowaryStations::SetUp();
    Structure st = {{"KOD", 'N', 6, 0}, {"CENA", 'N', 10, 2}};
    ASSERT_TRUE(Table::create(dir / "ceny.dbf", st, cx.errors()));
    UseOptions ex;
    ex.mode = OpenMode::Exclusive;
    ex.area = -1;
    ASSERT_TRUE(s->use("ceny", ex));
    for (int k = 1; k <= kRecords; ++k) {
      ASSERT_TRUE(s->append_blank("ceny"));
      ASSERT_TRUE(s->replace("ceny", {{"kod", Value(k)}, {"cena", Value(k * 1.5, 2)}}));
    }
    ASSERT_TRUE(s->index_on(*s->area("ceny"), "kod", "kod"));
    s->close(s->area_of("ceny"));
    UseOptions shared;
    shared.area = -1;
    ASSERT_TRUE(s->use("ceny", shared));
    ASSERT_TRUE(s->set_order(*s->area("ceny"), "kod"));
    s->select("towary");
  }

  // The price sought by `kod` in the current hold; -1 when not found.
  double price_of(int kod) {
    WorkArea& c = *s->area("ceny");
    if (!s->seek(c, Value(kod))) return -1;
    return s->field("ceny", "cena")->number();
  }

  // Another station moves the price of `from` to code `to` with `price`;
  // with `brief`, it gives up on the index lock soon (93) instead of
  // waiting for a hold of ours.
  int other_station_moves_price(int from, int to, double price, bool brief = false) {
    return other_station([&](Session& o) {
      if (brief) cdx::PageFile::set_lock_wait_ms(150);
      UseOptions shared;
      shared.area = -1;
      if (!o.use("ceny", shared) || !o.set_order(*o.area("ceny"), "kod")) return 91;
      if (!o.seek(*o.area("ceny"), Value(from))) return 92;
      return o.replace("ceny", {{"kod", Value(to)}, {"cena", Value(price, 2)}}) ? 0 : 93;
    });
  }
};

// The hold has read the goods (their index checked and locked for reading)
// but not the prices yet: another station changes a price's key meanwhile,
// without waiting for the hold, and the hold's first seek in the prices
// finds the key where it is now, with the record as it was written.
TEST_F(HoldLazyTest, AnIndexNotYetReadInTheHoldIsCheckedWhenFirstRead) {
  ASSERT_EQ(price_of(7), 10.5);  // the prices' index cached before the hold
  ReadHold hold(*s);
  ASSERT_TRUE(s->seek(*s->cur(), Value(3)));
  EXPECT_EQ(s->field({}, "nazwa")->text().substr(0, 2), "t3");
  ASSERT_EQ(other_station_moves_price(7, 9007, 99.25), 0);
  EXPECT_EQ(price_of(7), -1) << "the old key is gone";
  EXPECT_EQ(price_of(9007), 99.25);
  EXPECT_EQ(price_of(8), 12);
}

// Every record of a hold is copied (hundreds of them), another station
// changes records spread over the table between two holds, and the second
// hold reads each of them as changed and the rest as they were.
TEST_F(HoldLazyTest, CopiesOfOneHoldAreNeverServedInTheNext) {
  auto read_all = [&] {
    ReadHold hold(*s);
    std::vector<double> prices;
    for (int k = 1; k <= kRecords; ++k) prices.push_back(price_of(k));
    // Read again within the hold: the copies.
    for (int k = kRecords; k >= 1; --k)
      if (price_of(k) != prices[static_cast<size_t>(k - 1)]) prices[0] = -2;
    return prices;
  };
  std::vector<double> want;
  for (int k = 1; k <= kRecords; ++k) want.push_back(k * 1.5);
  ASSERT_EQ(read_all(), want);
  ASSERT_EQ(read_all(), want);
  const int changed[] = {1, 64, 65, 150, 299, 300};
  for (int k : changed) {
    ASSERT_EQ(other_station_moves_price(k, k, 1000 + k), 0);
    want[static_cast<size_t>(k - 1)] = 1000 + k;
  }
  EXPECT_EQ(read_all(), want);
}

// Areas join a hold as it reads through them, however the area came to be
// there: each case ends with the hold over and another station's change
// going through at once and read back (an area left out of the hold's end
// would keep the index locked and its copies served).
TEST_F(HoldLazyTest, EveryAreaAHoldJoinedIsLetGoAtItsEnd) {
  struct Case {
    const char* what;
    std::function<void()> inside;
  };
  const int first_ceny = s->area_of("ceny");
  WorkArea* ceny = nullptr;  // the prices' area as found before the hold
  const Case cases[] = {
      {"opened inside the hold",
       [&] {
         s->close(first_ceny);
         UseOptions shared;
         shared.area = -1;
         ASSERT_TRUE(s->use("ceny", shared));
         ASSERT_TRUE(s->set_order(*s->area("ceny"), "kod"));
         ASSERT_EQ(price_of(7), 10.5);
       }},
      {"joined, closed and its area given to another table",
       [&] {
         ASSERT_EQ(price_of(7), 10.5);
         const int n = s->area_of("ceny");
         s->close(n);
         UseOptions shared;
         shared.area = n;
         shared.alias = "C2";
         ASSERT_TRUE(s->use("ceny", shared));
         ASSERT_TRUE(s->set_order(*s->area("c2"), "kod"));
         ASSERT_TRUE(s->seek(*s->area("c2"), Value(8)));
         s->close(n);
         shared.alias = {};
         ASSERT_TRUE(s->use("ceny", shared));
         ASSERT_TRUE(s->set_order(*s->area("ceny"), "kod"));
         ASSERT_EQ(price_of(7), 10.5);
       }},
      {"read through its order alone",
       [&] {
         // Found before the hold, walked without the session, as a grid does.
         ASSERT_NE(ceny->sequence().next(ceny->sequence().first()), 0u);
       }},
      {"read in a nested hold",
       [&] {
         {
           ReadHold inner(*s);
           ASSERT_EQ(price_of(7), 10.5);
         }
         // The outer hold still holds what the inner one read.
         EXPECT_EQ(other_station_moves_price(7, 9007, 1.25, true), 93);
         ASSERT_EQ(price_of(7), 10.5);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ceny = s->area("ceny");
    {
      ReadHold hold(*s);
      ASSERT_TRUE(s->seek(*s->cur(), Value(3)));  // another area joined first
      c.inside();
      if (HasFatalFailure()) return;
    }
    ASSERT_EQ(other_station_moves_price(7, 9007, 99.25, true), 0);
    EXPECT_EQ(price_of(7), -1);
    EXPECT_EQ(price_of(9007), 99.25);
    // Back where it was for the next case.
    ASSERT_EQ(other_station_moves_price(9007, 7, 10.5, true), 0);
    ASSERT_EQ(price_of(7), 10.5);
  }
}

// While a hold has read a table through its order alone, another station's
// change waits for the hold: the walk joined the hold as a seek does.
TEST_F(HoldLazyTest, AWalkOfAnOrderAloneJoinsTheHold) {
  WorkArea* c = s->area("ceny");
  ReadHold hold(*s);
  const uint32_t top = c->sequence().first();
  ASSERT_NE(top, 0u);
  EXPECT_EQ(other_station_moves_price(1, 9001, 5, true), 93);
}

}  // namespace
}  // namespace qel::store
