// Formats K and F: the K header and barcode rule, the F part codes and
// prices, its one-invoice and address checks and its splitting.
#include "stock/import/fixed_formats.h"
#include "import_fixture.h"
#include "platform/store/session.h"
#include "stock/import/imp_settings.h"
#include "stock/import/read_z_plk.h"

namespace qel::stock::testing {
namespace {

using ui::Answer;

// Checks the part-code splitter alone, then drives the ReadZPlk window in formats K and F, from
// files in the import folder to IMPT rows, dialogs and document lines. The fixture builds the
// lines by column and saves the import settings before it opens the window. A test then names a
// file with pole_pok and calls bt_read, with any dialog answer queued beforehand.
TEST(FCode, FlagAndCodeFromThePartCode) {
  // In these cases the code starts after the fifth character when "00" follows the first two, and
  // otherwise after the third. A K just before the code becomes the flag, while a Z there is
  // dropped and leaves the flag empty.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"XY00KPQ12RS34", "PQ12RS34", "K"},
      {"XYKPQ12RS34TU", "PQ12RS34TU", "K"},
      {"XYZPQ12RS34TU", "PQ12RS34TU", ""},
      {"", "", ""}};
  for (const auto& [spec, code, flag] : cases) {
    const FCode c = f_code(spec);
    EXPECT_EQ(c.code, code) << spec;
    EXPECT_EQ(c.flag, flag) << spec;
  }
}

class FixedTest : public ImportTest {
 protected:
  // Column 115 tells the invoices apart and column 34 is compared with imp_adr. The last field
  // ends at column 163, so a line takes 165 bytes with its CR LF.
  static std::string f_line(const std::string& lok, const std::string& adr = "01") {
    return cols({{1, "REK1"},
                 {34, adr},
                 {37, "XY00KPQ12RS34"},
                 {58, "00003"},
                 {76, "0000010000"},
                 {90, "0000002500"},
                 {115, lok},
                 {163, "M"}});
  }
  static std::string k_item(const std::string& kdk) {
    return cols({{2, "KS1"},
                 {36, "Syrop"},
                 {273, "2"},
                 {284, "12.00"},
                 {297, "9.50"},
                 {313, "12.83"},
                 {357, "8"},
                 {398, "SER1"},
                 {427, kdk}});
  }
  std::unique_ptr<ReadZPlk> window(const std::string& typ, const std::string& tpl) {
    cx_.vars->set("imp_pth", Value(folder_.string()));
    cx_.vars->set("imp_typ", Value(typ));
    cx_.vars->set("imp_tpl", Value(tpl));
    cx_.vars->set("imp_adr", Value("01"));
    cx_.vars->set("imp_nrz", Value(25.0));
    EXPECT_TRUE(save_imp(cx_, 1, false));
    auto w = std::make_unique<ReadZPlk>(cx_);
    w->open("PZ.");
    return w;
  }
};

TEST_F(FixedTest, KHeaderDatesAndTheBarcodeRule) {
  // Three lines come before the items, the second with the dates as year, month, day: "21.03.15"
  // is 15 March 2021. The two items differ only in the barcode, and the one with 7 digits gives no
  // row.
  write("D.kt0", {"TYTUL", cols({{65, "FK/100"}, {92, "21.03.15"}, {124, "21.04.14"}}), "dalej",
                  k_item("5901234567890"), k_item("1234567")});
  auto w = window("K", "*.kt0");
  EXPECT_FALSE(w->ch_vat);  // the file's own rates stay
  w->pole_pok("D.KT0");
  w->bt_read();
  ASSERT_EQ(impt_rows(), 1u);
  EXPECT_EQ(impt(1, "dokument"), "5901234567890");
  EXPECT_EQ(impt_num(1, "vat"), 8);
  EXPECT_EQ(impt_num(1, "cenaz"), 9.5);
  EXPECT_EQ(w->pole_dt, *Date::from_ymd(2021, 3, 15));
  EXPECT_EQ(cx_.vars->get("mb_termin").date(), *Date::from_ymd(2021, 4, 14));
  // The goods are added after the reading and under another name, so accepting must find them by
  // the barcode in info_1.
  goods(90, {{"info_1", Value("5901234567890")}, {"nazwa", Value("Syrop stary")}});
  start("PZ.");
  w->bt_akc();
  ASSERT_EQ(lines(), 1u);
  s().go_top("DOK");
  EXPECT_EQ(trade::num(s(), "DOK", "indeks"), 90);
}

TEST_F(FixedTest, FPricesAndTheRefusals) {
  write("RIC240A", {f_line("LOK1"), f_line("LOK1")});
  // One line with a foreign address refuses the whole file, including the first line, whose
  // address is right.
  write("RIC240B", {f_line("LOK1"), f_line("LOK1", "07")});
  write("INNY", {f_line("LOK1")});
  auto w = window("F", "*.");
  w->pole_pok("INNY");
  w->bt_read();
  EXPECT_EQ(dialogs_->last().text,
            "Nazwa pliku dostawy w formacie F musi zawierać tekst 'RIC240'...");
  w->pole_pok("RIC240B");
  w->bt_read();
  EXPECT_EQ(dialogs_->last().text,
            "Plik ma kod lokalizacji niezgodny z tym, który podałeś (07 zamiast: 01)");
  EXPECT_EQ(impt_rows(), 0u);
  w->pole_pok("RIC240A");
  w->bt_read();
  // Two lines of the same part stay two rows and are not added up.
  ASSERT_EQ(impt_rows(), 2u);
  EXPECT_EQ(impt(1, "kod_prod"), "PQ12RS34");
  EXPECT_EQ(impt(1, "nazwa"), "brak nazwy");  // no supplier price list open
  EXPECT_EQ(impt_num(1, "cenaz"), 75);
  EXPECT_EQ(impt_num(1, "cenas"), 125);
  EXPECT_EQ(impt_num(1, "ilosc"), 3);
}

TEST_F(FixedTest, SeveralInvoicesAreSplitIntoPiecesNamedSafely) {
  write("RIC240C", {f_line("A1"), f_line("../B2"), f_line("A1")});
  // A file already named .old must give way to the renamed list; the size of three full lines
  // below shows that it did.
  write("RIC240C.old", {"stary"});
  auto w = window("F", "*.");
  w->pole_pok("RIC240C");
  // The answer is queued first because bt_read asks about the splitting while it runs.
  dialogs_->answer(Answer::Yes);
  w->bt_read();
  EXPECT_EQ(impt_rows(), 0u);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "RIC240C_A1"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "RIC240C_B2"));  // no way out of the folder
  EXPECT_FALSE(std::filesystem::exists(folder_ / "RIC240C"));
  EXPECT_EQ(std::filesystem::file_size(folder_ / "RIC240C.old"), 3u * 165u);
  // The first and third lines share A1 and go into one piece although another invoice stands
  // between them.
  EXPECT_EQ(std::filesystem::file_size(folder_ / "RIC240C_A1"), 2u * 165u);
  EXPECT_EQ(w->lab_err, "Ilość znalezionych plików - 2");
}

}  // namespace
}  // namespace qel::stock::testing
