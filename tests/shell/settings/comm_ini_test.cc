#include "shell/settings/comm_ini.h"

#include "settings_fixture.h"
#include "shell/settings/installation.h"

namespace qel::shell::settings {

class CommIni : public SettingsTest {
 protected:
  FrameLayout run(Installation inst = {}) { return comm_ini(cx, inst); }
};

TEST_F(CommIni, VatRatesByDateAndLanguageMarker) {
  struct Case {
    int y, m, d;
    bool german;
    int a, b, c;
    const char* list;
  } cases[] = {
      {2010, 12, 31, false, 22, 7, 3, "22,07,03,00,-1,-2"},
      {2011, 1, 1, false, 23, 8, 5, "23,08,05,00,-1,-2"},
      {2010, 6, 1, true, 19, 7, 0, "19,07,00,-1,-2"},
      {2024, 1, 15, true, 19, 7, 0, "19,07,00,-1,-2"},
  };
  for (const auto& c : cases) {
    clock->set(*DateTime::from_parts(c.y, c.m, c.d, 8, 0, 0));
    std::filesystem::remove(data / "LANG.GER");
    if (c.german) testkit::write_file(data / "LANG.GER", "");
    run();
    EXPECT_EQ(v().get("glob_vat_a").number(), c.a) << c.list;
    EXPECT_EQ(v().get("glob_vat_b").number(), c.b) << c.list;
    EXPECT_EQ(v().get("glob_vat_c").number(), c.c) << c.list;
    EXPECT_EQ(v().get("glob_vat_lista").text(), c.list);
  }
}

TEST_F(CommIni, FrameGeometryFromScrMem) {
  FrameLayout f = run();
  EXPECT_EQ(f.top, 100);
  EXPECT_EQ(f.left, 20);
  EXPECT_EQ(f.height, 60);
  EXPECT_EQ(f.width, 750);
  EXPECT_EQ(f.min_height, 10);
  EXPECT_EQ(f.min_width, 450);
  EXPECT_TRUE(v().get("first").logical());
  EXPECT_FALSE(std::filesystem::exists(data / "SCR.MEM"));  // read if present only

  write_mem(data / "SCR.MEM", {{"scr_t", Value(5)}, {"scr_l", Value(0)}, {"scr_w", Value(900)}});
  f = run();
  EXPECT_EQ(f.top, 100);
  EXPECT_EQ(f.left, 20);
  EXPECT_EQ(f.width, 900);
  EXPECT_FALSE(v().get("first").logical());
  write_mem(data / "SCR.MEM", {{"scr_t", Value(300)}, {"scr_l", Value(40)}});
  f = run();
  EXPECT_EQ(f.top, 300);
  EXPECT_EQ(f.left, 40);
}

TEST_F(CommIni, DataVersionReplacesTheProgramsWhenPresent) {
  run();
  EXPECT_EQ(v().get("ver_nr").text(), "v.2.72e");
  write_mem(data / "VERSION.MEM", {{"ver_nr", Value("v.2.70")}, {"ver_dat", Value("2021.01.01")}});
  run();
  EXPECT_EQ(v().get("ver_nr").text(), "v.2.70");
  EXPECT_EQ(v().get("ver_dat").text(), "2021.01.01");
  EXPECT_EQ(v().get("ap_ver").text(), "v.2.72e");
}

TEST_F(CommIni, CaptionOfAnOfficeAndOfAFirm) {
  Installation inst;
  inst.line_adr1 = "  Firma ABC ";
  inst.line_adr2 = "ul. Długa 1";
  inst.line_adr3 = "Łódź";
  EXPECT_EQ(run(inst).caption, "(Tarmel-QEL v.2.72e) (Firma ABC ul. Długa 1 Łódź)");
  EXPECT_EQ(v().get("line_adr1").text(), "Firma ABC");
  inst.line_biuro = "1";
  EXPECT_EQ(run(inst).caption,
            "(Tarmel-QEL v.2.72e biuro rachunkowe) (Firma ABC ul. Długa 1 Łódź)");
  v().set("foa_adr1", Value("Klient"));
  EXPECT_EQ(comm_ini_caption(cx), "(Tarmel-QEL v.2.72e biuro rachunkowe) (Klient  )");
}

TEST_F(CommIni, WorkingStateTablesAndNames) {
  clock->set(*DateTime::from_parts(2012, 12, 31, 8, 0, 0));
  run();
  EXPECT_EQ(v().get("fk_naz").text(), "Faktura VAT");
  EXPECT_EQ(v().get("glob_dzis").date(), *Date::from_ymd(2012, 12, 31));
  clock->set(*DateTime::from_parts(2013, 1, 1, 8, 0, 0));
  run();
  EXPECT_EQ(v().get("fk_naz").text(), "Faktura");
  EXPECT_EQ(v().get("s_win").text().substr(0, 8), "234|202|");
  EXPECT_EQ(v().get("op_kat8").text(), "sprzedaż ");
  EXPECT_EQ(v().get("kt_kat15").text(), "podziękowanie za zakup");
  const vars::Array* stopka = v().array("vat_stopka");
  ASSERT_NE(stopka, nullptr);
  EXPECT_EQ(stopka->rows(), 10u);
  EXPECT_EQ(stopka->at(10, 1)->text(), "");
  EXPECT_EQ(stopka->at(10, 3)->number(), 0);
  EXPECT_TRUE(std::filesystem::exists(data / "TAB_KUR.MEM"));
  EXPECT_FALSE(std::filesystem::exists(data / "KONTO.MEM"));
}

TEST_F(CommIni, RegisteredProcedureReadsTheInstallationFile) {
  Installation inst;
  inst.line_adr1 = "Firma z pliku";
  const auto file = tmp.path() / std::string(kInstallationFile);
  ASSERT_TRUE(write_installation(file, inst));
  register_settings(cx.registry(), file);
  const Procedure* p = cx.registry().find("COMM_INI");
  ASSERT_NE(p, nullptr);
  std::vector<Value> args;
  (*p)(cx, args);
  EXPECT_EQ(v().get("line_adr1").text(), "Firma z pliku");
  EXPECT_EQ(v().get("ap_name").text(), "Tarmel-QEL");
}

}  // namespace qel::shell::settings
