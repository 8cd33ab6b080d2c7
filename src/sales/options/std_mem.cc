#include "sales/options/std_mem.h"

#include <chrono>

#include "data/files.h"
#include "data/lock_file.h"
#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"

namespace qel::sales {

namespace {

// The group file is replaced by a rename when written, so the lock lives on
// a file of its own beside it.
constexpr const char* kLockFile = "STD.LCK";
constexpr int kTries = 50;  // 100 ms apart: about the store's 5 s lock wait

}  // namespace

void reread_std(Context& cx) {
  // Before any save a shell's folder may have no group file yet: the values held stand.
  if (data::data_file_exists(cx, "STD.MEM"))
    shell::settings::read_group(cx, shell::settings::groups::kStd);
}

bool save_std(Context& cx, const std::function<void()>& change) {
  const data::HeldLock lock(data::data_file(cx, kLockFile), 0, kTries,
                            std::chrono::milliseconds(100));
  if (!lock.held()) {
    cx.dialogs->tell("Ustawienia zapisuje w tej chwili inne stanowisko - spróbuj ponownie...",
                     "Nic z tego...", 4);
    return false;
  }
  reread_std(cx);
  change();
  const bool ok = shell::settings::write_group(cx, shell::settings::groups::kStd);
  return ok;
}

}  // namespace qel::sales
