// A fresh context on a copy of a verified data folder with the main tables
// and warehouse 1 open, every layer of the program registered and windows
// reachable as objects: what the picker's callers give it. Goods, stock
// cards and substitute pairs are added through the open aliases.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/picker/picker_work_cursor.h"
#include "platform/core/registry.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/ui/window_registry.h"
#include "program/register_program.h"
#include "trade/trade_env.h"
#include "trade/trade_fixture.h"

namespace qel::catalogue::testing {

class PickerTest : public trade::testing::TradeTest {
 protected:
  void SetUp() override {
    TradeTest::SetUp();
    program::register_all(cx_, {});
    if (!cx_.windows) cx_.windows = std::make_shared<ui::WindowRegistry>();
    dialogs = &ui::attach_scripted(cx_);
    cx_.vars->set("has_user", Value("JK"));
    cx_.vars->set("glob_indeks", Value(0));
  }

  // A substitute pair as the register holds it.
  void pair(const std::string& from, const std::string& to, double supplier = 0, double price = 0) {
    ASSERT_TRUE(s().append_blank("ZAMIEN"));
    ASSERT_TRUE(s().replace("ZAMIEN", {{"kod_prod", Value(from)},
                                       {"kod_prod_z", Value(to)},
                                       {"dostawca", Value(supplier, 0)},
                                       {"cenaz", Value(price)}}));
  }
  // Stands in for a window of another part of the program.
  void stand_in(const std::string& name, std::function<void(std::vector<Value>&)> fn) {
    cx_.registry().add(name, [fn](Context&, std::vector<Value>& a) {
      fn(a);
      return Value(true);
    });
  }
  // A price list holding `code`, and the stock search log, as the stock
  // list's search finds them; `log_tag`: the log made with its producer-code
  // tag, as the turnover analysis seeks it.
  void price_list_and_search_log(const std::string& code, bool log_tag = false) {
    s().select(0);
    ASSERT_TRUE(s().create(dir_.path() / "cz.dbf", structure_of({"KOD_PROD,C,20"}), "CEN_ZEW"));
    ASSERT_TRUE(s().index_on(*s().area("CEN_ZEW"), "cz1", "UPPER(kod_prod)"));
    s().append_blank("CEN_ZEW");
    s().replace("CEN_ZEW", {{"kod_prod", Value(code)}});
    if (trade::is_open(s(), "SG")) return;
    s().select(0);
    ASSERT_TRUE(
        s().create(dir_.path() / "S_GRAD.dbf",
                   structure_of({"MAGAZYN,N,3", "KOD_PROD,C,20", "ILOSC,N,12,3", "STAN,N,12,3",
                                 "USER,C,4", "TIME_REJ,T,8", "STATUS,C,2", "TYP_ZAP,C,2"}),
                   "SG"));
    if (log_tag) ASSERT_TRUE(s().index_on(*s().area("SG"), "kod_prod", "kod_prod"));
  }
  double gvar(const char* name) { return cx_.vars->get(name).number(); }
  std::string tvar(const char* name) { return cx_.vars->get(name).text(); }
  std::vector<std::string> codes(const char* alias, const char* field = "kod_prod") {
    std::vector<std::string> out;
    for (const Value& v : column(alias, field)) out.push_back(text::rtrim(v.text()));
    return out;
  }

  ui::ScriptedDialogs* dialogs = nullptr;
};

}  // namespace qel::catalogue::testing
