// What the tests of the shell's modules start from: a temporary data folder
// <tmp>/dane, drive c:\ mapped to <tmp>/c, and a context on a test clock with
// the variable store, a table session and scripted dialogs. A fixture fills
// the data folder first when it needs a built one, then calls attach(), and
// maps the drive last (the program-wide variables declare it too).
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folder_settings.h"
#include "testkit/temp_dir.h"

namespace qel::shell::fixtures {

class ShellFixture : public ::testing::Test {
 protected:
  explicit ShellFixture(DateTime now)
      : data(tmp.path() / "dane"),
        cdrive(tmp.path() / "c"),
        clock(std::make_shared<TestClock>(now)),
        cx(clock) {
    std::filesystem::create_directories(cdrive);
  }

  void attach() {
    std::filesystem::create_directories(data);
    cx.set_data_dir(data);
    vars::attach_vars(cx);
    store::attach_session(cx);
    dialogs = &ui::attach_scripted(cx);
  }
  void map_drive_c() { v().declare(settings::drive_variable('c'), Value(cdrive.string())); }

  vars::VarStore& v() { return *cx.vars; }
  store::Session& s() { return *cx.session; }

  testkit::TempDir tmp;
  std::filesystem::path data, cdrive;
  std::shared_ptr<TestClock> clock;
  Context cx;
  ui::ScriptedDialogs* dialogs = nullptr;
};

}  // namespace qel::shell::fixtures
