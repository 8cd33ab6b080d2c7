// A fresh context on a temporary data folder, as the data layer's tests need
// it: a test clock, variables, work areas, scripted dialogs, the global
// error handler installed and the program's end observed.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/errors/err_handle.h"
#include "data/files.h"
#include "data/run_state.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "testkit/temp_dir.h"

namespace qel::data::testing {

class DataTest : public ::testing::Test {
 protected:
  DataTest() : clock_(std::make_shared<TestClock>(*DateTime::from_parts(2024, 3, 5, 10, 20, 30))) {
    cx_.set_clock(clock_);
    cx_.set_data_dir(dir_.path());
    vars::attach_vars(cx_);
    store::attach_session(cx_);
    auto d = std::make_shared<ui::ScriptedDialogs>(cx_);
    dialogs_ = d.get();
    cx_.dialogs = d;
    install_error_handler(cx_);
    runtime(cx_).quit = [this] { ++ends_; };
  }

  // A table in the data folder with the given structure and rows of values.
  void make_table(const std::string& name, const store::Structure& fields,
                  const std::vector<std::vector<Value>>& rows = {}) {
    store::CreateOptions co;
    co.clock = &cx_.clock();
    auto t = store::Table::create(dir_ / name, fields, cx_.errors(), co);
    ASSERT_TRUE(t) << name;
    for (const auto& row : rows) {
      ASSERT_TRUE(t->append_blank());
      for (size_t i = 0; i < row.size(); ++i) ASSERT_TRUE(t->replace(static_cast<int>(i), row[i]));
    }
  }

  // The texts of every message and notice shown, in order.
  std::vector<std::string> shown_texts() const {
    std::vector<std::string> out;
    for (const auto& s : dialogs_->shown()) out.push_back(s.text);
    return out;
  }

  testkit::TempDir dir_;
  std::shared_ptr<TestClock> clock_;
  Context cx_;
  ui::ScriptedDialogs* dialogs_ = nullptr;
  int ends_ = 0;
};

}  // namespace qel::data::testing
