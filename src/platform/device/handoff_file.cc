#include "platform/device/handoff_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "platform/device/os_error.h"

namespace qel::device {
namespace {

std::atomic<unsigned> g_serial{0};

std::string unique_part() {
  return std::to_string(getpid()) + "." + std::to_string(g_serial.fetch_add(1));
}

// Opens a new file that did not exist (mode 0666 less the umask, as other
// programs' files are), trying a few names.
int create_new(const std::filesystem::path& folder, const std::string& prefix,
               const std::string& suffix, std::filesystem::path& made) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    made = folder / (prefix + unique_part() + suffix);
    const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool write_all(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool write_whole(const std::filesystem::path& p, std::string_view bytes, ErrorSink& errors) {
  const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : ".";
  std::filesystem::path tmp;
  const int fd = create_new(folder, "." + p.filename().string() + ".", ".tmp", tmp);
  if (fd < 0) {
    report_os_error(errors, errno, OsOp::Create, p.string(), "WRITE FILE");
    return false;
  }
  bool ok = write_all(fd, bytes);
  int e = errno;
  if (::close(fd) != 0 && ok) {
    ok = false;
    e = errno;
  }
  if (ok && std::rename(tmp.c_str(), p.c_str()) != 0) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    report_os_error(errors, e, OsOp::Write, p.string(), "WRITE FILE");
  }
  return ok;
}

std::optional<std::string> read_whole(const std::filesystem::path& p, ErrorSink& errors) {
  const int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    report_os_error(errors, errno, OsOp::Read, p.string(), "READ FILE");
    return std::nullopt;
  }
  std::string out;
  char buf[65536];
  ssize_t n;
  while ((n = ::read(fd, buf, sizeof buf)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      report_os_error(errors, errno, OsOp::Read, p.string(), "READ FILE");
      ::close(fd);
      return std::nullopt;
    }
    out.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return out;
}

bool remove_file(const std::filesystem::path& p, ErrorSink& errors) {
  if (::unlink(p.c_str()) == 0 || errno == ENOENT) return true;
  report_os_error(errors, errno, OsOp::Write, p.string(), "DELETE FILE");
  return false;
}

bool file_exists(const std::filesystem::path& p) {
  std::error_code ec;
  return std::filesystem::is_regular_file(p, ec);
}

std::optional<std::filesystem::path> make_temp_file(std::string_view prefix,
                                                    std::string_view suffix, ErrorSink& errors) {
  std::error_code ec;
  std::filesystem::path folder = std::filesystem::temp_directory_path(ec);
  if (ec) folder = "/tmp";
  std::filesystem::path made;
  const int fd = create_new(folder, std::string(prefix), std::string(suffix), made);
  if (fd < 0) {
    report_os_error(errors, errno, OsOp::Create, folder.string(), "CREATE TEMP FILE");
    return std::nullopt;
  }
  ::close(fd);
  return made;
}

}  // namespace qel::device
