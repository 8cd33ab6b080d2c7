// The one place where qelsh gives the interpreter the procedures of every
// layer of the program: each layer that registers procedures adds its call
// to register_all.cc.
#pragma once
#include <filesystem>

namespace qel {
class Context;
}

namespace qel::qelsh {

// `program_dir` is the folder of the qelsh binary (installation settings lie there).
void register_all(Context& cx, const std::filesystem::path& program_dir);

}  // namespace qel::qelsh
