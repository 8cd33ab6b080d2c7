// Two workstations, each a process of its own, start the accounting export
// of one day at the same moment: the work table held exclusively lets one
// of them post, the day's files appear once and whole, and every document
// is marked once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testkit/stations.h"
#include "testkit/temp_dir.h"
#include "trade/trade_fixture.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

constexpr int kStations = 2;
// An invoice's number is also the second it is registered at, so this has to stay below 60.
constexpr int kInvoices = 40;

class TwoStationsExport : public testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    const Date day = *Date::from_ymd(2024, 5, 31);
    for (int i = 1; i <= kInvoices; ++i) {
      // FAKT and OBR get the same num_ewid, data and time_rej, which tie the line to its invoice.
      // The line's 100.00 at 23 % makes the invoice's 123.00, so no rest is left over.
      const DateTime t = *DateTime::from_parts(2024, 5, 31, 9, 0, i);
      ASSERT_TRUE(s().append_blank("FAKT"));
      ASSERT_TRUE(s().replace("FAKT", {{"num_ewid", Value(i)},
                                       {"data", Value(day)},
                                       {"rodzaj", Value("V")},
                                       {"faktura", Value(i)},
                                       {"rok", Value(24)},
                                       {"wartosc", Value(123.0, 2)},
                                       {"platnik", Value(i)},
                                       {"time_rej", Value(t)}}));
      ASSERT_TRUE(s().append_blank("OBR"));
      ASSERT_TRUE(s().replace("OBR", {{"num_ewid", Value(i)},
                                      {"data", Value(day)},
                                      {"ilosc", Value(1.0)},
                                      {"cenar", Value(100.0)},
                                      {"vat", Value(23)},
                                      {"time_rej", Value(t)}}));
    }
    // One purchase, 100.00 net and 8.00 VAT against 108.00 gross, gives the folder dekz a file of
    // its own.
    add("KST", {{"data", Value(day)},
                {"typ_zak", Value(1)},
                {"num_ewid", Value(1)},
                {"dokument", Value("F/1")},
                {"wartosc_zl", Value(108.0, 2)},
                {"netto_08", Value(100.0, 2)},
                {"vat_08", Value(8.0, 2)},
                {"kontrahent", Value(7)}});
    // The stations are other processes and one of them needs the work table alone, so this process
    // lets go of its tables before they start.
    s().close_all();
  }

  // Each station is started with the data folder and its number, which also ends the name of its
  // said file. A status of 1 means its tables did not open, 2 a wrong command line.
  void run() {
    std::vector<std::vector<std::string>> args;
    for (int k = 1; k <= kStations; ++k) args.push_back({dir_.path().string(), std::to_string(k)});
    const testkit::StationsRun r = testkit::run_stations(QEL_ACCOUNTING_WORKER, dir_.path(), args);
    ASSERT_TRUE(r.ready) << "a station did not open its tables";
    ASSERT_TRUE(r.ended) << "the stations did not finish within a minute";
    for (size_t i = 0; i < r.statuses.size(); ++i)
      EXPECT_EQ(r.statuses[i], 0) << "station " << i + 1;
  }
};

TEST_F(TwoStationsExport, OneStationPostsAndEveryDocumentIsMarkedOnce) {
  run();
  int posted = 0;
  for (int k = 1; k <= kStations; ++k) {
    const std::string said = testkit::read_file(dir_.path() / ("said." + std::to_string(k)));
    const bool wrote = said == "Dekrety zostały wygenerowane...";
    posted += wrote;
    // The station that posts nothing may end in two ways, depending on timing: it meets the work
    // table while the other holds it, or comes after the other has finished and finds all marked.
    // An empty said file, no message shown, fails here.
    EXPECT_TRUE(wrote ||
                said == "Nie mogę wygenerować dekretów, możliwe że robi to właśnie ktoś inny" ||
                said == "Nie było nic nowego do generowania..")
        << said;
  }
  EXPECT_EQ(posted, 1);
  for (const char* kind : {"deks", "dekz"}) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_.path() / kind))
      names.push_back(e.path().filename().string());
    EXPECT_EQ(names.size(), 1u) << kind << ": one file, nothing left aside";
  }
  store::UseOptions uo;
  ASSERT_TRUE(s().use(dir_.path() / "HIB_ZNAK", uo));
  int marks = 0;
  // The purchase is not counted, as its mark lies in KST itself; 40 invoices give 40 records, and
  // a second mark for one would make 41. The date is the day of the clock the stations are given,
  // 1 June, not the day exported.
  for (s().go_top("HIB_ZNAK"); !s().eof("HIB_ZNAK"); s().skip(1, "HIB_ZNAK")) {
    ++marks;
    EXPECT_EQ(val(s(), "HIB_ZNAK", "data_dek").date(), *Date::from_ymd(2024, 6, 1));
  }
  EXPECT_EQ(marks, kInvoices);
}

}  // namespace
}  // namespace qel::trade
