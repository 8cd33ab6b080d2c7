// Where the program's own files lie (report layouts, help texts): the folder
// a setting names; else beside the program, one folder above it or in its
// share/qel folder; else, for a program run from its build tree, in the
// sources it was built from.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace qel {
class Context;
}

namespace qel::shell::lib {

struct Resource {
  std::string setting;             // variable naming the folder of `top` ("qel_reports_dir")
  std::filesystem::path top, sub;  // "reports" and "users"; sub may be empty
  // Whether a candidate folder holds what is looked for.
  std::function<bool(const std::filesystem::path&)> holds;
};

// The folder of `r`; empty when none holds it. A set folder is taken as it is.
std::filesystem::path resource_folder(const Context& cx, const Resource& r);

}  // namespace qel::shell::lib
