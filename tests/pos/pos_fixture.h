// A fresh context on a temporary data folder with the program-wide
// variables and the fiscal settings group declared with their defaults and
// the point-of-sale procedures registered: what a fiscal call finds.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_fixture.h"
#include "platform/core/registry.h"
#include "platform/vars/array.h"
#include "platform/vars/var_store.h"
#include "pos/register_pos.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "shell/settings/program_vars.h"

namespace qel::pos::testing {

struct Row {
  std::string text;
  double qty;
  double price;
  int rate;
};

class PosTest : public data::testing::DataTest {
 protected:
  void SetUp() override {
    shell::settings::declare_program_vars(cx_);
    shell::settings::declare_group(cx_, shell::settings::groups::kFisk);
    cx_.vars->set("glob_vat_a", Value(23));
    register_pos(cx_.registry());
  }

  void set(const char* name, Value v) { cx_.vars->set(name, std::move(v)); }
  std::string text(const char* name) { return cx_.vars->get(name).text(); }
  double number(const char* name) { return cx_.vars->get(name).number(); }

  // tb_fisk rows 1 … n and lp_fisk = n.
  void lines(const std::vector<Row>& rows) {
    vars::Array* tb = cx_.vars->array("tb_fisk");
    ASSERT_NE(tb, nullptr);
    for (size_t i = 0; i < rows.size(); ++i) {
      tb->set(i + 1, 1, Value(rows[i].text));
      tb->set(i + 1, 2, Value(rows[i].qty));
      tb->set(i + 1, 3, Value(rows[i].price));
      tb->set(i + 1, 4, Value(rows[i].rate));
    }
    set("lp_fisk", Value(static_cast<int>(rows.size())));
  }

  // A registered procedure called as the interpreter calls it.
  Value call(const char* name, std::vector<Value> args) {
    const Procedure* p = cx_.registry().find(name);
    EXPECT_NE(p, nullptr) << name;
    return p ? (*p)(cx_, args) : Value();
  }
};

}  // namespace qel::pos::testing
