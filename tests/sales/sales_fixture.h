// A sales window's world without the window: the trade fixture's tables of
// warehouse 1, the sales routines registered, the window's field variables
// declared and a user with the rights the test gives.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "data/open/open_tables.h"
#include "sales/register_sales.h"
#include "sales/station/fields.h"
#include "sales/station/stations.h"
#include "trade/trade_fixture.h"

namespace qel::sales::testing {

class SalesTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    register_sales(cx_.registry());
    declare_fields(cx_);
    fset(cx_, "pole_akt", Value(1));
    ASSERT_TRUE(open_templates(cx_));
    cx_.vars->set("has_status", Value("S"));
    cx_.vars->set("has_user", Value("ADAM"));
    cx_.vars->set("mr_mins", Value(5));
    cx_.vars->set("mr_mind", Value(2));
  }

  // A customer card in ODBIORCY.
  void customer(double kod, const trade::Fields& more = {}) {
    trade::Fields f = {{"kod", Value(kod, 0)},
                       {"nazwa_1", Value("Firma " + trade::int_text(kod))},
                       {"nazwa_3", Value("00-950 Warszawa")},
                       {"nazwa_4", Value("ul. Prosta 1")}};
    f.insert(f.end(), more.begin(), more.end());
    ASSERT_TRUE(s().append_blank("ODB"));
    ASSERT_TRUE(s().replace("ODB", f));
  }
  // A line of the held station.
  void line(double ind, double il, double cenar, const trade::Fields& more = {}) {
    trade::Fields f = {{"indeks", Value(ind, 0)},  {"ilosc", Value(il, 3)},
                       {"cenar", Value(cenar, 4)}, {"cenas", Value(cenar, 4)},
                       {"vat", Value(23)},         {"waluta", Value("PLN")},
                       {"cenat", Value(cenar, 4)}};
    f.insert(f.end(), more.begin(), more.end());
    ASSERT_TRUE(s().append_blank("FAK"));
    ASSERT_TRUE(s().replace("FAK", f));
  }
  std::string stn(int n, const char* field) {
    if (!station_row(cx_, n)) return "?";
    return trade::txt(s(), "STN", field);
  }
  std::string last_text() const {
    return dialogs_->shown().empty() ? std::string() : dialogs_->shown().back().text;
  }
};

}  // namespace qel::sales::testing
