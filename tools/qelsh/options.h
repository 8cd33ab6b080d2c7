// qelsh's command line.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/dialog_service.h"

namespace qel::qelsh {

struct Options {
  std::optional<std::string> command;  // -c 'stmt; stmt'; none: standard input
  bool keep_going = false;             // -k: go on after a failed statement
  ui::Answer answer = ui::Answer::Ok;  // --answer: how message boxes are answered
  std::optional<std::string> reply;    // --reply: the text typed into input dialogs
  // -e / --handler: the global error handler P_ErrHandle reacts to failures
  // (DO check_sys turns it on by itself); --no-handler keeps it off.
  std::optional<bool> handler;
  bool help = false;
  std::string error;  // a command line that cannot be used
};

Options parse_options(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace qel::qelsh
