/*
 * Chooses the way out for a finished job by the first character of the target, then hands over all
 * bytes in one call and reports success as a bool.
 */
#include "pos/fiscal/fiscal_output.h"

#include <filesystem>

#include "platform/core/context.h"
#include "platform/device/printers.h"
#include "platform/device/raw_output.h"
#include "shell/services/state.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;

bool is_device(const fs::path& p) {
  // The error_code overload makes a path that does not exist yet count as a plain file instead of
  // throwing.
  std::error_code ec;
  if (p.string().rfind("/dev/", 0) == 0) return true;
  return fs::is_character_file(p, ec);
}

bool write_all(std::unique_ptr<device::RawOutput> out, std::string_view bytes) {
  if (!out) return false;
  const bool written = out->write(bytes);
  // finish() stands first so that it runs even after a failed write.
  return out->finish() && written;
}

}  // namespace

bool send_fiscal_job(Context& cx, const std::string& target, std::string_view bytes) {
  if (!target.empty() && target.front() == '/') {
    const fs::path p(target);
    if (is_device(p)) return write_all(device::raw_to_device(p, cx.errors()), bytes);
    return write_all(device::raw_to_file(p, cx.errors()), bytes);
  }
  shell::services::State& st = shell::services::state(cx);
  // A name that matches no known queue is passed on unchanged.
  const std::string queue = device::find_queue(*st.printers, target).value_or(target);
  device::RawJobOptions o;
  o.lp_program = st.lp_program;
  o.title = "QEL fiskalna";
  return device::send_raw_job(*st.programs, queue, bytes, o, cx.errors());
}

}  // namespace qel::pos
