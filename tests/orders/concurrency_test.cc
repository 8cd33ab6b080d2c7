// Stations as real processes save customer orders at once, each with a line
// reserving goods the warehouse holds too few of, and supplier orders: the
// reservations together take exactly the stock (available stock never below
// 0), and every header keeps an entry number and an order number of its own.
#include <gtest/gtest.h>

#include <set>

#include "orders/orders_fixture.h"
#include "testkit/stations.h"

namespace qel::orders::testing {
namespace {

constexpr int kStations = 4;
constexpr int kOrders = 4;
constexpr double kStock = 7;

class OrdersConcurrency : public OrdersTest {};

TEST_F(OrdersConcurrency, ReservationsAndEntryNumbersOfManyStations) {
  customer(10);
  supplier(20);
  stock(100, kStock, kStock);
  s().close_all();
  std::vector<std::vector<std::string>> args;
  for (int k = 1; k <= kStations; ++k)
    args.push_back({dir_.path().string(), std::to_string(k), std::to_string(kOrders)});
  const testkit::StationsRun run = testkit::run_stations(QEL_RESERVE_WORKER, dir_.path(), args);
  ASSERT_TRUE(run.ready);
  ASSERT_TRUE(run.ended);
  for (int st : run.statuses) EXPECT_EQ(st, 0);
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, false));
  EXPECT_EQ(mg(100, "stan_dp"), 0);
  double reserved = 0;
  for (const Value& v : column("ZMP_O", "rezerwacja")) reserved += v.number();
  EXPECT_EQ(reserved, kStock);
  EXPECT_EQ(column("ZMP_O", "rezerwacja").size(), size_t(kStations * kOrders));
  for (const char* head : {"ZMA_O", "ZMA_D"}) {
    std::set<double> entries, numbers;
    for (const Value& v : column(head, "num_ewid")) entries.insert(v.number());
    for (const Value& v : column(head, "zamowienie")) numbers.insert(v.number());
    EXPECT_EQ(entries.size(), size_t(kStations * kOrders)) << head;
    EXPECT_EQ(numbers.size(), size_t(kStations * kOrders)) << head;
  }
}

}  // namespace
}  // namespace qel::orders::testing
