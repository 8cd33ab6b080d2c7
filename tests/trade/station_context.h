// The context of one workstation process in the multi-station tests: the
// data folder, variables, store, scripted boxes, the global error handler
// (which never ends the process), the data layer's procedures and the
// program's variables, on a test clock standing at `now`.
#pragma once
#include <filesystem>
#include <memory>

#include "data/errors/err_handle.h"
#include "data/register_data.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "shell/settings/program_vars.h"

namespace qel::trade::testing {

struct StationContext {
  StationContext(const std::filesystem::path& folder, DateTime now)
      : cx(std::make_shared<TestClock>(now)) {
    cx.set_data_dir(folder);
    vars::attach_vars(cx);
    store::attach_session(cx);
    dialogs = std::make_shared<ui::ScriptedDialogs>(cx);
    cx.dialogs = dialogs;
    data::install_error_handler(cx);
    data::runtime(cx).quit = [] {};
    data::register_data(cx.registry());
    shell::settings::declare_program_vars(cx);
  }

  Context cx;
  std::shared_ptr<ui::ScriptedDialogs> dialogs;
};

}  // namespace qel::trade::testing
