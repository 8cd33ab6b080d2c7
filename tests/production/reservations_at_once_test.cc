// Workstations as real processes at once: reserving one stock card for
// their operations, the reservations together take exactly the available
// stock; receiving one operation, together they receive no more than its
// issued materials allow; registering work-order operations, every document
// keeps an entry number and a number text of its own.
#include <gtest/gtest.h>

#include <set>

#include "data/tables/open_table.h"
#include "production/production_fixture.h"
#include "testkit/stations.h"

namespace qel::production {
namespace {

constexpr int kStations = 4;
constexpr int kTimes = 3;
// Less than the stations ask for together: 4 stations times 3 units is 12 against 7 in stock, so
// some requests must find nothing left.
constexpr double kStock = 7;

// Every test follows the same order: seed through the open tables, close them all, run the worker
// processes, check that they started, ended and returned 0, then reopen the data, the warehouse
// and the production container to read what the stations left on disk.
class ReservationsAtOnce : public testing::ProductionTest {};

TEST_F(ReservationsAtOnce, TheStockIsTakenOnceEach) {
  order(7);
  // One operation per station, so the stations compete for the stock card but not for a material
  // line.
  for (int k = 1; k <= kStations; ++k) operation(7, k, 500, 1);
  card(10, {{"stan", Value(kStock, 3)}, {"stan_dp", Value(kStock, 3)}});
  s().close_all();
  std::vector<std::vector<std::string>> args;
  for (int k = 1; k <= kStations; ++k)
    args.push_back({dir_.path().string(), std::to_string(k), std::to_string(kTimes)});
  const testkit::StationsRun run = testkit::run_stations(QEL_PRODUCTION_WORKER, dir_.path(), args);
  ASSERT_TRUE(run.ready);
  ASSERT_TRUE(run.ended);
  for (int st : run.statuses) EXPECT_EQ(st, 0);
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, false));
  ASSERT_TRUE(data::open_jux(cx_, "jux"));
  EXPECT_EQ(mg(10, "stan_dp"), 0);
  double reserved = 0;
  for (double r : numbers("REZ", "rezerwacja")) reserved += r;
  // The sum must match exactly: more would mean a unit promised twice, less a unit taken off the
  // card without a reservation.
  EXPECT_EQ(reserved, kStock);
  // The needed quantity grows by the full 3 on every line even where stock ran out, so the lines
  // ask for 12 while 7 are reserved.
  EXPECT_EQ(numbers("REZ", "ilosc"), std::vector<double>(kStations, kTimes));
}

// One material added to one operation by every station: one line between them.
TEST_F(ReservationsAtOnce, OneMaterialOfOneOperationMakesOneLine) {
  order(7);
  operation(7, 1, 500, 1);
  card(10, {{"stan", Value(kStock, 3)}, {"stan_dp", Value(kStock, 3)}});
  s().close_all();
  std::vector<std::vector<std::string>> args;
  for (int k = 1; k <= kStations; ++k)
    args.push_back({dir_.path().string(), std::to_string(k), std::to_string(kTimes), "reserve1"});
  const testkit::StationsRun run = testkit::run_stations(QEL_PRODUCTION_WORKER, dir_.path(), args);
  ASSERT_TRUE(run.ready);
  ASSERT_TRUE(run.ended);
  for (int st : run.statuses) EXPECT_EQ(st, 0);
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, false));
  ASSERT_TRUE(data::open_jux(cx_, "jux"));
  // Comparing with a one-element list checks two things at once: no station added a second line,
  // and none of the 12 additions was lost to another's write.
  EXPECT_EQ(numbers("REZ", "ilosc"), std::vector<double>{kStations * kTimes});
  EXPECT_EQ(numbers("REZ", "rezerwacja"), std::vector<double>{kStock});
  EXPECT_EQ(mg(10, "stan_dp"), 0);
}

