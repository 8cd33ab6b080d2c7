// The supplier price list of format N: the table the price-list import
// makes for it is the one the goods-list import opens as CEN_ZEW, and a
// list file's names are found in it.
#include <filesystem>

#include "data/files.h"
#include "import_fixture.h"
#include "platform/store/session.h"
#include "prices/list_import.h"
#include "prices/price_lists.h"
#include "stock/import/imp_settings.h"
#include "stock/import/read_z_plk.h"
#include "testkit/temp_dir.h"

namespace qel::stock::testing {
namespace {

// Runs two imports one after the other on the same data folder. The price import turns a
// tab-separated text into a price table, and the goods-list window then opens that table as
// CEN_ZEW and takes the item's name from it. Both use the same alias, so the table is closed in
// between, and the second set of settings is saved before the window opens.
class NPriceList : public ImportTest {};

TEST_F(NPriceList, TheGoodsListImportReadsTheListThePriceImportMade) {
  // The 1 at the end of these names is the list number passed to list_settings below. The first
  // entry spells out std::pair so that the plain braces after it convert to the same type.
  for (const auto& [name, v] : {std::pair{"cen_frm1", Value("N")},
                                {"cen_trg1", Value("LISTY\\L1")},
                                {"cen_src1", Value("SRC")},
                                {"cen_plk1", Value("n.txt")},
                                {"cen_wal1", Value("PLN")},
                                {"cen_main", Value(1.0)},
                                {"glob_vat_a", Value(23.0)}})
    cx_.vars->set(name, v);
  std::filesystem::create_directories(dir_.path() / "SRC");
  // PQ12RS34 is also what the goods list's "XY00KPQ12RS34" is reduced to, and this common code
  // joins the two files.
  testkit::write_file(
      dir_.path() / "SRC" / "n.txt",
      text::from_utf8("07\tPQ12RS34\tFiltr oleju\t100,00\t25\r\n", text::CodePage::Win1250));
  const prices::ListSettings l = prices::list_settings(cx_, 1);
  ASSERT_EQ(prices::open_list(cx_, l), prices::ListOpen::Opened);
  prices::import_list(cx_, l);
  EXPECT_EQ(s().reccount("CEN_ZEW"), 1u);
  // With the table closed here, the CEN_ZEW area found later can only be the one the window
  // opened.
  s().close(s().area_of("CEN_ZEW"));
  EXPECT_TRUE(data::data_file_exists(cx_, "LISTY\\L1\\CENY_MN.DBF"));

  cx_.vars->set("imp_pth", Value(folder_.string()));
  cx_.vars->set("imp_typ", Value("F"));
  cx_.vars->set("imp_tpl", Value("RIC240*"));
  cx_.vars->set("imp_adr", Value("01"));
  ASSERT_TRUE(save_imp(cx_, 1, false));
  write("RIC240A", {cols({{1, "REK1"},
                          {34, "01"},
                          {37, "XY00KPQ12RS34"},
                          {58, "00003"},
                          {76, "0000010000"},
                          {90, "0000002500"},
                          {115, "LOK1"},
                          {163, "M"}})});
  ReadZPlk w(cx_);
  w.open("PZ.");
  const int list = s().area_of("CEN_ZEW");
  ASSERT_NE(list, 0);
  EXPECT_EQ(text::upper(s().area(list)->table->path().stem().string()), "CENY_MN");
  w.pole_pok("RIC240A");
  w.bt_read();
  ASSERT_EQ(impt_rows(), 1u);
  EXPECT_EQ(impt(1, "kod_prod"), "PQ12RS34");
  // The goods list carries no name, so this text can only come from the price table.
  EXPECT_EQ(impt(1, "nazwa"), "Filtr oleju");
}

}  // namespace
}  // namespace qel::stock::testing
