// Whether a port (a serial device such as /dev/ttyS0) can be had: it is
// opened read-write as the serial port opens it, not shared and without
// becoming the program's terminal, only when it exists, and closed again.
// A port that another program holds (its lock, or its exclusive mode) is
// refused as access denied.
#pragma once
#include <filesystem>
#include <string>

namespace qel::device {

// 0 when the port could be opened; else the operating system's error number.
int probe_port(const std::filesystem::path& device);

// The operating system's text of an error number, without line ends; empty
// when the system has no text for it.
std::string os_message(int number);

}  // namespace qel::device
