#include <QLineEdit>

#include "session_fixture.h"
#include "shell/session/module_entries.h"
#include "testkit/temp_dir.h"

namespace qel::shell::session {
namespace {

class EntriesTest : public SessionTest {
 protected:
  EntriesTest() {
    current_version();
    fake_login("Anna", "Nowak");
    fake_window("m_pok_kat", "qel_obj");
    fake_window("lada", "lada_obj");
    fake_window("crm2", "crm_obj");
    fake_window("m_rob_zak", "zak_obj");
    fake_window("m_rob_spr", "spr_obj");
    fake_procedure("open_all");
    fake_procedure("init_mag");
  }
  QWidget* window(const char* handle) { return cx.windows->find(handle); }
  void marker(int n) { testkit::write_file(data / ("M" + std::to_string(n) + ".MEM"), ""); }
};

struct WarehouseCase {
  const char* entry;
  std::vector<int> markers;
  double expected;
};

TEST_F(EntriesTest, FirstMarkerFileSetsTheStartingWarehouse) {
  const WarehouseCase cases[] = {
      {"main_qel", {3, 7}, 3}, {"main_lada", {3, 7}, 3}, {"main_qel", {99}, 99},
      {"main_qel", {}, 1},     {"main_lada", {}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entry) + " " + std::to_string(c.markers.size()));
    for (const auto& f : std::filesystem::directory_iterator(data))
      if (f.path().filename().string()[0] == 'M') std::filesystem::remove(f.path());
    for (int n : c.markers) marker(n);
    cx.windows->close_all();
    v().set("mag_akt", Value(1));
    run(c.entry);
    EXPECT_EQ(v().get("mag_akt").number(), c.expected);
    EXPECT_NE(window(std::string(c.entry) == "main_qel" ? "qel_obj" : "lada_obj"), nullptr);
  }
}

TEST_F(EntriesTest, WithoutMarkerTheWarehouseOfTheRunIsKept) {
  run("main_qel");
  EXPECT_EQ(v().get("mag_akt").number(), 1);
  v().set("mag_akt", Value(5));  // the user switched in the main window and closed it
  cx.windows->close("qel_obj");
  run("main_qel");
  EXPECT_EQ(v().get("mag_akt").number(), 5);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "m_pok_kat"), 2);
}

TEST_F(EntriesTest, StockSystemOpensAfterVersionAndLogin) {
  run("main_qel");
  EXPECT_EQ(calls, (std::vector<std::string>{"get_user", "m_pok_kat"}));
  EXPECT_TRUE(dialogs->shown().empty());
}

TEST_F(EntriesTest, OpenMainWindowGetsTheFocusWithoutVersionCheckOrLogin) {
  run("main_qel");
  calls.clear();
  std::filesystem::remove(data / "VERSION.MEM");  // a check now would refuse
  window("qel_obj")->findChild<QWidget*>("bt_inny")->setFocus();
  run("main_qel");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(dialogs->shown().empty());
  EXPECT_EQ(focused_in(window("qel_obj"))->objectName(), "bt_end");
}

TEST_F(EntriesTest, OpenCounterSaleGetsTheFocusWithoutLogin) {
  run("main_lada");
  calls.clear();
  run("main_lada");
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(focused_in(window("lada_obj"))->objectName(), "bt_end");
}

TEST_F(EntriesTest, OpenCustomerRelationsIsClearedWithoutLogin) {
  run("main_crm");
  calls.clear();
  run("main_crm");
  EXPECT_TRUE(calls.empty());
  QWidget* w = window("crm_obj");
  EXPECT_EQ(w->findChild<QLineEdit*>("pole_dzien")->text(), "");
  EXPECT_EQ(w->findChild<QLineEdit*>("pole_filtr")->text(), "");
  EXPECT_EQ(focused_in(w)->objectName(), "bt_end");
}

TEST_F(EntriesTest, CustomerRelationsOpensTablesThenLogsInWithAnEmptyDate) {
  data::show_line(cx, "C Z E K A J . . . ");
  v().set("mag_akt", Value(4));
  marker(3);
  run("main_crm");
  EXPECT_EQ(calls, (std::vector<std::string>{"open_all", "get_user", "crm2"}));
  ASSERT_EQ(last_args.size(), 1u);
  EXPECT_TRUE(last_args[0].is_date() && last_args[0].date().empty());
  EXPECT_FALSE(data::runtime(cx).line.is_open());
  EXPECT_EQ(v().get("mag_akt").number(), 4);  // not changed by the markers
}

