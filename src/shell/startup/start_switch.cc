#include "shell/startup/start_switch.h"

namespace qel::shell::startup {

StartSwitch parse_switch(std::string_view arg) {
  if (arg == "I" || arg == "i") return StartSwitch::Indexes;
  if (arg == "L" || arg == "l") return StartSwitch::CounterSale;
  return StartSwitch::Normal;
}

}  // namespace qel::shell::startup
