// A fresh context per test on a temporary data folder laid out as an
// installation: <tmp>/inst/qel/dane is the data folder, so the sibling
// systems' "..\..\win_yop\dane" lands in <tmp>/inst/win_yop/dane, and drive
// c:\ is mapped to <tmp>/c. The clock stands at 2024-01-15 09:00.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/context.h"
#include "platform/vars/mem_format.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folder_settings.h"
#include "shell/settings/program_vars.h"
#include "testkit/temp_dir.h"

namespace qel::shell::settings {

class SettingsTest : public ::testing::Test {
 protected:
  SettingsTest()
      : clock(std::make_shared<TestClock>(*DateTime::from_parts(2024, 1, 15, 9, 0, 0))), cx(clock) {
    data = tmp.path() / "inst" / "qel" / "dane";
    cdrive = tmp.path() / "c";
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(cdrive);
    cx.set_data_dir(data);
    vars::attach_vars(cx);
    cx.vars->declare(drive_variable('c'), Value(cdrive.string()));
    declare_user_defaults(cx);  // has_folder "c:\": the user folder before any login
  }

  vars::VarStore& v() { return *cx.vars; }

  // A sibling system's data folder, "..\..\<name>\dane" seen from the data folder.
  std::filesystem::path sibling(const std::string& name) {
    auto p = tmp.path() / "inst" / name / "dane";
    std::filesystem::create_directories(p);
    return p;
  }

  // A *.MEM file holding exactly these variables.
  static void write_mem(const std::filesystem::path& file,
                        std::initializer_list<std::pair<const char*, Value>> vars) {
    std::filesystem::create_directories(file.parent_path());
    vars::VarStore s;
    for (const auto& [n, val] : vars) s.declare(n, val);
    ASSERT_TRUE(s.save(file));
  }

  // The variables a file holds, in a store of their own.
  static vars::VarStore read_mem(const std::filesystem::path& file) {
    vars::VarStore s;
    EXPECT_TRUE(s.restore(file)) << file;
    return s;
  }

  testkit::TempDir tmp;
  std::shared_ptr<TestClock> clock;
  Context cx;
  std::filesystem::path data, cdrive;
};

}  // namespace qel::shell::settings
