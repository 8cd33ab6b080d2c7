// A stock-operations window's model on a verified data folder: warehouse 1
// open, the window opened and a workstation taken, with helpers that enter
// a document the way the clerk does (the goods lookup's fields set by hand).
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/store/session.h"
#include "platform/ui/windowless.h"
#include "stock/window/desk.h"
#include "trade/trade_fixture.h"

namespace qel::stock::testing {

class StockTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    if (HasFatalFailure()) return;
    ui::set_windowless(true);
    cx_.vars->set("has_status", Value("AZM"));
    cx_.vars->set("has_user", Value("JAN"));
    desk_ = std::make_unique<Desk>(cx_);
    ASSERT_TRUE(desk_->init()) << shown_texts().back();
  }
  void TearDown() override { desk_.reset(); }

  Desk& d() { return *desk_; }

  void take(int n) {
    d().pole_stn(n);
    ASSERT_EQ(d().station(), n);
  }
  // A new document of `kind` at workstation 1, dated today.
  void start(const std::string& kind, double ktr = 0) {
    if (d().station() == 0) take(1);
    if (!cx_.vars->get("mm_rejestr").logical()) d().bt_new_dok();  // drops the one in preparation
    d().bt_new_dok();
    d().set_kind(kind);
    if (ktr != 0) d().pole_def_ktr(ktr);
  }
  // The line fields as the goods lookup leaves them, then "dopisz".
  void line(double ind, double qty, double price, double stan = 100, double stan_dp = 100,
            bool service = false, double vat = 23) {
    d().set("pole_indeks", Value(ind, 0));
    d().set("pole_nazwa_1", Value("Towar " + std::to_string(static_cast<int>(ind))));
    d().set("pole_ilosc", Value(qty));
    d().set("pole_cenar", Value(price));
    d().set("pole_cenas", Value(price * 1.3));
    d().set("pole_vat", Value(vat, 0));
    d().set("pole_stan", Value(stan));
    d().set("pole_stan_dp", Value(stan_dp));
    d().set("pole_usluga", Value(service ? "T" : "N"));
    d().bt_dopisz();
  }
  size_t lines() { return count("DOK"); }
  std::string last_text() { return dialogs_->shown().empty() ? "" : dialogs_->last().text; }

  void supplier(double kod, const std::string& status = "", double termin = 14) {
    ASSERT_TRUE(s().append_blank("DST"));
    ASSERT_TRUE(s().replace("DST", {{"kod", Value(kod, 0)},
                                    {"nazwa_1", Value("Dostawca " + std::to_string(int(kod)))},
                                    {"status", Value(status)},
                                    {"termin", Value(termin, 0)}}));
  }
  void category(const std::string& symbol, double kod, const std::string& name) {
    ASSERT_TRUE(s().append_blank("HIB_DEK"));
    ASSERT_TRUE(s().replace(
        "HIB_DEK", {{"symbol", Value(symbol)}, {"kod", Value(kod, 0)}, {"nazwa", Value(name)}}));
  }

  std::unique_ptr<Desk> desk_;
};

}  // namespace qel::stock::testing
