// Registers the legacy library's window classes under class:<name>, the
// names through which the procedures of the other layers show them. A class
// whose name the system uses for a window of its own is registered as
// "biblioteka.<name>", which NEWOBJECT(name, "biblioteka") reaches.
#pragma once
#include <string>

namespace qel {
class Registry;
}

namespace qel::legacy {

inline constexpr const char* kLibrary = "biblioteka";
std::string library_class(const std::string& name);

void register_legacy(Registry& r);

}  // namespace qel::legacy
