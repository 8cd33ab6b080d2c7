#include "platform/device/port_probe.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qel::device {

int probe_port(const std::filesystem::path& device) {
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == EBUSY ? EACCES : errno;
  // Held by one of our programs (serial_port.cc takes the same lock).
  const int held = flock(fd, LOCK_EX | LOCK_NB) != 0 ? errno : 0;
  ::close(fd);
  return held == EWOULDBLOCK ? EACCES : held;
}

std::string os_message(int number) {
  char buf[256] = {};
  const char* msg = strerror_r(number, buf, sizeof buf);  // GNU: may return a static text
  std::string s = msg ? msg : "";
  if (s.rfind("Unknown error", 0) == 0) return {};
  std::string out;
  for (char c : s)
    if (c != '\r' && c != '\n') out += c;
  return out;
}

}  // namespace qel::device
