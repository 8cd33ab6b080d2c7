// qelsh of a platform-only build: the store's statements, no procedures.
#include "program_hooks.h"

namespace qel::qelsh {

void register_procedures(Context&, const std::filesystem::path&) {}

void load_installation(Context&, const std::filesystem::path&) {}

bool install_handler(Context&) {
  return false;
}

void on_program_end(Context&, std::function<void(bool)>) {}

}  // namespace qel::qelsh
