// The work-order print: the barcode the print writes, the named values, the
// layouts each group chooses, the copies, the print date's guard, and a
// warranty order printed whole to PDF.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <set>

#include "platform/report/pdf_output.h"
#include "platform/text/codepage.h"
#include "service/workshop/print_options.h"
#include "service/workshop/work_order_print.h"
#include "service/workshop/workshop_tables.h"
#include "service/workshop/zlec_drk_window.h"
#include "workshop_fixture.h"

namespace qel::service::testing {
namespace {

std::string run(const std::string& cmd) {
  std::string out;
  if (FILE* p = ::popen(cmd.c_str(), "r")) {
    char buf[512];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

class ZlecDrkTest : public WorkshopTest {
 protected:
  void SetUp() override {
    WorkshopTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(make_workshop_tables(cx_, dir_.path() / "vud"));
    ASSERT_TRUE(open_workshop_tables(cx_, dir_.path() / "vud"));
    ASSERT_TRUE(s().append_blank("MAIN"));
    ASSERT_TRUE(s().replace("MAIN", {{"pozycja", Value(42)},
                                     {"marka", Value("Mazda")},
                                     {"model", Value("CX-5")},
                                     {"wersja", Value("SkyActiv")},
                                     {"nr_rej_pl", Value("PO 7777")},
                                     {"nr_nadwoz", Value("JMZKF6W1A00123456")},
                                     {"rodzaj", Value("O")}}));
    ASSERT_TRUE(s().append_blank("ODB"));
    ASSERT_TRUE(s().replace(
        "ODB",
        {{"kod", Value(321)}, {"nazwa_1", Value("Jan Kowalski")}, {"nip", Value("1234563218")}}));
    order(1234, 42,
          {{"serwis", Value(3)},
           {"typ_zlec", Value("G")},
           {"data", Value(*Date::from_ymd(2026, 3, 2))},
           {"nabywca", Value(321)},
           {"osoba", Value("Jan Kowalski")},
           {"uwagi", Value("Stuki")}});
    cx_.vars->set("std_param", Value(std::string(53, '0')));
    write_mem("WSKC.MEM", {{"wskc_3", Value(120.0, 2)}});
  }
  // Two operations of the catalogue, a part and a time record of order 1234.
  void add_lines() {
    ASSERT_TRUE(s().append_blank("OPER"));
    ASSERT_TRUE(s().replace("OPER", {{"kod", Value("WYM01")}, {"opis_1", Value("Wymiana oleju")}}));
    for (int lp : {1, 2}) {
      ASSERT_TRUE(s().append_blank("ZLO"));
      ASSERT_TRUE(s().replace("ZLO", {{"pozycja", Value(42)},
                                      {"zlecenie", Value(1234)},
                                      {"lp", Value(lp)},
                                      {"kod", Value("WYM01")},
                                      {"jednostki", Value(1.0, 2)},
                                      {"jedn_miary", Value("h")}}));
    }
    line(1234, 42, 501, {{"ilosc", Value(1.0, 3)}, {"cenas", Value(80.0, 2)}});
    ASSERT_TRUE(s().append_blank("LISTA_ZL"));
    ASSERT_TRUE(s().replace("LISTA_ZL", {{"zlecenie", Value(1234)},
                                         {"czynnosc", Value(1)},
                                         {"dnia", Value(*Date::from_ymd(2026, 3, 2))},
                                         {"start", Value("09:00")},
                                         {"stop", Value("10:00")}}));
  }
  std::vector<std::string> layouts(const std::vector<PrintJob>& jobs) {
    std::vector<std::string> out;
    for (const PrintJob& j : jobs) out.push_back(j.layout);
    return out;
  }
  PrintForm only(Doc d, int n = 1) {
    PrintForm f;
    f.tick[d] = true;
    f.copies[d] = n;
    f.print_date = cx_.clock().now();
    return f;
  }
};

TEST_F(ZlecDrkTest, ThePrintWritesTheOrdersBarcodePictureAndErasesItAfter) {
  WorkOrderPrint p(cx_);
  ASSERT_TRUE(p.open(42, 1234, "3"));
  EXPECT_EQ(p.barcode_digits(), "30012349");
  std::string read;
  bool there = false;
  p.print(only(kZw), [&](const PrintJob&) {
    const auto f = file("b_001234.jpg");
    there = std::filesystem::exists(f);
    if (read.empty()) read = run("zbarimg -q --raw '" + f.string() + "' 2>/dev/null");
    return true;
  });
  EXPECT_TRUE(there);
  EXPECT_FALSE(std::filesystem::exists(file("b_001234.jpg")));
  if (run("command -v zbarimg").empty()) GTEST_SKIP() << "zbarimg is not installed";
  read.erase(std::remove(read.begin(), read.end(), '\n'), read.end());
  EXPECT_EQ(text::alltrim(read), "30012349");
}

TEST_F(ZlecDrkTest, NamedValuesOfTheOrder) {
  const struct {
    double zlecenie;
    const char* dane_zlec;
  } cases[] = {{123456, "123-456"}, {9999, "9999"}, {45678, "45-678"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.zlecenie);
    order(c.zlecenie, 42, {{"koszt_dmax", Value(500.0, 2)}});
    WorkOrderPrint p(cx_);
    ASSERT_TRUE(p.open(42, c.zlecenie, "3"));
    p.print(only(kZw), {});
    EXPECT_EQ(trade::var_text(cx_, "dane_zlec"), c.dane_zlec);
    EXPECT_EQ(trade::var_text(cx_, "spos_post"),
              "telefonować w przypadku jeśli wartość zlecenia wzrośnie o więcej niż: 500.00 zł");
    EXPECT_EQ(trade::var_text(cx_, "m_mar"), "Mazda");
  }
}

TEST_F(ZlecDrkTest, TheLayoutEachGroupChooses) {
  const struct {
    const char* name;
    bool german;
    Doc doc;
    const char* format;
    std::vector<std::string> layouts;
  } cases[] = {
      {"standard order", false, kZw, "S", {"zlec_drk"}},
      {"N without pre-printed paper", false, kZw, "N", {"zlec_drk"}},
      {"D family", false, kZw, "D", {"zlec_dk", "zlec_dw"}},
      {"German order", true, kZw, "P", {"zlec_gr", "zlec_gr"}},
      {"German reception", true, kKp, "S", {"pro_osde"}},
      {"Mazda reception", false, kKp, "S", {"pro_maz"}},
      {"handover", false, kPo, "S", {"pot_wyd"}},
      {"work card X", false, kKpr, "X", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.german)
      testkit::write_file(file("LANG.GER"), "");
    else
      std::filesystem::remove(file("LANG.GER"));
    WorkOrderPrint p(cx_);
    ASSERT_TRUE(p.open(42, 1234, "3"));
    trade::set_var(cx_,
                   zdrk_var("f", kPrintDocList[c.doc == kPo    ? 4
                                               : c.doc == kKp  ? 1
                                               : c.doc == kKpr ? 2
                                                               : 0]
                                     .key),
                   Value(c.format));
    dialogs_->answer(ui::Answer::No);  // the follow-up question of the handover
    EXPECT_EQ(layouts(p.print(only(c.doc), {})), c.layouts);
  }
}

TEST_F(ZlecDrkTest, CopiesAboveThreePrintThreeAndTheQuestionsStillCome) {
  WorkOrderPrint p(cx_);
  ASSERT_TRUE(p.open(42, 1234, "3"));
  EXPECT_EQ(p.print(only(kZw, 5), {}).size(), 3u);
  dialogs_->answer(ui::Answer::No);
  EXPECT_EQ(p.print(only(kPo, 0), {}).size(), 0u);
  EXPECT_EQ(last_text(), "Czy mam wprowadzić do CRM zapis typu 'follow-up'?");
  dialogs_->answer(ui::Answer::Yes);
  cx_.vars->set("std_param", Value(std::string(16, '0') + "1"));
  EXPECT_EQ(layouts(p.print(only(kWns, 1), {})), std::vector<std::string>{"zwg_dr"});
  EXPECT_EQ(last_text(), "Wniosek nie został wysłany - brak modułu wysyłki...");
}

TEST_F(ZlecDrkTest, TheBackPageGoesWithTheLastCopyOfFormatsPAndCOnly) {
  const struct {
    const char* format;
    size_t jobs;
    const char* last;
  } cases[] = {{"P", 6, "zlec_P3+inf_dod"}, {"C", 2, "zlec_C+inf_dod"}, {"S", 2, "zlec_drk"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    WorkOrderPrint p(cx_);
    ASSERT_TRUE(p.open(42, 1234, "3"));
    trade::set_var(cx_, "zdrk_fzw", Value(c.format));
    trade::set_var(cx_, "zdrk_plk_graf", Value("tyl.jpg"));
    const std::vector<PrintJob> jobs = p.print(only(kZw, 2), {});
    ASSERT_EQ(jobs.size(), c.jobs);
    EXPECT_EQ(jobs.back().layout, c.last);
    EXPECT_EQ(jobs.back().duplex, std::string(c.format) != "S");
    for (size_t i = 0; i + 1 < jobs.size(); ++i) EXPECT_FALSE(jobs[i].duplex);
  }
}

TEST_F(ZlecDrkTest, OnlyAnAdministratorWithCorrectionsMayChangeThePrintDate) {
  const struct {
    const char* status;
    bool may;
  } cases[] = {{"A", false}, {"O", false}, {"AO", true}, {"SZAOD", true}};
  for (const auto& c : cases) {
    cx_.vars->set("has_status", Value(c.status));
    EXPECT_EQ(may_change_print_date(cx_), c.may) << c.status;
  }
  cx_.vars->set("has_status", Value("A"));
  ZlecDrkWindow w(cx_, 42, 1234, "3");
  open(w);
  const size_t shown = dialogs_->shown().size();
  w.print_date_menu();
  EXPECT_EQ(dialogs_->shown().size(), shown);
  EXPECT_TRUE(child<QLineEdit>(w, "pole_dat_dr")->isReadOnly());
}

TEST_F(ZlecDrkTest, TheWindowLoadsTheOptionsAndUsunZnacznikiKeepsTheLastTwo) {
  write_mem("ZDRK.MEM",
            {{"zdrk_czal", Value(1)}, {"zdrk_nkp", Value("protokół")}, {"zdrk_ckp", Value(1)}});
  ZlecDrkWindow w(cx_, 42, 1234, "3");
  open(w);
  EXPECT_EQ(w.windowTitle(), "Zlecenie nr.[1234]  z dnia: 2026.03.02  G");
  EXPECT_FALSE(child<QCheckBox>(w, "ch_zal")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(w, "ch_kp")->isChecked());
  EXPECT_EQ(child<QCheckBox>(w, "ch_kp")->text(), "protokół");
  EXPECT_FALSE(child<QCheckBox>(w, "ch_wns")->isEnabled());
  QTest::mouseClick(child<QCheckBox>(w, "ch_zg"), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(child<QPushButton>(w, "bt_usun"), Qt::LeftButton);
  EXPECT_FALSE(child<QCheckBox>(w, "ch_kp")->isChecked());
  EXPECT_TRUE(child<QCheckBox>(w, "ch_zg")->isChecked());
  ASSERT_TRUE(testkit::focus(child<QCheckBox>(w, "ch_zw_czyste")));
  testkit::press(Qt::Key_Space);
  EXPECT_FALSE(child<QCheckBox>(w, "ch_zw_cz")->isChecked());
}

TEST_F(ZlecDrkTest, AGermanUserSeesAuftragAndEscPrintsNothing) {
  cx_.vars->set("glob_lang", Value("DE"));
  write_mem("ZDRK.MEM", {{"zdrk_nzw", Value("zlecenie warsztatowe")}});
  ZlecDrkWindow w(cx_, 42, 1234, "3");
  open(w);
  EXPECT_EQ(child<QCheckBox>(w, "ch_zw")->text(), "Auftrag");
  bool printed = false;
  w.set_output([&](const PrintJob&) { return printed = true; });
  testkit::press(Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_FALSE(printed);
  EXPECT_TRUE(w.printed().empty());
}

TEST_F(ZlecDrkTest, AWarrantyOrderPrintedWholeToPdf) {
  goods(501, {{"nazwa", Value("Filtr kabinowy")}});
  add_lines();
  std::filesystem::create_directories(file("tablet"));
  testkit::write_file(file("tablet") / "z_001234.zlc",
                      "TIME_REJ   2026.03.02 08:00:00\r\nLICZNIK    123456\r\nPALIWO     40\r\n"
                      "STAN_03    -1\r\nZGODA_12    1\r\n");
  cx_.vars->set("con_lok", Value(1));
  cx_.vars->set("con_pth", Value("tablet"));
  cx_.vars->set("std_param", Value(std::string(16, '0') + "1"));
  ZlecDrkWindow w(cx_, 42, 1234, "3");
  open(w);
  EXPECT_EQ(child<QLabel>(w, "lbl_ile")->text().trimmed(), "2");
  for (const char* d : {"ch_zw", "ch_kp", "ch_kpr", "ch_km", "ch_po", "ch_zal", "ch_kcp", "ch_kt",
                        "ch_wns", "ch_zg"}) {
    auto* c = child<QCheckBox>(w, d);
    if (!c->isChecked()) {
      ASSERT_TRUE(testkit::focus(c));
      testkit::press(Qt::Key_Space);
    }
  }
  for (const char* n :
       {"pole_kp", "pole_kpr", "pole_km", "pole_po", "pole_zal", "pole_kcp", "pole_kt"})
    type(child<QLineEdit>(w, n), "1");
  report::Document all;
  w.set_output([&](const PrintJob& j) {
    for (const auto& p : j.doc.pages) all.pages.push_back(p);
    all.page = j.doc.page;
    return true;
  });
  dialogs_->answer(ui::Answer::Yes).answer(ui::Answer::No);
  QTest::mouseClick(child<QPushButton>(w, "bt_drukuj"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  std::set<int> groups;
  for (const PrintJob& j : w.printed()) groups.insert(j.group);
  EXPECT_EQ(groups, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 9, 10}));  // no appointment, no card
  ASSERT_TRUE(s().go_bottom("CRM"));
  EXPECT_EQ(trade::num(s(), "CRM", "zlecenie"), 1234);
  ASSERT_TRUE(report::write_pdf(all, file("zlecenie.pdf"), cx_.errors()));
  const std::string t = pdf_text(file("zlecenie.pdf"));
  if (t.empty()) GTEST_SKIP() << "pdftotext is not installed";
  for (const char* part : {"ZLECENIE WARSZTATOWE", "Wymiana oleju", "Filtr kabinowy", "123,456 km",
                           "0[X]", "KARTA PRACY", "WNIOSEK GWARANCYJNY", "PROTOKÓŁ ODBIORU",
                           "KARTA CZASÓW PRACY", "ZGODA NA PRZETWARZANIE"})
    EXPECT_NE(t.find(part), std::string::npos) << part << "\n" << t.substr(0, 3000);
  EXPECT_NE(t.find("Stan: ||-|"), std::string::npos);
  EXPECT_NE(t.find("|+||"), std::string::npos);
}

}  // namespace
}  // namespace qel::service::testing
