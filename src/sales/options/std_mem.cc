#include "sales/options/std_mem.h"

#include "data/files.h"
#include "platform/core/context.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "shell/settings/locked_save.h"

namespace qel::sales {

void reread_std(Context& cx) {
  // Before any save a shell's folder may have no group file yet: the values held stand.
  if (data::data_file_exists(cx, "STD.MEM"))
    shell::settings::read_group(cx, shell::settings::groups::kStd);
}

bool save_std(Context& cx, const std::function<void()>& change) {
  return shell::settings::save_locked(cx, {&shell::settings::groups::kStd}, change);
}

}  // namespace qel::sales
