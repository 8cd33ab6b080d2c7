// The one place where the procedures and window classes of every layer of
// the program are given to the interpreter: each layer that registers adds
// its call to register.cc (procedures) or window_classes.cc (windows).
#pragma once
#include <filesystem>

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::program {

// `program_dir` is the folder of the running binary (the installation's
// qel.ini lies there). Makes the windows reachable as objects too.
void register_all(Context& cx, const std::filesystem::path& program_dir);

// The windows that their layers open through procedures of their own,
// registered as classes as well (CREATEOBJECT, DO name).
void register_window_classes(Registry& r, const std::filesystem::path& installation_file);

}  // namespace qel::program
