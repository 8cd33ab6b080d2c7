// Saving the general settings group (STD.MEM) as a settings window does:
// under a lock shared by every workstation of the data folder, the file is
// read again, the window's own variables changed and the whole group
// written back, so what another workstation saved in between survives.
#pragma once
#include <functional>

namespace qel {
class Context;
}

namespace qel::sales {

// False (with a message) when another workstation held the lock throughout
// the wait; nothing was written then.
bool save_std(Context& cx, const std::function<void()>& change);
// STD.MEM read again into the running program (all std_*).
void reread_std(Context& cx);

}  // namespace qel::sales
