#include "platform/device/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/device/os_error.h"
#include "platform/device/polled_write.h"

namespace qel::device {
namespace {

speed_t speed_of(int baud) {
  switch (baud) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    case 57600:
      return B57600;
    case 115200:
      return B115200;
    case 230400:
      return B230400;
    default:
      return B0;
  }
}

tcflag_t size_of(int bits) {
  switch (bits) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    case 8:
      return CS8;
    default:
      return 0;
  }
}

bool valid(const SerialSettings& s) {
  return speed_of(s.baud) != B0 && size_of(s.data_bits) != 0 &&
         (s.stop_bits == 1 || s.stop_bits == 2);
}

void apply(termios& t, const SerialSettings& s) {
  cfmakeraw(&t);
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= size_of(s.data_bits) | CLOCAL | CREAD;
  if (s.parity != Parity::None) t.c_cflag |= PARENB;
  if (s.parity == Parity::Odd) t.c_cflag |= PARODD;
  if (s.stop_bits == 2) t.c_cflag |= CSTOPB;
  if (s.rts_cts) t.c_cflag |= CRTSCTS;
  t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
  if (s.parity != Parity::None) t.c_iflag |= INPCK;
  // Reads never block in the kernel: poll() does the waiting.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, speed_of(s.baud));
  cfsetospeed(&t, speed_of(s.baud));
}

}  // namespace

bool SerialPort::open(const std::filesystem::path& device, const SerialSettings& s) {
  close();
  name_ = device.string();
  if (!valid(s)) {
    errors_.raise(err::kBadArgument, "Nieprawidłowe ustawienia portu " + name_ + ".", "OPEN PORT",
                  "device");
    return false;
  }
  // Non-blocking, so that a port without carrier does not hang the open.
  fd_ = ::open(name_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    report_os_error(errors_, errno, OsOp::Open, name_, "OPEN PORT");
    return false;
  }
  // TIOCEXCL does not hold against root; the lock holds among our programs.
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    report_os_error(errors_, errno == EWOULDBLOCK ? EBUSY : errno, OsOp::Open, name_, "OPEN PORT");
    close();
    return false;
  }
  if (ioctl(fd_, TIOCEXCL) != 0) {
    report_os_error(errors_, errno, OsOp::Open, name_, "OPEN PORT");
    close();
    return false;
  }
  if (!configure(s)) {
    close();
    return false;
  }
  discard_input();
  return true;
}

void SerialPort::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool SerialPort::configure(const SerialSettings& s) {
  if (fd_ < 0 || !valid(s)) {
    errors_.raise(err::kBadArgument, "Nieprawidłowe ustawienia portu " + name_ + ".", "SET PORT",
                  "device");
    return false;
  }
  termios t{};
  bool ok = tcgetattr(fd_, &t) == 0;
  if (ok) {
    apply(t, s);
    ok = tcsetattr(fd_, TCSANOW, &t) == 0;
  }
  if (!ok) report_os_error(errors_, errno, OsOp::Open, name_, "SET PORT");
  return ok;
}

bool SerialPort::write(std::string_view bytes, int timeout_ms) {
  if (fd_ < 0) {
    errors_.raise(err::kWriteError, "Port " + name_ + " nie jest otwarty.", "WRITE PORT", "device");
    return false;
  }
  const int64_t deadline = clock_.ticks_ms() + timeout_ms;
  const WriteResult r = write_polled(fd_, bytes, [&] {
    return static_cast<int>(std::max<int64_t>(deadline - clock_.ticks_ms(), 0));
  });
  if (r.end == WriteEnd::Failed) {
    report_os_error(errors_, r.error, OsOp::Write, name_, "WRITE PORT");
    return false;
  }
  if (r.end == WriteEnd::TimedOut) {
    errors_.raise(err::kWriteError, "Port " + name_ + " nie przyjmuje danych.", "WRITE PORT",
                  "device");
    return false;
  }
  tcdrain(fd_);
  return true;
}

int SerialPort::wait_readable(int ms) {
  pollfd pf{fd_, POLLIN, 0};
  int r;
  while ((r = poll(&pf, 1, ms)) < 0 && errno == EINTR) {
  }
  if (r < 0) return -1;
  if (r > 0 && (pf.revents & (POLLERR | POLLNVAL))) return -1;
  // A hung-up line with nothing left to read counts as silence.
  if (r > 0 && !(pf.revents & POLLIN)) return 0;
  return r;
}

ReadResult SerialPort::read(size_t max, int timeout_ms) {
  ReadResult r;
  if (fd_ < 0 || max == 0) return r;
  const int ready = wait_readable(timeout_ms);
  if (ready == 0) {
    r.timed_out = true;
    return r;
  }
  std::string buf(max, '\0');
  const ssize_t n = ready > 0 ? ::read(fd_, buf.data(), max) : -1;
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
    r.timed_out = true;
  } else if (n < 0) {
    report_os_error(errors_, errno, OsOp::Read, name_, "READ PORT");
    r.failed = true;
  } else {
    buf.resize(static_cast<size_t>(n));
    r.bytes = std::move(buf);
    r.timed_out = r.bytes.empty();
  }
  return r;
}

ReadResult SerialPort::read_until(std::string_view terminator, size_t max, int timeout_ms) {
  ReadResult r;
  const int64_t deadline = clock_.ticks_ms() + timeout_ms;
  auto complete = [&] {
    return r.bytes.size() >= max || (!terminator.empty() && r.bytes.size() >= terminator.size() &&
                                     r.bytes.compare(r.bytes.size() - terminator.size(),
                                                     terminator.size(), terminator) == 0);
  };
  while (!complete()) {
    const int64_t left = deadline - clock_.ticks_ms();
    // Byte by byte near the end, so nothing past the terminator is taken.
    const size_t want = terminator.empty() ? max - r.bytes.size() : 1;
    ReadResult part = read(want, static_cast<int>(left > 0 ? left : 0));
    r.bytes += part.bytes;
    if (part.failed || part.timed_out) {
      r.failed = part.failed;
      r.timed_out = part.timed_out;
      break;
    }
  }
  return r;
}

void SerialPort::discard_input() {
  if (fd_ >= 0) tcflush(fd_, TCIFLUSH);
}

}  // namespace qel::device