TEST_F(EntriesTest, TablesThatDoNotOpenKeepTheCustomerRelationsClosed) {
  fake_procedure("open_all", false);
  data::show_line(cx, "C Z E K A J . . . ");
  run("main_crm");
  EXPECT_EQ(calls, (std::vector<std::string>{"open_all"}));
  EXPECT_FALSE(data::runtime(cx).line.is_open());
  EXPECT_EQ(window("crm_obj"), nullptr);
}

TEST_F(EntriesTest, NobodyLoggedInOpensNothing) {
  fake_login("", "  ");
  for (const char* entry : {"main_qel", "main_lada", "main_crm"}) {
    SCOPED_TRACE(entry);
    calls.clear();
    run(entry);
    EXPECT_TRUE(called("get_user"));
    EXPECT_EQ(calls.back(), "get_user");
  }
  EXPECT_TRUE(cx.windows->names().empty());
}

TEST_F(EntriesTest, OneNameIsEnoughToBeLoggedIn) {
  fake_login("", "Nowak");
  run("main_qel");
  EXPECT_NE(window("qel_obj"), nullptr);
}

TEST_F(EntriesTest, RefusedVersionOpensNothingAndAsksNoLogin) {
  std::filesystem::remove(data / "VERSION.MEM");
  for (const char* entry : {"main_qel", "main_lada", "main_crm"}) {
    SCOPED_TRACE(entry);
    run(entry);
    EXPECT_EQ(dialogs->last().title, "NOWA WERSJA PROGRAMU Tarmel-QEL");
  }
  EXPECT_TRUE(calls.empty());
}

TEST_F(EntriesTest, CounterSaleBlockedByTheAdministrator) {
  v().declare("std_param", Value("000000000100"));
  run("main_lada");
  ASSERT_EQ(dialogs->shown().size(), 1u);
  const ui::Shown& box = dialogs->last();
  EXPECT_EQ(box.text,
            "Możliwość wystawiania paragonów została zablokowana przez Administratora...");
  EXPECT_EQ(box.title, "Nic z tego...");
  EXPECT_EQ(box.buttons, ui::Buttons::Ok);
  EXPECT_EQ(box.timeout_ms, 4000);
  EXPECT_TRUE(calls.empty());
  v().set("std_param", Value("000000000000"));
  run("main_lada");
  EXPECT_TRUE(called("lada"));
}

TEST_F(EntriesTest, StockOperationsResetTheHeaderOnce) {
  run("oper_mag");
  EXPECT_EQ(calls, (std::vector<std::string>{"init_mag", "m_rob_zak"}));
  run("oper_mag");
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(focused_in(window("zak_obj"))->objectName(), "bt_end");
}

TEST_F(EntriesTest, SalesDeclareTheHeaderAndOpenOnce) {
  v().declare("ff_numer", Value(12));
  v().declare("ff_wart_t", Value(99.5));
  run("faktury");
  EXPECT_EQ(v().get("ff_numer").number(), 12);  // declared before: kept
  EXPECT_TRUE(v().get("ff_litera").is_logical());
  EXPECT_EQ(v().get("ff_oo").text(), "");
  EXPECT_EQ(v().get("ff_zal_op").text(), "");
  for (const char* n : {"ff_zal_kwt", "ff_zal_kwd", "ff_zal_vat", "ff_zal_vad", "ff_zal_pr",
                        "ff_wart_t", "ff_wart_tn", "ff_wart_tv"})
    EXPECT_TRUE(v().get(n).is_number() && v().get(n).number() == 0) << n;
  EXPECT_EQ(calls, (std::vector<std::string>{"m_rob_spr"}));
  v().set("ff_zal_kwt", Value(10));
  run("faktury");
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(v().get("ff_zal_kwt").number(), 0);  // reset even when the window is open
  EXPECT_EQ(focused_in(window("spr_obj"))->objectName(), "bt_end");
}

// The window of a part not yet built: the user is told so, no error ends the
// program, nothing opens.
TEST_F(SessionTest, MissingWindowProcedureIsToldInANotice) {
  current_version();
  fake_login("Anna", "Nowak");
  const int errors_before = cx.errors().count();
  run("main_qel");
  EXPECT_EQ(cx.errors().count(), errors_before);
  ASSERT_FALSE(dialogs->shown().empty());
  EXPECT_NE(dialogs->last().text.find("nie jest jeszcze dostępna"), std::string::npos);
  EXPECT_NE(dialogs->last().text.find("m_pok_kat"), std::string::npos);
  EXPECT_TRUE(cx.windows->names().empty());
}

}  // namespace
}  // namespace qel::shell::session
