#include "platform/store/os/case_path.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

void touch(const std::filesystem::path& p) {
  std::ofstream(p) << "x";
}

// Names neither written as asked nor in upper case come from the folder's
// listing: the first of the spellings in byte order, Polish letters folded
// too, names of other lengths or other letters never taken.
TEST(CasePath, ListingChoosesTheFirstSpellingOfTheSameName) {
  testkit::TempDir dir;
  std::filesystem::create_directory(dir / "Dane");
  for (const char* n : {"qEL.dbc", "Qel.dbc", "qel.dbcx", "qel.db", "Źródło.txt", "żółw.dbf",
                        "zolw.dbf", "MaG_01"})
    touch(dir / "Dane" / n);
  const struct {
    const char* asked;
    const char* found;  // relative to the temporary folder
  } cases[] = {
      {"dane/qel.DBC", "Dane/Qel.dbc"},
      {"DANE/QeL.dBc", "Dane/Qel.dbc"},
      {"dane/ŹRÓDŁO.TXT", "Dane/Źródło.txt"},
      {"dane/źródło.txt", "Dane/Źródło.txt"},
      {"dane/ŻÓŁW.DBF", "Dane/żółw.dbf"},
      {"dane/ZOLW.DBF", "Dane/zolw.dbf"},  // not żółw.dbf: another name, not another case
      {"dane/Zolw.dbf", "Dane/zolw.dbf"},
      {"dane/mag_01/x.dbf", "Dane/MaG_01/x.dbf"},  // not a folder: kept as written after it
      {"dane/brak.dbf", "Dane/brak.dbf"},
      {"dane/nowy/BRAK.DBF", "Dane/nowy/BRAK.DBF"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(find_case_insensitive(dir / c.asked), dir / c.found) << c.asked;
}

}  // namespace
}  // namespace qel::store
