// A fresh context on a copy of a verified data folder with the main tables
// and warehouse 1 open under their aliases, the program-wide variables
// declared and the header sets reset: what the document windows give the
// trade engine.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/open/open_tables.h"
#include "data/open/open_test_kit.h"
#include "platform/vars/var_store.h"
#include "shell/settings/program_vars.h"
#include "trade/documents/header_sets.h"
#include "trade/register_trade.h"
#include "trade/trade_env.h"

namespace qel::trade::testing {

class TradeTest : public data::testing::OpenTest {
 protected:
  void SetUp() override {
    shell::settings::declare_program_vars(cx_);
    ASSERT_TRUE(data::open_all(cx_)) << data::text_var(cx_, "glob_file");
    ASSERT_TRUE(data::open_mag(cx_, 1, false)) << data::text_var(cx_, "glob_file");
    register_trade(cx_.registry());
    init_mag(cx_);
    init_spr(cx_);
    for (const char* n : {"cen_zak", "cen_zak2", "old_cenaz"}) cx_.vars->set(n, Value(0));
  }

  // A goods card in CENNIK.
  void goods(double ind, const Fields& more = {}) {
    Fields f = {{"indeks", Value(ind, 0)}};
    f.insert(f.end(), more.begin(), more.end());
    ASSERT_TRUE(s().append_blank("CN"));
    ASSERT_TRUE(s().replace("CN", f));
  }
  // A stock card in MAGAZYN of warehouse 1.
  void card(double ind, const Fields& more = {}) {
    Fields f = {{"indeks", Value(ind, 0)}};
    f.insert(f.end(), more.begin(), more.end());
    ASSERT_TRUE(s().append_blank("MG"));
    ASSERT_TRUE(s().replace("MG", f));
  }
  // A field of the stock card of a goods (NaN when there is none).
  double mg(double ind, const char* field) {
    if (!seek_index(s(), "MG", ind)) return std::nan("");
    return num(s(), "MG", field);
  }
  double var(const char* name) { return cx_.vars->get(name).number(); }
};

}  // namespace qel::trade::testing
