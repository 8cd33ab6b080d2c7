// open_all and open_ktr over a data folder built by the structure verification.
#include <gtest/gtest.h>

#include "data/open/open_tables.h"
#include "data/register_data.h"
#include "open_test_kit.h"
#include "platform/interp/interpreter.h"
#include "platform/vars/var_store.h"
#include "sibling_folders.h"

namespace qel::data {
namespace {

using testing::AreaHolds;

// Every table of open_all and open_ktr: area, alias, file and the order left set.
const AreaHolds kMainAreas[] = {
    {44, "KODY", "KODY", 1},        {7, "TAB_KUR", "TAB_KUR", 1},  {5, "ODB", "ODBIORCY", 0},
    {105, "ODC", "ODB_CENT", 0},    {6, "DST", "DOSTAWCY", 0},     {598, "KNTK", "KONTAKTY", 0},
    {599, "KTRG", "KATEGOR", 0},    {597, "KLUCZE", "KLUCZE", 0},  {9, "STF", "STREFY", 0},
    {10, "FAKT", "FAKTURY", 1},     {11, "DOST", "DOSTAWY", 1},    {13, "FAKTZ", "FAKT_ZAL", 1},
    {14, "ADR", "ADRESY", 1},       {15, "CLA", "CLA", 1},         {16, "KPL", "KOMPLETY", 1},
    {19, "DCT", "DICT", 1},         {20, "FST", "FAST", 1},        {27, "MGS", "MAGAZYNY", 1},
    {28, "WPL", "WPLATY", 1},       {29, "NPR", "NUM_PAR", 1},     {41, "CS", "CENY_SPE", 1},
    {42, "OZN", "OZN_ODB", 1},      {45, "ZMA_O", "ZAM_ARCO", 1},  {48, "ZMA_D", "ZAM_ARCD", 1},
    {52, "WYD", "WYDANIA", 1},      {55, "HIB_DEK", "HIB_DEK", 1}, {56, "RAB_GR", "RAB_GR", 1},
    {57, "ZAMIEN", "ZAMIEN", 1},    {60, "KNOT", "KONTRAKT", 1},   {64, "DPZ", "DEPOZYTY", 1},
    {65, "PKT", "PUNKTY", 0},       {80, "ZS", "ZESTAWY", 1},      {81, "ZLW", "ZLC_QORV", 1},
    {82, "ZLT", "ZLC_ZEMB", 1},     {83, "ZLP", "ZLC_PART", 1},    {84, "STN", "STANOWIS", 1},
    {85, "GRP", "GRUPY", 1},        {86, "GRI", "GR_LISTA", 1},    {88, "ODZ", "ODDZIALY", 1},
    {101, "CN", "CENNIK", 1},       {102, "CNZ", "CENNIK", 1},     {106, "DEW", "CENY_DEW", 0},
    {700, "CRM", "CRM", 1},         {701, "CRK", "CRM_KAT", 1},    {702, "C_READ", "CRM_READ", 1},
    {703, "T_STAT", "TRN_STAT", 1},
};

class OpenAll : public testing::OpenTest {};

TEST_F(OpenAll, LeavesEveryAliasInItsAreaWithItsOrder) {
  ASSERT_TRUE(open_all(cx_)) << text_var(cx_, "glob_file");
  for (const AreaHolds& h : kMainAreas) expect_holds(h);
  EXPECT_EQ(s().used_areas().size(), std::size(kMainAreas)) << "nothing else is open";
  EXPECT_NE(runtime(cx_).current_database(), nullptr);
  EXPECT_EQ(runtime(cx_).current_database()->name(), "QEL");

  const vars::Array* wal = cx_.vars->array("tb_wal");
  ASSERT_NE(wal, nullptr);
  std::vector<std::string> codes;
  for (const Value& v : wal->cells()) codes.push_back(v.text());
  EXPECT_EQ(codes, (std::vector<std::string>{"PLN", "EUR", "USD", "GBP", "SEK"}));
  EXPECT_EQ(cx_.vars->get("akt_stan_m").number(), 0);
  EXPECT_EQ(cx_.vars->get("akt_stan_f").number(), 0);
  EXPECT_FALSE(cx_.vars->get("test_grad").logical());
}

TEST_F(OpenAll, SeedsTheRowsTheSystemExpects) {
  ASSERT_TRUE(open_all(cx_));
  std::vector<std::string> symbols;
  for (const Value& v : column("HIB_DEK", "symbol")) symbols.push_back(v.text());
  std::sort(symbols.begin(), symbols.end());
  EXPECT_EQ(symbols, (std::vector<std::string>{"MM", "PW", "RW"}));
  s().go_top("HIB_DEK");
  EXPECT_EQ(s().field("HIB_DEK", "kod")->number(), 9999);
  EXPECT_EQ(s().field("HIB_DEK", "nazwa")->text().substr(0, 11), "DOKUMENT MM");
  EXPECT_EQ(s().field("HIB_DEK", "konto")->text(), "000-0000-000000");
  EXPECT_EQ(text::rtrim(s().field("HIB_DEK", "ceny")->text()), "ZD");

  ASSERT_EQ(count("GRP"), 1u);
  s().go_top("GRP");
  EXPECT_EQ(s().field("GRP", "pozycja")->number(), 0);
  EXPECT_EQ(text::rtrim(s().field("GRP", "nazwa")->text()), "- wszystkie towary -");

  std::vector<std::string> kinds;
  for (const Value& v : column("T_STAT", "trans_typ")) kinds.push_back(v.text());
  EXPECT_EQ(kinds, (std::vector<std::string>{"CRM", "STN"}));

  EXPECT_EQ(s().reccount("CRK"), 27u);
  s().go(8, "CRK");
  EXPECT_EQ(text::rtrim(s().field("CRK", "opis")->text()), "sprzedaż");
  EXPECT_EQ(s().field("CRK", "fix")->text(), "N");
  s().go(27, "CRK");
  EXPECT_EQ(s().field("CRK", "kategoria")->number(), 2);
  EXPECT_EQ(s().field("CRK", "sub_kat")->number(), 15);
  EXPECT_EQ(text::rtrim(s().field("CRK", "opis")->text()), "podziękowanie za zakup");
  EXPECT_EQ(s().field("CRK", "fix")->text(), " ");
}

TEST_F(OpenAll, SeedsOnlyWhatIsMissing) {
  add("HIB_DEK", {{"symbol", Value("RW")}, {"kod", Value(12)}});
  add("CRM_KAT", {{"kategoria", Value(1)}, {"opis", Value("jedyna")}});
  add("GRUPY", {{"pozycja", Value(0)}, {"nazwa", Value("wszystko")}});
  add("TRN_STAT", {{"trans_typ", Value("STN")}});
  ASSERT_TRUE(open_all(cx_));
  std::vector<std::string> symbols;
  for (const Value& v : column("HIB_DEK", "symbol")) symbols.push_back(v.text());
  std::sort(symbols.begin(), symbols.end());
  EXPECT_EQ(symbols, (std::vector<std::string>{"MM", "PW", "RW"})) << "RW of any kod counts";
  EXPECT_EQ(s().reccount("CRK"), 1u);
  EXPECT_EQ(count("GRP"), 1u);
  EXPECT_EQ(count("T_STAT"), 2u);
}

TEST_F(OpenAll, ASecondCallOpensNothingNewAndRepeatsItsEveryCallSteps) {
  for (int i = 1; i <= 25; ++i) add("WYDANIA", {{"wydanie", Value(i)}, {"rok", Value(24)}});
  add("TAB_KUR", {{"waluta", Value("EUR")}});
  add("TAB_KUR", {{"waluta", Value("USD")}});
  ASSERT_TRUE(open_all(cx_));
  EXPECT_EQ(s().recno("WYD"), 5u) << "20 records before the last of 25";
  s().go_bottom("TAB_KUR");
  s().go_bottom("WYD");
  store::Table* kody = s().area(44)->table.get();
  add("CENNIK", {{"indeks", Value(0)}, {"nazwa", Value("pusty")}});
  add("CENNIK", {{"indeks", Value(5)}, {"nazwa", Value("towar")}});
  s().go_bottom("CN");

  ASSERT_TRUE(open_all(cx_));
  EXPECT_EQ(s().area(44)->table.get(), kody) << "KODY stayed open";
  EXPECT_EQ(s().recno("TAB_KUR"), 1u);
  EXPECT_EQ(s().recno("WYD"), 5u);
  std::vector<double> goods;
  for (const Value& v : column("CN", "indeks")) goods.push_back(v.number());
  EXPECT_EQ(goods, (std::vector<double>{5})) << "the card with indeks 0 is deleted";
  EXPECT_EQ(s().used_areas().size(), std::size(kMainAreas));
}

TEST_F(OpenAll, AFewRecordsOfWydaniaLeaveItAtTheFirst) {
  for (int i = 1; i <= 3; ++i) add("WYDANIA", {{"wydanie", Value(i)}, {"rok", Value(24)}});
  ASSERT_TRUE(open_all(cx_));
  EXPECT_EQ(s().recno("WYD"), 1u);
  EXPECT_FALSE(s().eof("WYD"));
}

struct MissingCase {
  const char* file;       // removed from the data folder
  const char* glob_file;  // what open_all reports
  int still_open;         // an area opened before it
};

TEST_F(OpenAll, NamesTheFirstTableThatDidNotOpen) {
  for (MissingCase c :
       {MissingCase{"TAB_KUR", "TAB_KUR", 44}, MissingCase{"KATEGOR", "KATEGOR", 598},
        MissingCase{"ZAM_ARCO", "ZMA_O", 42}, MissingCase{"CENNIK", "CENNIK", 88},
        MissingCase{"TRN_STAT", "TRN_STAT", 702}}) {
    close_all(cx_);
    std::filesystem::path moved = dir_ / "moved.dbf";
    std::filesystem::rename(data_file(cx_, std::string(c.file) + ".DBF"), moved);
    EXPECT_FALSE(open_all(cx_)) << c.file;
    EXPECT_EQ(text_var(cx_, "glob_file"), c.glob_file);
    EXPECT_NE(s().area(c.still_open), nullptr) << c.file;
    std::filesystem::rename(moved, dir_ / (std::string(c.file) + ".DBF"));
  }
}

TEST_F(OpenAll, WithoutTheMainDatabaseNamesKody) {
  std::filesystem::remove(data_file(cx_, "QEL.DBC"));
  EXPECT_FALSE(open_all(cx_));
  EXPECT_EQ(text_var(cx_, "glob_file"), "KODY");
}

TEST_F(OpenAll, TakesTheCustomerRelationTableOfTheCarServiceSystem) {
  cx_.vars->declare("std_crm_vud", Value(1));
  cx_.vars->declare("ser_pth", Value("vud"));
  ASSERT_TRUE(open_all(cx_)) << "no VUD.DBC: the own table";
  EXPECT_EQ(folder_of("CRM"), dir_.path().filename().string());

  close_all(cx_);
  testing::make_vud(dir_ / "vud", 1);
  ASSERT_TRUE(open_all(cx_));
  EXPECT_EQ(folder_of("CRM"), "vud");
  EXPECT_EQ(s().area_of("CRM"), 700);
  s().go_top("CRM");
  EXPECT_EQ(s().field("CRM", "status")->text(), "VUD");
  EXPECT_EQ(runtime(cx_).current_database()->name(), "QEL");

  close_all(cx_);
  cx_.vars->set("std_crm_vud", Value(0));
  ASSERT_TRUE(open_all(cx_));
  EXPECT_EQ(folder_of("CRM"), dir_.path().filename().string());
}

TEST_F(OpenAll, OpensTheMainSupplierPriceList) {
  std::filesystem::create_directories(dir_ / "cenniki");
  make_table("cenniki/CENY_SB.DBF", {{"KOD_PROD", 'C', 20}, {"CENA", 'N', 12, 2}});
  cx_.vars->declare("cen_main", Value(2));
  cx_.vars->declare("cen_frm2", Value("S"));
  cx_.vars->declare("cen_trg2", Value("cenniki"));
  ASSERT_TRUE(open_all(cx_));
  EXPECT_EQ(s().area_of("CEN_ZEW"), 103);
  EXPECT_EQ(file_in(103), "CENY_SB");
  EXPECT_EQ(s().area_of("SG"), 109);
  EXPECT_EQ(file_in(109), "S_GRAD");
  EXPECT_TRUE(cx_.vars->get("test_grad").logical());

  close_all(cx_);
  cx_.vars->set("cen_frm2", Value("X"));
  ASSERT_TRUE(open_all(cx_));
  EXPECT_EQ(s().area_of("CEN_ZEW"), 0) << "a letter that names no table opens nothing";
  EXPECT_FALSE(cx_.vars->get("test_grad").logical());
}

TEST_F(OpenAll, TheConsoleLanguageReachesTheProceduresByName) {
  register_data(cx_.registry());
  interp::Interpreter in(cx_);
  ASSERT_TRUE(in.run("DO open_all"));
  ASSERT_TRUE(in.run("DO open_mag WITH 2"));
  ASSERT_TRUE(in.run("ok = open_vud(\"nowhere\")"));
  EXPECT_EQ(s().area_of("CN"), 101);
  EXPECT_EQ(folder_of("MG"), "MAG_02");
  EXPECT_EQ(cx_.vars->get("mag_pth").text(), "MAG_02");
  EXPECT_FALSE(cx_.vars->get("ok").logical());
  for (const char* name : {"open_all", "open_ktr", "open_mag", "open_dok", "open_kasa", "open_vud",
                           "open_jux", "open_cen_zew", "check_kdp", "def_mags", "mag_name",
                           "has_og", "comm_line", "com_line", "imp_dat", "cnv_bazy_pl"})
    EXPECT_TRUE(cx_.registry().has(name)) << name;
}

class OpenKtr : public testing::OpenTest {
 protected:
  std::vector<std::string> nip_0() {
    std::vector<std::string> out;
    for (const Value& v : column("ODB", "nip_0")) out.push_back(text::rtrim(v.text()));
    return out;
  }
};

TEST_F(OpenKtr, FillsTheNormalisedTaxNumbersOnce) {
  add("ODBIORCY", {{"kod", Value(1)}, {"nip", Value("PL123-456-7890")}});
  add("ODBIORCY", {{"kod", Value(2)}});
  add("ODBIORCY", {{"kod", Value(3)}, {"nip", Value("987 65 43")}});
  ASSERT_TRUE(open_ktr(cx_));
  EXPECT_EQ(nip_0(), (std::vector<std::string>{"PL1234567890", "", "9876543"}));
  EXPECT_EQ(s().order_number(*s().area(5)), 1) << "order 1 after a fill";
  EXPECT_EQ(s().order_number(*s().area(6)), 0) << "no suppliers, no fill";
  EXPECT_EQ(runtime(cx_).current_database()->name(), "QEL");
}

TEST_F(OpenKtr, AFileWhoseFirstTaxedCardHasItsNumberIsLeftAlone) {
  add("ODBIORCY", {{"kod", Value(1)}, {"nip", Value("111")}, {"nip_0", Value("111")}});
  add("ODBIORCY", {{"kod", Value(2)}, {"nip", Value("222")}});
  ASSERT_TRUE(open_ktr(cx_));
  EXPECT_EQ(nip_0(), (std::vector<std::string>{"111", ""}));
  EXPECT_EQ(s().order_number(*s().area(5)), 0);
}

TEST_F(OpenKtr, ANumberWithoutDigitsAtTheTopDoesNotRewriteTheFileAgain) {
  add("ODBIORCY", {{"kod", Value(1)}, {"nip", Value("---")}});
  add("ODBIORCY", {{"kod", Value(2)}, {"nip", Value("222")}});
  add("ODBIORCY", {{"kod", Value(3)}, {"nip", Value("333")}});
  ASSERT_TRUE(open_ktr(cx_));
  EXPECT_EQ(nip_0(), (std::vector<std::string>{"", "222", "333"}));
  s().go(3, "ODB");
  s().replace("ODB", {{"nip_0", Value("changed")}});
  ASSERT_TRUE(open_ktr(cx_));
  EXPECT_EQ(nip_0(), (std::vector<std::string>{"", "222", "changed"}));
}

TEST_F(OpenKtr, ShowsItsNoticesWhileItWorks) {
  ASSERT_TRUE(open_ktr(cx_));
  std::vector<std::string> notices;
  for (const auto& sh : dialogs_->shown())
    if (sh.kind == ui::Shown::Kind::Notice) notices.push_back(sh.text);
  EXPECT_EQ(notices,
            (std::vector<std::string>{"C Z E K A J . . . trwa weryfikacja kartoteki klientów...",
                                      "C Z E K A J . . . trwa weryfikacja kartoteki dostawców...",
                                      "C Z E K A J . . . "}));
}

TEST_F(OpenKtr, TakesTheCentralFilesTheSettingsName) {
  testing::make_xot(dir_ / "central", "CENTRALA");
  cx_.vars->declare("cent_typ", Value("XOT"));
  cx_.vars->declare("cent_pth", Value("central"));
  cx_.vars->declare("cent_dtyp", Value("XOT"));
  cx_.vars->declare("cent_dpth", Value("central\\"));
  cx_.vars->declare("cent_ptyp", Value("XOT"));
  cx_.vars->declare("cent_ppth", Value("central"));
  ASSERT_TRUE(open_ktr(cx_));
  for (const char* alias : {"ODB", "KTRG", "KNTK", "KLUCZE", "DST", "PRAC"})
    EXPECT_EQ(folder_of(alias), "central") << alias;
  EXPECT_EQ(s().area_of("ODB"), 5);
  EXPECT_EQ(s().area_of("DST"), 6);
  EXPECT_EQ(s().area_of("PRAC"), 630);
  EXPECT_EQ(folder_of("ODC"), dir_.path().filename().string()) << "the debtor file is own";
  s().go_top("ODB");
  EXPECT_EQ(text::rtrim(s().field("ODB", "nazwa")->text()), "CENTRALA");
  EXPECT_EQ(runtime(cx_).current_database()->name(), "QEL");
}

TEST_F(OpenKtr, ACentralTableThatDoesNotOpenLeavesItsAreaEmpty) {
  testing::make_xot(dir_ / "central", "CENTRALA");
  std::filesystem::remove(dir_ / "central" / "KLUCZE.DBF");
  cx_.vars->declare("cent_typ", Value("XOT"));
  cx_.vars->declare("cent_pth", Value("central"));
  cx_.vars->declare("cent_ptyp", Value("YOP"));
  cx_.vars->declare("cent_ppth", Value("central"));
  EXPECT_TRUE(open_ktr(cx_));
  EXPECT_EQ(s().area(597), nullptr);
  EXPECT_EQ(folder_of("ODB"), "central");
  EXPECT_EQ(s().area(630), nullptr) << "no YOP.DBC there";
}

TEST_F(OpenKtr, AMissingOwnTableGivesFalse) {
  std::filesystem::remove(data_file(cx_, "KLUCZE.DBF"));
  EXPECT_FALSE(open_ktr(cx_));
  EXPECT_EQ(text_var(cx_, "glob_file"), "KLUCZE");
}

}  // namespace
}  // namespace qel::data
