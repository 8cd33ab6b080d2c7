// Writing to a device that takes bytes at its own pace (a printer port, a
// serial port) opened non-blocking: what the device does not take at once
// is written again once poll says it has room, for as long as the caller
// lets it wait.
#pragma once
#include <functional>
#include <string_view>

namespace qel::device {

enum class WriteEnd { Written, Failed, TimedOut };

struct WriteResult {
  WriteEnd end = WriteEnd::Written;
  int error = 0;  // errno of the write that failed
};

// Writes all of `bytes` to `fd`. Before each wait `wait_ms()` says how long
// it may last; 0 or less ends the write as timed out.
WriteResult write_polled(int fd, std::string_view bytes, const std::function<int()>& wait_ms);

}  // namespace qel::device
