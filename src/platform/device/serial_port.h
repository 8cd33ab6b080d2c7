// A serial port (fiscal cash registers, scanners, data collectors) in raw
// mode: no echo, no line editing, no translation of CR or LF, no flow
// control unless asked. Every wait has a time-out, so a silent device never
// hangs the program. The port is opened exclusively, as a COM port is.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/core/error.h"

namespace qel::device {

enum class Parity { None, Even, Odd };

struct SerialSettings {
  int baud = 9600;    // 1200 … 230400
  int data_bits = 8;  // 5 … 8
  Parity parity = Parity::None;
  int stop_bits = 1;     // 1 or 2
  bool rts_cts = false;  // hardware flow control
};

struct ReadResult {
  std::string bytes;
  bool timed_out = false;  // the wait ended before what was asked for came
  bool failed = false;     // the port failed (error reported)
};

class SerialPort {
 public:
  // `clock` measures the whole of a read_until; `errors` receives failures.
  SerialPort(const Clock& clock, ErrorSink& errors) : clock_(clock), errors_(errors) {}
  ~SerialPort() { close(); }
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device (e.g. /dev/ttyS0, see port_names.h) and sets it up;
  // input that was waiting is discarded.
  bool open(const std::filesystem::path& device, const SerialSettings& s);
  void close();
  bool is_open() const { return fd_ >= 0; }
  // Changes speed, parity, bits of the open port.
  bool configure(const SerialSettings& s);

  // Writes all of `bytes` within `timeout_ms` and waits until they have left.
  bool write(std::string_view bytes, int timeout_ms = 2000);
  // What arrives within `timeout_ms`: returns as soon as some bytes came,
  // at most `max`; timed_out when none came.
  ReadResult read(size_t max, int timeout_ms);
  // Reads until `terminator` has arrived (it is kept at the end), `max`
  // bytes came, or `timeout_ms` passed in all.
  ReadResult read_until(std::string_view terminator, size_t max, int timeout_ms);
  // Drops input not yet read.
  void discard_input();

 private:
  // Waits for data up to `ms`; 1 ready, 0 time-out, -1 failure.
  int wait_readable(int ms);

  const Clock& clock_;
  ErrorSink& errors_;
  int fd_ = -1;
  std::string name_;
};

}  // namespace qel::device
