// A data folder as the structure verification (check_sys option 2) builds
// it: the main database and warehouse 1, every table empty but for
// MAGAZYNY, and the database of warehouse 2 beside them. It is built once
// per build of the test program and copied for each test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/errors/err_handle.h"
#include "data/maintenance/check_sys.h"
#include "data/open/cached_folder.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"

namespace qel::data::testing {

inline std::filesystem::path built_folder() {
  static const std::filesystem::path path = cached_folder("built", [](const auto& dir) {
    Context cx(std::make_shared<TestClock>(*DateTime::from_parts(2024, 3, 5, 10, 20, 30)));
    cx.set_data_dir(dir);
    vars::attach_vars(cx).declare("test_moto", Value(true));
    store::attach_session(cx);
    cx.dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
    install_error_handler(cx);
    runtime(cx).quit = [] {};
    check_sys(cx, 2);
    runtime(cx).ended = false;  // the option ended its run
    gen_mag(cx, 2, false);      // a second warehouse to switch to
  });
  return path;
}

// The built folder's files copied into `to`.
inline void copy_built_folder(const std::filesystem::path& to) {
  std::filesystem::copy(
      built_folder(), to,
      std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

}  // namespace qel::data::testing
