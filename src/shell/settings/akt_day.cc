#include "shell/settings/akt_day.h"

#include "platform/core/context.h"
#include "platform/vars/var_store.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"

namespace qel::shell::settings {

bool update_akt_day(Context& cx) {
  const Date today = cx.clock().today();
  if (cx.vars->get("akt_day").date() == today) return false;
  cx.vars->set("akt_day", Value(today));
  return write_group(cx, groups::kAktDay);
}

}  // namespace qel::shell::settings
