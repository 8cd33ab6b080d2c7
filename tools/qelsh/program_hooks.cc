#include "program_hooks.h"

#include "data/errors/err_handle.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "program/register_program.h"
#include "shell/settings/installation.h"

namespace qel::qelsh {

void register_procedures(Context& cx, const std::filesystem::path& program_dir) {
  program::register_all(cx, program_dir);
}

void load_installation(Context& cx, const std::filesystem::path& program_dir) {
  shell::settings::declare_installation(
      cx, shell::settings::installation_beside(program_dir / "qel.ini"));
}

bool install_handler(Context& cx) {
  data::install_error_handler(cx);
  return true;
}

void on_program_end(Context& cx, std::function<void(bool fatal)> ended) {
  // The fatal end and a repair's end switch the handler off before ending.
  data::runtime(cx).quit = [&cx, ended = std::move(ended)] {
    ended(!data::runtime(cx).handler_on);
  };
}

}  // namespace qel::qelsh
