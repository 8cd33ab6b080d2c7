#include "platform/device/raw_output.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/device/handoff_file.h"
#include "platform/device/os_error.h"
#include "platform/device/polled_write.h"

namespace qel::device {
namespace {

class QueueOutput : public RawOutput {
 public:
  QueueOutput(ProgramRunner& programs, std::string queue, RawJobOptions options, ErrorSink& errors)
      : programs_(programs),
        queue_(std::move(queue)),
        options_(std::move(options)),
        errors_(errors) {}
  bool write(std::string_view bytes) override {
    buffer_ += bytes;
    return true;
  }
  bool finish() override {
    const bool ok = send_raw_job(programs_, queue_, buffer_, options_, errors_);
    buffer_.clear();
    return ok;
  }

 private:
  ProgramRunner& programs_;
  std::string queue_;
  RawJobOptions options_;
  ErrorSink& errors_;
  std::string buffer_;
};

class FileOutput : public RawOutput {
 public:
  FileOutput(std::filesystem::path file, ErrorSink& errors)
      : file_(std::move(file)), errors_(errors) {}
  bool write(std::string_view bytes) override {
    buffer_ += bytes;
    return true;
  }
  bool finish() override { return write_whole(file_, buffer_, errors_); }

 private:
  std::filesystem::path file_;
  ErrorSink& errors_;
  std::string buffer_;
};

// A port is written as the lines come, as the printer expects; a printer
// that takes nothing for `timeout_ms` fails the printout.
class DeviceOutput : public RawOutput {
 public:
  DeviceOutput(int fd, std::string name, ErrorSink& errors, int timeout_ms)
      : fd_(fd), name_(std::move(name)), errors_(errors), timeout_ms_(timeout_ms) {}
  ~DeviceOutput() override { ::close(fd_); }
  bool write(std::string_view bytes) override;
  bool finish() override { return true; }

 private:
  int fd_;
  std::string name_;
  ErrorSink& errors_;
  int timeout_ms_;
};

bool DeviceOutput::write(std::string_view bytes) {
  const WriteResult r = write_polled(fd_, bytes, [this] { return timeout_ms_; });
  if (r.end == WriteEnd::Failed) report_os_error(errors_, r.error, OsOp::Write, name_, "PRINT");
  if (r.end == WriteEnd::TimedOut)
    errors_.raise(err::kWriteError, "Drukarka " + name_ + " nie jest gotowa.", "PRINT", "device");
  return r.end == WriteEnd::Written;
}

}  // namespace

bool send_raw_job(ProgramRunner& programs, const std::string& queue, std::string_view bytes,
                  const RawJobOptions& options, ErrorSink& errors) {
  const auto file = make_temp_file("qel-raw-", ".prn", errors);
  if (!file) return false;
  bool ok = write_whole(*file, bytes, errors);
  if (ok) {
    Command c;
    c.argv = {options.lp_program,
              "-d",
              queue,
              "-o",
              "raw",
              "-n",
              std::to_string(options.copies),
              "-t",
              options.title,
              "--",
              file->string()};
    const RunResult r = programs.run(c, options.timeout_ms);
    ok = r.started && r.finished && r.exit_code == 0;
    if (r.started && !ok)
      errors.raise(err::kWriteError, "Drukarka " + queue + " nie przyjęła wydruku.", "PRINT",
                   "device");
  }
  remove_file(*file, errors);
  return ok;
}

std::unique_ptr<RawOutput> raw_to_queue(ProgramRunner& programs, std::string queue,
                                        RawJobOptions options, ErrorSink& errors) {
  return std::make_unique<QueueOutput>(programs, std::move(queue), std::move(options), errors);
}

std::unique_ptr<RawOutput> raw_to_device(const std::filesystem::path& device, ErrorSink& errors,
                                         int timeout_ms) {
  const int fd = ::open(device.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    report_os_error(errors, errno, OsOp::Open, device.string(), "SET PRINTER TO");
    return nullptr;
  }
  // A serial port's line discipline would turn each LF into CR LF: what a
  // printer or a fiscal device is sent goes out byte for byte.
  termios t{};
  if (isatty(fd) && tcgetattr(fd, &t) == 0 && (t.c_oflag & OPOST)) {
    t.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    tcsetattr(fd, TCSANOW, &t);
  }
  return std::make_unique<DeviceOutput>(fd, device.string(), errors, timeout_ms);
}

std::unique_ptr<RawOutput> raw_to_file(std::filesystem::path file, ErrorSink& errors) {
  return std::make_unique<FileOutput>(std::move(file), errors);
}

}  // namespace qel::device
