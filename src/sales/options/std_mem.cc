#include "sales/options/std_mem.h"

#include <chrono>
#include <thread>

#include "data/files.h"
#include "platform/core/context.h"
#include "platform/store/os/os_file.h"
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
  store::OsFile lock;
  const auto path = data::data_file(cx, kLockFile);
  using Os = store::OsFile;
  bool held = lock.open(path, Os::Access::ReadWrite) == Os::OpenResult::Ok ||
              lock.create(path, false) ||
              lock.open(path, Os::Access::ReadWrite) == Os::OpenResult::Ok;
  if (held) {
    held = false;
    for (int i = 0; i < kTries && !held; ++i) {
      held = lock.try_lock(0, 1, true);
      if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  if (!held) {
    cx.dialogs->tell("Ustawienia zapisuje w tej chwili inne stanowisko - spróbuj ponownie...",
                     "Nic z tego...", 4);
    return false;
  }
  reread_std(cx);
  change();
  const bool ok = shell::settings::write_group(cx, shell::settings::groups::kStd);
  lock.unlock(0, 1);
  return ok;
}

}  // namespace qel::sales
