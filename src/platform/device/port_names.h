// Windows port names of the settings ("COM2", "LPT1", "COM3:") turned into
// device files. By default COMn is /dev/ttyS(n-1) and LPTn /dev/lp(n-1);
// a workstation with a USB adapter maps its port to /dev/ttyUSB0 and so on.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace qel::device {

class PortMap {
 public:
  // `windows_name` as in the settings, any letter case; `device` a path.
  void map(std::string_view windows_name, std::string device);
  // The device file; a name that is already a path ("/dev/ttyACM0") is
  // kept; nullopt for a name that is neither.
  std::optional<std::string> device_of(std::string_view name) const;

 private:
  std::map<std::string, std::string> table_;  // key: upper case, no colon
};

}  // namespace qel::device
