#include "shell/lib/port_test.h"

#include <cerrno>

#include "platform/device/port_names.h"
#include "platform/device/port_probe.h"

namespace qel::shell::lib {

bool decl() {
  return true;
}

std::string test_port(std::string_view port) {
  // COM and LPT names become the machine's device files.
  const std::optional<std::string> dev = device::PortMap().device_of(port);
  const int e = dev ? device::probe_port(*dev) : ENOENT;
  if (e == 0) return "Ok";
  return "Error " + std::to_string(e) + ". " + get_error_message(e);
}

std::string get_error_message(int number) {
  std::string m = device::os_message(number);
  return m.empty() ? "[]" : m;
}

}  // namespace qel::shell::lib
