// open_mag, open_dok and open_kasa over a verified data folder.
#include <gtest/gtest.h>

#include "data/open/open_tables.h"
#include "open_test_kit.h"
#include "platform/vars/var_store.h"

namespace qel::data {
namespace {

using testing::AreaHolds;

const AreaHolds kWarehouseAreas[] = {
    {1, "MG", "MAGAZYN", 1},      {8, "OBR", "OBROTY", 1},      {17, "DSP", "DOS_PART", 1},
    {18, "OBR_K", "OBR_KOM", 0},  {12, "SER", "SERIES", 1},     {3, "REJ", "REJESTR", 1},
    {46, "ZMP_D", "ZAM_PARD", 1}, {49, "ZMP_O", "ZAM_PARO", 1}, {53, "WYP", "WYD_PART", 1},
    {54, "PAR", "PARAGONY", 1},
};

class OpenMag : public testing::OpenTest {
 protected:
  void write_month(const std::string& folder, int month, int year) {
    vars::VarStore v;
    v.declare("mmm_miesiac", Value(month));
    v.declare("mmm_rok", Value(year));
    ASSERT_TRUE(v.save(dir_ / folder / "MIESIAC.MEM"));
  }
  void occupy(int area, const char* alias) {
    store::UseOptions uo;
    uo.alias = alias;
    uo.area = area;
    uo.again = true;
    ASSERT_TRUE(s().use("KODY", uo));
  }
};

TEST_F(OpenMag, LeavesEveryWarehouseAliasInItsAreaWithItsOrder) {
  occupy(47, "W47");
  occupy(50, "W50");
  ASSERT_TRUE(open_mag(cx_, 1, false)) << text_var(cx_, "glob_file");
  for (const AreaHolds& h : kWarehouseAreas) {
    expect_holds(h);
    EXPECT_EQ(folder_of(h.alias), "MAG_01") << h.alias;
  }
  EXPECT_EQ(s().area(47), nullptr);
  EXPECT_EQ(s().area(50), nullptr);
  EXPECT_EQ(cx_.vars->get("mag_akt").number(), 1);
  EXPECT_EQ(cx_.vars->get("mag_pth").text(), "MAG_01");
  EXPECT_EQ(runtime(cx_).current_database()->name(), "QEL_01");
}

TEST_F(OpenMag, SwitchesWarehousesAndTheirActiveMonth) {
  write_month("MAG_02", 7, 2023);
  ASSERT_TRUE(open_mag(cx_, 1, false));
  ASSERT_TRUE(open_mag(cx_, 2, true));
  for (const AreaHolds& h : kWarehouseAreas) {
    expect_holds(h);
    EXPECT_EQ(folder_of(h.alias), "MAG_02") << h.alias;
  }
  EXPECT_EQ(cx_.vars->get("mag_pth").text(), "MAG_02");
  EXPECT_EQ(cx_.vars->get("mmm_miesiac").number(), 7);
  EXPECT_EQ(cx_.vars->get("mmm_rok").number(), 2023);

  // Without a month file the month of the warehouse current before stays.
  ASSERT_TRUE(open_mag(cx_, 1, true));
  EXPECT_EQ(folder_of("MG"), "MAG_01");
  EXPECT_EQ(cx_.vars->get("mmm_miesiac").number(), 7);
}

TEST_F(OpenMag, KeepingOpenTablesStillRestoresTheMonth) {
  ASSERT_TRUE(open_mag(cx_, 1, false));
  store::Table* stock = s().area(1)->table.get();
  write_month("MAG_01", 11, 2022);
  ASSERT_TRUE(open_mag(cx_, 1, false));
  EXPECT_EQ(s().area(1)->table.get(), stock) << "nothing reopened";
  EXPECT_EQ(cx_.vars->get("mmm_miesiac").number(), 11);

  ASSERT_TRUE(open_mag(cx_, 2, false));
  EXPECT_EQ(folder_of("MG"), "MAG_01") << "open tables are kept without tpopen";
  EXPECT_EQ(cx_.vars->get("mag_akt").number(), 2);
}

TEST_F(OpenMag, DeletesABlankStockCardAtTheTop) {
  add("MAG_01\\MAGAZYN", {{"indeks", Value(0)}});
  add("MAG_01\\MAGAZYN", {{"indeks", Value(3)}});
  ASSERT_TRUE(open_mag(cx_, 1, true));
  std::vector<double> cards;
  for (const Value& v : column("MG", "indeks")) cards.push_back(v.number());
  EXPECT_EQ(cards, (std::vector<double>{3}));
}

TEST_F(OpenMag, NamesTheTableThatDidNotOpen) {
  ASSERT_TRUE(open_mag(cx_, 1, true));
  std::filesystem::remove(data_file(cx_, "MAG_02\\REJESTR.DBF"));
  EXPECT_FALSE(open_mag(cx_, 2, true));
  EXPECT_EQ(text_var(cx_, "glob_file"), "REJESTR");
  EXPECT_EQ(cx_.vars->get("mag_akt").number(), 2) << "set before anything opens";
  EXPECT_EQ(cx_.vars->get("mag_pth").text(), "MAG_02");
  EXPECT_EQ(folder_of("SER"), "MAG_02");
  EXPECT_EQ(s().area(3), nullptr);
  EXPECT_EQ(folder_of("ZMP_D"), "MAG_01") << "later tables are not touched";

  EXPECT_FALSE(open_mag(cx_, 5, true)) << "a warehouse without a database";
  EXPECT_EQ(text_var(cx_, "glob_file"), "MAGAZYN");
}

TEST_F(OpenMag, TheLineBufferTemplates) {
  EXPECT_TRUE(open_dok(cx_, 1, "S"));
  expect_holds({202, "FAK", "FAKTURA", 0});
  EXPECT_TRUE(open_dok(cx_, 1, "M"));
  expect_holds({302, "DOK", "DOKUMENT", 0});
  size_t open = s().used_areas().size();
  EXPECT_TRUE(open_dok(cx_, 1, "X"));
  EXPECT_EQ(s().used_areas().size(), open);

  std::filesystem::remove(data_file(cx_, "DOKUMENT.DBF"));
  close_all(cx_);
  EXPECT_FALSE(open_dok(cx_, 1, "M"));
  EXPECT_EQ(text_var(cx_, "glob_file"), "DOKUMENT");
}

TEST_F(OpenMag, TheCashDeskSet) {
  ASSERT_TRUE(open_kasa(cx_));
  for (const AreaHolds& h :
       {AreaHolds{28, "WPL", "WPLATY", 1}, AreaHolds{44, "KODY", "KODY", 0},
        AreaHolds{25, "STK", "STAN_KAS", 0}, AreaHolds{26, "OPK", "OPER_KAS", 0},
        AreaHolds{10, "FAKT", "FAKTURY", 1}, AreaHolds{13, "FAKTZ", "FAKT_ZAL", 1},
        AreaHolds{11, "DOST", "DOSTAWY", 1}, AreaHolds{5, "ODB", "ODBIORCY", 1},
        AreaHolds{6, "DST", "DOSTAWCY", 1}})
    expect_holds(h);

  close_all(cx_);
  set_text_var(cx_, "glob_file", "before");
  std::filesystem::remove(data_file(cx_, "STAN_KAS.DBF"));
  EXPECT_FALSE(open_kasa(cx_));
  EXPECT_EQ(text_var(cx_, "glob_file"), "KODY") << "STAN_KAS leaves glob_file as it was";
}

}  // namespace
}  // namespace qel::data
