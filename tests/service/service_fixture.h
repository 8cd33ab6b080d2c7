// The service windows' fixture: a verified data folder with warehouse 1
// open and a substitute car-service database in its folder "vud" (ser_pth),
// opened by open_vud, with helpers that add orders, lines and cards.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "data/open/siblings.h"
#include "data/tables/open_table.h"
#include "platform/store/session.h"
#include "service/tables/car_service_tables.h"
#include "trade/trade_fixture.h"

namespace qel::service::testing {

class ServiceTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(make_car_service_database(cx_, dir_.path() / "vud"));
    trade::set_var(cx_, "ser_pth", Value("vud"));
    trade::set_var(cx_, "mag_akt", Value(1));
    cx_.vars->set("has_status", Value("SZ"));
    cx_.vars->set("has_user", Value("JAN"));
    ASSERT_TRUE(data::open_vud(cx_, "vud")) << trade::var_text(cx_, "glob_file");
  }

  // The vehicle-sales system's requests as the main window opens them: a
  // substitute YOP.DBC in the folder "yop" (ser_pth_yop), its ZAM_WYD shared as ZMW.
  bool open_release_requests() {
    const std::filesystem::path yop = dir_.path() / "yop";
    if (!make_vehicle_sales_database(cx_, yop)) return false;
    trade::set_var(cx_, "ser_pth_yop", Value("yop"));
    data::DbcRequest r;
    r.baza = (yop / "YOP").string();
    r.a_plik = (yop / "zam_wyd").string();
    r.ali = "ZMW";
    const int back = s().current();
    s().select(0);
    const bool ok = data::open_dbc(cx_, r);
    s().select(back);
    return ok;
  }

  // A service order of vehicle `pozycja`.
  void order(double zlecenie, double pozycja, const trade::Fields& more = {}) {
    trade::Fields f = {
        {"zlecenie", Value(zlecenie, 0)}, {"pozycja", Value(pozycja, 0)}, {"status", Value("N")},
        {"typ_zlec", Value("P")},         {"serwis", Value(1)},           {"nabywca", Value(0)}};
    f.insert(f.end(), more.begin(), more.end());
    ASSERT_TRUE(s().append_blank("ZLC"));
    ASSERT_TRUE(s().replace("ZLC", f));
  }
  // A reservation line; its record number.
  uint32_t line(double zlecenie, double pozycja, double indeks, const trade::Fields& more = {}) {
    trade::Fields f = {{"zlecenie", Value(zlecenie, 0)},
                       {"pozycja", Value(pozycja, 0)},
                       {"indeks", Value(indeks, 0)},
                       {"magazyn", Value(1)}};
    f.insert(f.end(), more.begin(), more.end());
    EXPECT_TRUE(s().append_blank("REZ"));
    EXPECT_TRUE(s().replace("REZ", f));
    return s().recno("REZ");
  }
  double rez(uint32_t rec, const char* field) {
    EXPECT_TRUE(s().go(rec, "REZ"));
    return trade::num(s(), "REZ", field);
  }
  std::string last_text() { return dialogs_->shown().empty() ? "" : dialogs_->last().text; }
};

}  // namespace qel::service::testing