TEST_F(ReservationsAtOnce, ReserveReceiveAndRegisterTogether) {
  order(7);
  for (int k = 1; k <= 2; ++k) operation(7, k, 500, 1);
  // Two reserving stations ask for 3 units each, 6 against a stock of 4.
  card(10, {{"stan", Value(4.0, 3)}, {"stan_dp", Value(4.0, 3)}});
  order(8);
  // Ten are planned, but the issues allow fewer. A product takes 1 of index 10 and 4 of index 20,
  // so 4 and 16 issued are enough for 4 products, while the two receiving stations try 6 times.
  // The service, index 30, has no line and does not limit the count.
  operation(8, 1, 500, 10);
  line(1, 8, 10, 1, {{"gotowe", Value(4.0, 3)}, {"suma_rw", Value(40.0, 2)}});
  line(1, 8, 20, 1, {{"gotowe", Value(16.0, 3)}, {"suma_rw", Value(32.0, 2)}});
  const Date day = *Date::from_ymd(2024, 3, 5);
  row("ZLW", {{"num_ewid", Value(1)}, {"data", Value(day)}, {"zlec_qorv", Value("ZL/1")}});
  row("ZLP", {{"num_qorv", Value(1)}, {"dat_qorv", Value(day)}, {"indeks", Value(10)}});
  s().close_all();
  // Two stations per task, all started together, so each task competes with its twin while the
  // other tasks work on the same data folder.
  const char* modes[] = {"reserve", "reserve", "receive", "receive", "register", "register"};
  std::vector<std::vector<std::string>> args;
  for (int k = 1; k <= 6; ++k)
    args.push_back({dir_.path().string(), std::to_string(k), "3", modes[k - 1]});
  const testkit::StationsRun run =
      testkit::run_stations(QEL_PRODUCTION_WORKER, dir_.path(), args, 120);
  ASSERT_TRUE(run.ready);
  ASSERT_TRUE(run.ended);
  for (int st : run.statuses) EXPECT_EQ(st, 0);
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, false));
  ASSERT_TRUE(data::open_jux(cx_, "jux"));
  EXPECT_EQ(mg(10, "stan_dp"), 0) << "lowered once for each unit reserved";
  double reserved = 0;
  for (double r : numbers("REZ", "rezerwacja")) reserved += r;
  EXPECT_EQ(reserved, 4);
  // The key is the order number and the operation number, each padded to six characters; both
  // parts need that width to match the index.
  ASSERT_TRUE(trade::seek_in(s(), "ZLO", 1, Value(text::str(8, 6) + text::str(1, 6))));
  EXPECT_EQ(trade::num(s(), "ZLO", "gotowe"), 4) << "no overreceipt";
  EXPECT_EQ(mg(500, "stan"), 4);
  // One document for each of the 4 products received; the refused attempts must leave none behind.
  EXPECT_EQ(column("LRW", "num_ewid").size(), 4u);
  s().select(0);
  data::DbcRequest r;
  r.baza = "QEL";
  r.a_plik = "REJ_QORV";
  r.ali = "RD";
  ASSERT_TRUE(data::open_dbc(cx_, r));
  // Sets drop repeats, so two stations registering 3 times reach a size of 6 only if no entry
  // number or document text was given out twice.
  std::set<double> entries;
  std::set<std::string> texts;
  for (const Value& v : column("RD", "num_ewid")) entries.insert(v.number());
  for (const Value& v : column("RD", "dokument")) texts.insert(v.text());
  EXPECT_EQ(entries.size(), 6u);
  EXPECT_EQ(texts.size(), 6u);
  ASSERT_TRUE(trade::seek_in(s(), "ZLP", 1, Value(text::str(1, 6))));
  // Both stations add to the same line, so 6 shows that no addition overwrote another.
  EXPECT_EQ(trade::num(s(), "ZLP", "il_pot"), 6);
}

}  // namespace
}  // namespace qel::production
