// Two workstations, each a process, register one IAP file at the same
// moment: one posting; the other finds the file recorded under FAST's lock.
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>

#include "deliveries/deliveries_fixture.h"
#include "deliveries/import_file_writer.h"
#include "testkit/stations.h"

namespace qel::deliveries::testing {
namespace {

class ImportsAtOnce : public DeliveriesTest {};

// Both workers read the file before either may register it, so the second one has to notice the
// first one's posting at registration time.
TEST_F(ImportsAtOnce, OneFileGivesOnePosting) {
  goods(601, {{"kod_prod", Value("TH-1")}});
  card(601, {{"stan", Value(10.0, 3)}, {"stan_wz", Value(500.0, 3)}});
  ASSERT_TRUE(s().append_blank("ODB"));
  s().replace("ODB", {{"kod", Value(44)}, {"nazwa", Value("KLIENT")}});
  std::filesystem::create_directories(dir_.path() / "jux");
  {
    // Binary mode keeps the CRLF line ends as written, and the inner block closes the file before
    // the workers read it.
    std::ofstream out(dir_.path() / "jux" / "P000471.IAP", std::ios::binary);
    out << header_line("PLN", "2024-03-05", "2024-04-04", "I", 471, "KLIENT", "Klient").str()
        << "\r\n"
        << goods_line({.kod_prod = "TH-1", .ilosc = 200, .netto = 20000}).str() << "\r\n";
  }
  const uint32_t entries = s().reccount("REJ");
  // The workers are separate processes on the same folder, so the data is written out and the
  // tables released before they start.
  s().flush();
  s().close_all();
  const auto run = testkit::run_stations(
      QEL_IMPORT_WORKER, dir_.path(), {{dir_.path().string(), "1"}, {dir_.path().string(), "2"}});
  ASSERT_TRUE(run.ready && run.ended);
  EXPECT_EQ(std::count(run.statuses.begin(), run.statuses.end(), 0), 1);
  EXPECT_EQ(std::count(run.statuses.begin(), run.statuses.end(), 3), 1);
  ASSERT_TRUE(data::open_all(cx_));
  ASSERT_TRUE(data::open_mag(cx_, 1, false));
  EXPECT_EQ(s().reccount("REJ"), entries + 1);
  // The quantity 200 in the file means 2.00 pieces, so 10 - 2 = 8; a second posting would leave 6.
  EXPECT_DOUBLE_EQ(mg(601, "stan"), 8);  // moved once
  EXPECT_EQ(s().reccount("FST"), 1u);
}

}  // namespace
}  // namespace qel::deliveries::testing
