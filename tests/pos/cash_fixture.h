// The cash desk's tables of a copy of a verified data folder opened as
// open_kasa opens them, the working date that of the test clock, and small
// makers of advances, invoices and purchases.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "data/open/open_tables.h"
#include "data/open/open_test_kit.h"
#include "platform/text/codepage.h"
#include "pos/register_pos.h"
#include "shell/settings/program_vars.h"
#include "trade/trade_env.h"

namespace qel::pos::testing {

class CashTest : public data::testing::OpenTest {
 protected:
  void SetUp() override {
    shell::settings::declare_program_vars(cx_);
    register_pos(cx_.registry());
    ASSERT_TRUE(data::open_kasa(cx_));
    for (const auto& [n, v] :
         std::vector<std::pair<const char*, Value>>{{"glob_dzis", Value(today())},
                                                    {"glob_vat_a", Value(23)},
                                                    {"glob_kasa", Value(1)},
                                                    {"has_user", Value("KAS1")},
                                                    {"fak_gotowka", Value(0.0)},
                                                    {"fak_karta", Value(0.0)},
                                                    {"fak_dat_zapl", Value(today())},
                                                    {"std_ikp", Value(2)},
                                                    {"std_ifv", Value(2)}})
      cx_.vars->set(n, v);
  }
  Date today() { return clock_->today(); }
  Date day(int offset) { return today().plus_days(offset); }

  // A row appended to an alias; its record number.
  uint32_t row(const char* alias, const trade::Fields& f) {
    EXPECT_TRUE(s().append_blank(alias));
    EXPECT_TRUE(s().replace(alias, f));
    return s().recno(alias);
  }
  double num(const char* alias, const char* field) { return trade::num(s(), alias, field); }
  std::string txt(const char* alias, const char* field) {
    return text::rtrim(trade::txt(s(), alias, field));
  }

  Value call(const char* name, std::vector<Value> args) {
    const Procedure* p = cx_.registry().find(name);
    EXPECT_NE(p, nullptr) << name;
    return p ? (*p)(cx_, args) : Value();
  }
};

}  // namespace qel::pos::testing
