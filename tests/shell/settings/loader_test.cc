#include "shell/settings/loader.h"

#include "settings_fixture.h"
#include "shell/settings/catalogue_settings.h"
#include "shell/settings/groups.h"
#include "shell/settings/std_param.h"

namespace qel::shell::settings {

namespace fs = std::filesystem;

class Loader : public SettingsTest {};

TEST_F(Loader, MissingReadOrCreateFileIsWrittenWithTheDefaults) {
  EXPECT_FALSE(load_group(cx, groups::kStd));
  ASSERT_TRUE(fs::exists(data / "STD.MEM"));
  vars::VarStore file = read_mem(data / "STD.MEM");
  EXPECT_EQ(file.get("std_nip").text(), "000-000-00-00");
  EXPECT_EQ(file.get("std_lab_drk").text(), "DYMO LabelWriter 450");
  EXPECT_EQ(file.get("std_param").text(), kWzorParam);
  EXPECT_FALSE(file.exists("wzor_param"));  // program-wide, never part of the file
}

TEST_F(Loader, OlderFileKeepsDefaultsForWhatItLacksAndIsNotRewritten) {
  // IND_UKL.MEM of an older version, without the layouts 9 to 12.
  write_mem(data / "IND_UKL.MEM", {{"ind_u_t1", Value("Q")}, {"ind_u_u1", Value("XX-XX")}});
  const std::string before = testkit::read_file(data / "IND_UKL.MEM");
  EXPECT_TRUE(load_group(cx, groups::kIndUkl));
  EXPECT_EQ(v().get("ind_u_t1").text(), "Q");
  EXPECT_EQ(v().get("ind_u_t2").text(), "B");  // default in force
  EXPECT_EQ(v().get("ind_u_u12").text(), "");
  EXPECT_EQ(testkit::read_file(data / "IND_UKL.MEM"), before);
}

TEST_F(Loader, ReadingAddsWhatTheGroupDoesNotDeclare) {
  write_mem(data / "S_INFO.MEM", {{"s_info_x", Value("a")}});
  write_mem(data / "DEF.MEM", {{"def_mrs", Value(7)}, {"def_extra", Value(true)}});
  load_group(cx, groups::kSInfo);
  load_group(cx, groups::kDef);
  EXPECT_EQ(v().get("s_info_x").text(), "a");
  EXPECT_EQ(v().get("def_mrs").number(), 7);
  EXPECT_TRUE(v().get("def_extra").logical());
}

TEST_F(Loader, ReadIfPresentNeverCreates) {
  for (const Group* g : {&groups::kFk, &groups::kVyken, &groups::kKols, &groups::kConPar,
                         &groups::kWis, &groups::kVud, &groups::kLoj, &groups::kPex}) {
    EXPECT_FALSE(load_group(cx, *g)) << g->file;
    EXPECT_FALSE(fs::exists(data / std::string(g->file))) << g->file;
  }
  EXPECT_TRUE(fs::is_empty(data));
  EXPECT_TRUE(fs::is_empty(cdrive));
  EXPECT_EQ(v().get("vud_n3").text(), "Serwis nr 3");  // no car-service folder: defaults
}

// A read-or-create group is made when it is missing wherever it is read,
// with the values in force (the defaults for what nobody declared yet); a
// read-if-present group is never made.
TEST_F(Loader, AReadingOfAMissingReadOrCreateFileMakesIt) {
  const int errors = cx.errors().count();
  EXPECT_FALSE(read_group(cx, groups::kImpz));
  EXPECT_EQ(cx.errors().count(), errors) << "no error 1 for the missing file";
  ASSERT_TRUE(fs::exists(data / "IMPZ.MEM"));
  EXPECT_EQ(read_mem(data / "IMPZ.MEM").get("impz_pth").text(), v().get("impz_pth").text());
  v().set("impz_pth", Value("d:\\zam"));
  fs::remove(data / "IMPZ.MEM");
  read_group(cx, groups::kImpz);
  EXPECT_EQ(read_mem(data / "IMPZ.MEM").get("impz_pth").text(), "d:\\zam") << "in force stays";
  v().set("impz_pth", Value("e:\\inny"));
  EXPECT_TRUE(read_group(cx, groups::kImpz));  // there now: read, not written
  EXPECT_EQ(v().get("impz_pth").text(), "d:\\zam");
  EXPECT_FALSE(read_group(cx, groups::kWis));
  EXPECT_FALSE(fs::exists(data / std::string(groups::kWis.file)));
}

TEST_F(Loader, UserFolderFiskOverridesOnlyWhatItHolds) {
  write_mem(data / "FISK.MEM", {{"fisk_opc", Value("T")}, {"fisk_port", Value(6000)}});
  write_mem(cdrive / "fisk.mem", {{"fisk_port", Value(7777)}});
  load_group(cx, groups::kFisk);
  EXPECT_EQ(v().get("fisk_port").number(), 7777);
  EXPECT_EQ(v().get("fisk_opc").text(), "T");             // the data folder's value
  EXPECT_EQ(v().get("fisk_ip").text(), "192.168.1.100");  // the default
}

TEST_F(Loader, LoginReadsTheUsersCopiesOverWhatIsInForce) {
  v().declare("line_adr1", Value("Firma ABC"));
  write_mem(cdrive / "FISK.MEM", {{"fisk_port", Value(7777)}});
  load_group(cx, groups::kFisk);
  load_group(cx, groups::kLogo);
  load_group(cx, groups::kPex);
  write_mem(tmp.path() / "u2" / "FISK.MEM", {{"fisk_opc", Value("HD")}});
  write_mem(tmp.path() / "u2" / "PEX.MEM", {{"pex_cent_dop", Value("/C")}});
  write_mem(tmp.path() / "u2" / "LOGO.MEM",
            {{"mb_logo1", Value("X")}, {"mb_logo_fak", Value("T")}});
  v().declare("has_folder", Value((tmp.path() / "u2").string()));
  read_user_copies(cx);
  EXPECT_EQ(v().get("fisk_opc").text(), "HD");
  EXPECT_EQ(v().get("fisk_port").number(), 7777);  // the earlier user's value stays
  EXPECT_EQ(v().get("pex_cent_dop").text(), "/C");
  EXPECT_EQ(v().get("mb_logo_fak").text(), "T");
  EXPECT_EQ(v().get("mb_logo1").text(), "Firma ABC");
  EXPECT_EQ(read_mem(data / "FISK.MEM").get("fisk_opc").text(), "N");  // nothing written back
}

TEST_F(Loader, DataFolderComesFromTheStartFolder) {
  v().declare("cur_dir", Value((tmp.path() / "start").string()));
  load_group(cx, groups::kWinQel);
  EXPECT_EQ(v().get("sys_dir").text(), "");
  EXPECT_FALSE(fs::exists(tmp.path() / "start"));
  write_mem(tmp.path() / "start" / "WIN_QEL.MEM", {{"sys_dir", Value("d:\\dane")}});
  EXPECT_TRUE(load_group(cx, groups::kWinQel));
  EXPECT_EQ(v().get("sys_dir").text(), "d:\\dane");
  v().set("sys_dir", Value("e:\\qel"));
  ASSERT_TRUE(write_group(cx, groups::kWinQel, Folder::Start));
  EXPECT_EQ(read_mem(tmp.path() / "start" / "WIN_QEL.MEM").get("sys_dir").text(), "e:\\qel");
}

TEST_F(Loader, UnmappedDriveOrShareHoldsNothing) {
  v().release(drive_variable('c'));
  write_mem(cdrive / "PEX.MEM", {{"pex_cent_adr", Value("central")}});
  load_group(cx, groups::kPex);
  EXPECT_EQ(v().get("pex_cent_adr").text(), "");
  v().declare("has_folder", Value("\\\\server\\share"));
  load_group(cx, groups::kPex);
  EXPECT_EQ(v().get("pex_cent_adr").text(), "");
}

TEST_F(Loader, PexIsReadFromTheUserFolderOnly) {
  write_mem(data / "PEX.MEM", {{"pex_cent_adr", Value("data")}});
  load_group(cx, groups::kPex);
  EXPECT_EQ(v().get("pex_cent_adr").text(), "");
  write_mem(cdrive / "PEX.MEM", {{"pex_cent_adr", Value("user")}});
  load_group(cx, groups::kPex);
  EXPECT_EQ(v().get("pex_cent_adr").text(), "user");
}

TEST_F(Loader, LogoFallsBackToTheVehicleSalesFileThenTheUserCopy) {
  v().declare("line_adr1", Value("Firma ABC"));
  load_group(cx, groups::kLogo);  // missing everywhere
  EXPECT_TRUE(fs::is_empty(data));
  EXPECT_EQ(v().get("mb_logo_fak").text(), "N");
  EXPECT_EQ(v().get("mb_logo1").text(), "Firma ABC");

  write_mem(sibling("win_yop") / "logo.mem",
            {{"mb_logo1", Value("X")}, {"mb_logo_fak", Value("T")}, {"mb_logo_pth", Value("y")}});
  write_mem(cdrive / "LOGO.MEM", {{"mb_logo_pth", Value("u")}});
  load_group(cx, groups::kLogo);
  EXPECT_EQ(v().get("mb_logo_fak").text(), "T");
  EXPECT_EQ(v().get("mb_logo_pth").text(), "u");
  EXPECT_EQ(v().get("mb_logo1").text(), "Firma ABC");  // whatever the file held
  EXPECT_EQ(v().get("mb_logo3").text(), "Firma ABC");

  write_mem(data / "LOGO.MEM", {{"mb_logo_fak", Value("D")}});  // the data folder's file wins
  load_group(cx, groups::kLogo);
  EXPECT_EQ(v().get("mb_logo_fak").text(), "D");
}

TEST_F(Loader, KlascOfTheVehicleSalesFolderKeepsTheDataFolderOut) {
  load_group(cx, groups::kSerwis);  // ser_pth_yop "..\..\win_yop\dane"
  write_mem(sibling("win_yop") / "KLASC.MEM", {{"kls_1", Value("Osobowe")}});
  load_group(cx, groups::kKlasc);
  EXPECT_EQ(v().get("kls_1").text(), "Osobowe");
  EXPECT_FALSE(fs::exists(data / "KLASC.MEM"));

  fs::remove(sibling("win_yop") / "KLASC.MEM");
  load_group(cx, groups::kKlasc);
  EXPECT_TRUE(fs::exists(data / "KLASC.MEM"));  // read or create in the data folder
}

TEST_F(Loader, ActiveMonthOfWarehouseOneCreatesItsFolder) {
  load_group(cx, groups::kMiesiac);
  vars::VarStore file = read_mem(data / "mag_01" / "MIESIAC.MEM");
  EXPECT_EQ(file.get("mmm_miesiac").number(), 1);
  EXPECT_EQ(file.get("mmm_rok").number(), 2024);
  clock->set(*DateTime::from_parts(2024, 3, 1, 8, 0, 0));  // a later start keeps the month
  load_group(cx, groups::kMiesiac);
  EXPECT_EQ(v().get("mmm_miesiac").number(), 1);
}

TEST_F(Loader, KartCenTakesTheStaffFilesFromTheVehicleSalesFolder) {
  load_group(cx, groups::kSerwis);
  load_group(cx, groups::kKartCen);  // first start: written with the defaults
  EXPECT_EQ(read_mem(data / "KART_CEN.MEM").get("cent_ppth").text(), "..\\..\\win_yop\\dane");
  EXPECT_EQ(v().get("cent_yop").text(), "");  // no completion without a read

  write_mem(data / "KART_CEN.MEM", {{"cent_ppth", Value("")}, {"cent_ptyp", Value("XOT")}});
  const std::string before = testkit::read_file(data / "KART_CEN.MEM");
  load_group(cx, groups::kKartCen);
  EXPECT_EQ(v().get("cent_yop").text(), "..\\..\\win_yop\\dane");
  EXPECT_EQ(v().get("cent_ppth").text(), "..\\..\\win_yop\\dane");
  EXPECT_EQ(v().get("cent_ptyp").text(), "YOP");
  EXPECT_EQ(testkit::read_file(data / "KART_CEN.MEM"), before);
}

TEST_F(Loader, DamagedFileReportsAndLeavesTheDefaults) {
  std::vector<int> errors;
  cx.errors().set_handler([&](const ErrorEvent& e) {
    errors.push_back(e.number);
    return ErrorAction::Continue;
  });
  write_mem(data / "DEF.MEM", {{"def_mrs", Value(9)}, {"def_mrd", Value(8)}});
  std::string bytes = testkit::read_file(data / "DEF.MEM");
  bytes.resize(bytes.size() - 5);
  testkit::write_file(data / "DEF.MEM", bytes);
  EXPECT_FALSE(load_group(cx, groups::kDef));
  EXPECT_EQ(errors, std::vector<int>{err::kMemFileInvalid});
  EXPECT_EQ(v().get("def_mrs").number(), 5);
  EXPECT_EQ(v().get("def_mrd").number(), 2);
  EXPECT_EQ(testkit::read_file(data / "DEF.MEM"), bytes);  // not replaced by the defaults
}

TEST_F(Loader, FirstStartInAnEmptyDataFolderWritesEveryReadOrCreateGroup) {
  load_catalogue(cx);
  for (const Group* g : catalogue()) {
    if (g->file.empty()) continue;
    bool creates = false;
    for (const Reading& r : g->readings) creates = creates || r.rule == Rule::ReadOrCreate;
    const fs::path where = g == &groups::kMiesiac ? data / "mag_01" : data;
    EXPECT_EQ(fs::exists(where / std::string(g->file)), creates) << g->file;
  }
  // A second start reads what the first one wrote and writes nothing.
  const auto stamp = fs::last_write_time(data / "STD.MEM");
  load_catalogue(cx);
  EXPECT_EQ(fs::last_write_time(data / "STD.MEM"), stamp);
}

TEST_F(Loader, MarkersAreOnlyTestedForExistence) {
  EXPECT_FALSE(marker_exists(cx, "CDB.MEM"));
  testkit::write_file(data / "cdb.mem", "not a memory file");
  EXPECT_TRUE(marker_exists(cx, "CDB.MEM"));
}

}  // namespace qel::shell::settings
