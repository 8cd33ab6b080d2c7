#include "shell/settings/locked_save.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "data/files.h"
#include "data/lock_file.h"
#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"
#include "shell/settings/loader.h"

namespace qel::shell::settings {

namespace {

constexpr int kTries = 50;  // 100 ms apart: about the store's 5 s lock wait

std::string lock_name(std::string_view file) {
  const std::string f(file);
  const size_t dot = f.rfind('.');
  return (dot == std::string::npos ? f : f.substr(0, dot)) + ".LCK";
}

}  // namespace

bool save_locked(Context& cx, std::initializer_list<const Group*> groups,
                 const std::function<void()>& change) {
  std::vector<std::unique_ptr<data::HeldLock>> locks;
  for (const Group* g : groups) {
    locks.push_back(std::make_unique<data::HeldLock>(data::data_file(cx, lock_name(g->file)), 0,
                                                     kTries, std::chrono::milliseconds(100)));
    if (!locks.back()->held()) {
      cx.dialogs->tell("Ustawienia zapisuje w tej chwili inne stanowisko - spróbuj ponownie...",
                       "Nic z tego...", 4);
      return false;
    }
  }
  // Before any save a shell's folder may have no group file yet: the values held stand.
  for (const Group* g : groups)
    if (data::data_file_exists(cx, g->file)) read_group(cx, *g);
  change();
  bool ok = true;
  for (const Group* g : groups) ok = write_group(cx, *g) && ok;
  return ok;
}

}  // namespace qel::shell::settings
