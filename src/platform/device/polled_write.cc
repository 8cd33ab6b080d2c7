#include "platform/device/polled_write.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace qel::device {

WriteResult write_polled(int fd, std::string_view bytes, const std::function<int()>& wait_ms) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) return {WriteEnd::Failed, errno};
    pollfd pf{fd, POLLOUT, 0};
    const int ms = wait_ms();
    if (ms <= 0 || poll(&pf, 1, ms) == 0) return {WriteEnd::TimedOut, 0};
  }
  return {};
}

}  // namespace qel::device
