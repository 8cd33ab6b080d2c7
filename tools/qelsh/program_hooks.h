// What qelsh takes from the program when it is built with it: the
// procedures and window classes of every layer, the global error handler
// and the program's end. A platform-only build links the empty variant.
#pragma once
#include <filesystem>
#include <functional>

namespace qel {
class Context;
}

namespace qel::qelsh {

// Every procedure and window class reachable by name.
void register_procedures(Context& cx, const std::filesystem::path& program_dir);
// The installation settings of qel.ini beside qelsh (or their defaults), as
// the program has them from its start.
void load_installation(Context& cx, const std::filesystem::path& program_dir);
// Installs P_ErrHandle; false when this build has no global error handler.
bool install_handler(Context& cx);
// `ended(fatal)` runs when the program ends itself (its end, a fatal end, a
// repair's end): fatal when the handler was switched off for it.
void on_program_end(Context& cx, std::function<void(bool fatal)> ended);

}  // namespace qel::qelsh
