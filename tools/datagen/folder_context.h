// A program context on one data folder for tools that run without a window:
// the system clock, variables, work areas, dialogs answered at once (kept,
// so the last text can be printed), the data layer's error handler, and the
// administrator check granted (test_moto) so check_sys runs unattended.
#pragma once
#include <filesystem>
#include <memory>

#include "platform/core/context.h"
#include "platform/ui/scripted_dialogs.h"

namespace qel::datagen {

struct FolderContext {
  explicit FolderContext(const std::filesystem::path& folder);
  Context cx;
  ui::ScriptedDialogs* dialogs = nullptr;
  int ends = 0;  // times the program was ended (each option that finishes ends it)
};

}  // namespace qel::datagen
