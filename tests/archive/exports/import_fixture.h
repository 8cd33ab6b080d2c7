// A second verified data folder playing the other installation, with its
// internal receipts written into its warehouse 1.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/archive_fixture.h"
#include "data/open/built_folder.h"
#include "testkit/temp_dir.h"

namespace qel::archive::testing {

class ImportTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    if (HasFatalFailure()) return;
    data::testing::copy_built_folder(other_.path());
    cx_.vars->set("mag_akt", Value(1));
    cx_.vars->set("vyk_imp_pth", Value(""));
  }
  // Appends rows to a table of the other installation's warehouse 1.
  void source_rows(const char* table, const std::vector<trade::Fields>& rows) {
    store::UseOptions o;
    o.alias = "SRC_FILL";
    o.area = 32001;
    o.mode = store::OpenMode::Exclusive;
    ASSERT_TRUE(s().use(other_.path() / "MAG_01" / table, o));
    for (const auto& f : rows) {
      ASSERT_TRUE(s().append_blank("SRC_FILL"));
      ASSERT_TRUE(s().replace("SRC_FILL", f));
    }
    s().close(32001);
  }
  // A PW of the other installation with its lines (index, quantity, cost).
  void source_pw(double ne, int d, const std::vector<std::array<double, 3>>& lines,
                 const char* kind = "PW") {
    source_rows("REJESTR.DBF", {{{"num_ewid", Value(ne, 0)},
                                 {"data", Value(day(d))},
                                 {"rodzaj", Value(kind)},
                                 {"dokument", Value("PW " + std::to_string(int(ne)))},
                                 {"kontrahent", Value(3.0, 0)},
                                 {"wart_r", Value(10.0, 3)}}});
    std::vector<trade::Fields> rows;
    for (const auto& l : lines)
      rows.push_back({{"num_ewid", Value(ne, 0)},
                      {"data", Value(day(d))},
                      {"rodzaj", Value(kind)},
                      {"indeks", Value(l[0], 0)},
                      {"ilosc", Value(l[1], 3)},
                      {"cenaz", Value(l[2], 4)},
                      {"cenar", Value(l[2], 4)}});
    source_rows("OBROTY.DBF", rows);
  }
  std::string folder() const { return other_.path().string(); }
  testkit::TempDir other_;
};

}  // namespace qel::archive::testing
