// Work-file codes: the clock's second as six digits, and a claim that passes
// over codes whose files are there or whose first file another made.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/context.h"
#include "testkit/temp_dir.h"
#include "trade/posting/work_code.h"

namespace qel::trade {
namespace {

namespace fs = std::filesystem;

TEST(WorkCode, TheClockCodeIsTheRoundedSecondOfTheDay) {
  struct Case {
    int h, m, s, ms;
    const char* code;
  } cases[] = {{0, 0, 0, 0, "000000"},
               {8, 0, 0, 499, "028800"},
               {8, 0, 0, 500, "028801"},
               {23, 59, 59, 0, "086399"}};
  for (const Case& c : cases) {
    Context cx(std::make_shared<TestClock>(
        DateTime::from_parts(2024, 3, 5, c.h, c.m, c.s)->plus_msecs(c.ms)));
    EXPECT_EQ(clock_code(cx), c.code) << c.h << ":" << c.m << ":" << c.s << "." << c.ms;
  }
}

TEST(WorkCode, AClaimPassesOverCodesInUse) {
  testkit::TempDir dir;
  auto files = [&](const std::string& c) {
    return std::vector<fs::path>{dir.path() / ("FA" + c + ".DBF"),
                                 dir.path() / ("BF" + c + ".DBF")};
  };
  std::ofstream(dir.path() / "FA028800.DBF") << "x";  // claimed by another station
  std::ofstream(dir.path() / "BF028801.DBF") << "x";  // a file of a code left behind
  const auto code = claim_work_code("028800", files);
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, "028802");
  EXPECT_TRUE(fs::exists(dir.path() / "FA028802.DBF")) << "the claim";
  EXPECT_EQ(claim_work_code("028802", files), "028803") << "a claimed code is not given twice";
  std::ofstream(dir.path() / "FA999999.DBF") << "x";
  EXPECT_EQ(claim_work_code("999999", files), "000000") << "the codes wrap";
}

TEST(WorkCode, AFolderThatTakesNoFilesGivesNoCode) {
  testkit::TempDir dir;
  const fs::path missing = dir.path() / "nie_ma";
  EXPECT_FALSE(claim_work_code("000001", [&](const std::string& c) {
    return std::vector<fs::path>{missing / ("FA" + c + ".DBF")};
  }));
}

}  // namespace
}  // namespace qel::trade
