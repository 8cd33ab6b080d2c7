// open_vud and open_jux over sibling folders with real database containers.
#include <gtest/gtest.h>

#include "data/open/siblings.h"
#include "data/open/slots.h"
#include "open_test_kit.h"
#include "sibling_folders.h"

namespace qel::data {
namespace {

using testing::AreaHolds;

const AreaHolds kVudAreas[] = {
    {501, "MAIN", "MAIN", 0},    {503, "MDL", "TYPY_MDL", 0},  {519, "ZLC", "ZLECENIA", 0},
    {520, "REZ", "REZERW", 0},   {523, "DEKS", "DEKS", 0},     {525, "LRW", "LISTA_RW", 0},
    {526, "NISP", "NIS_PAR", 0}, {527, "FAKTS", "FAKTURY", 0}, {528, "ZWRS", "ZWR_QEL", 0},
    {529, "RZH", "REZ_HIST", 0}, {530, "SPD", "SPADY", 0},     {531, "SPRAC", "PRAC", 0},
    {532, "OBRS", "OBROTY", 0},
};
const AreaHolds kJuxAreas[] = {
    {519, "ZLC", "ZLECENIA", 0}, {520, "ZLO", "ZLEC_OP", 0}, {531, "SPRAC", "PRAC", 0},
    {522, "MS", "MASZYNY", 0},   {523, "REZ", "REZERW", 0},  {524, "LRW", "LISTA_RW", 0},
};

class Siblings : public testing::OpenTest {
 protected:
  Siblings() {
    testing::make_vud(dir_ / "vud", 11);
    testing::make_jux(dir_ / "jux", 22);
  }
  // The reservation of goods 100 as the alias REZ shows it.
  double reserved() {
    store::WorkArea* wa = s().area(s().area_of("REZ"));
    if (!wa || !s().set_order(*wa, 1) || !s().seek(*wa, Value(number_key(100, 8)))) return -1;
    return s().field("REZ", "rezerwacja")->number();
  }
};

TEST_F(Siblings, OpenVudOpensTheCarServiceTables) {
  ASSERT_TRUE(open_vud(cx_, "vud"));
  for (const AreaHolds& h : kVudAreas) {
    expect_holds(h);
    EXPECT_EQ(folder_of(h.alias), "vud");
  }
  EXPECT_EQ(runtime(cx_).current_database()->name(), "VUD");
  EXPECT_EQ(reserved(), 11);
}

TEST_F(Siblings, TheLastOneOpenedDecidesTheCommonAliases) {
  ASSERT_TRUE(open_vud(cx_, "vud"));
  ASSERT_TRUE(open_jux(cx_, "jux\\"));
  for (const AreaHolds& h : kJuxAreas) {
    expect_holds(h);
    EXPECT_EQ(folder_of(h.alias), "jux");
  }
  EXPECT_EQ(reserved(), 22);
  EXPECT_EQ(s().area_of("DEKS"), 0);
  EXPECT_EQ(s().area(525), nullptr);
  for (const char* alias : {"MAIN", "MDL", "NISP", "FAKTS", "ZWRS", "RZH", "SPD", "OBRS"})
    EXPECT_EQ(folder_of(alias), "vud") << alias;
  EXPECT_EQ(runtime(cx_).current_database()->name(), "JUX");

  ASSERT_TRUE(open_vud(cx_, "vud"));
  for (const AreaHolds& h : kVudAreas) expect_holds(h);
  EXPECT_EQ(reserved(), 11);
  EXPECT_EQ(s().area_of("ZLO"), 0);
  EXPECT_EQ(s().area(524), nullptr);
  EXPECT_EQ(folder_of("MS"), "jux") << "the machines stay open";
}

TEST_F(Siblings, WithoutTheDatabaseTheFirstTableFailsSilently) {
  EXPECT_FALSE(open_vud(cx_, "nowhere"));
  EXPECT_EQ(text_var(cx_, "glob_file"), "MAIN");
  EXPECT_FALSE(open_jux(cx_, "nowhere"));
  EXPECT_EQ(text_var(cx_, "glob_file"), "ZLECENIA");
  EXPECT_TRUE(dialogs_->shown().empty());
}

TEST_F(Siblings, AMissingTableStopsAtItWithTheEarlierOnesOpen) {
  ASSERT_TRUE(open_jux(cx_, "jux"));
  std::filesystem::remove(dir_ / "vud" / "DEKS.DBF");
  EXPECT_FALSE(open_vud(cx_, "vud"));
  EXPECT_EQ(text_var(cx_, "glob_file"), "DEKS");
  EXPECT_EQ(folder_of("REZ"), "vud");
  EXPECT_EQ(s().area(523), nullptr) << "its area left empty";
  EXPECT_EQ(s().area_of("DEKS"), 0);
  EXPECT_EQ(folder_of("LRW"), "jux") << "the later rows are not touched";
  EXPECT_EQ(dialogs_->last().text, "Brak pliku: vud\\deks");
}

TEST_F(Siblings, AnEmptyFolderIsTheDataFolderItself) {
  testing::make_vud(dir_.path(), 33);
  ASSERT_TRUE(open_vud(cx_, ""));
  EXPECT_EQ(folder_of("MAIN"), dir_.path().filename().string());
  EXPECT_EQ(reserved(), 33);
}

}  // namespace
}  // namespace qel::data
