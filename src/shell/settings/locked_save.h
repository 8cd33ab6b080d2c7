// Saving settings groups as a settings window does: under a lock shared by
// every workstation of the data folder (a file <group>.LCK beside the group's
// file, since the group file is replaced whole on writing), each file is read
// again, the window's own variables changed and each group written back
// whole, so what another workstation saved in between survives.
#pragma once
#include <functional>
#include <initializer_list>

#include "shell/settings/group.h"

namespace qel::shell::settings {

// False (with a message) when another workstation held a lock throughout the
// wait; nothing was written then. Locks are taken in the order given.
bool save_locked(Context& cx, std::initializer_list<const Group*> groups,
                 const std::function<void()>& change);

}  // namespace qel::shell::settings
