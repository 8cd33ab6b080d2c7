// The topics of the help window: a key, the title shown above the text and
// the text itself. Keys and titles are fixed here; each text is a data file
// `help/<key>.txt` (UTF-8, Polish) found in the folder `qel_help_dir` names,
// else beside the program (help/, ../help, ../share/qel/help), else in the
// source tree the program was built from.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {
class Context;
}

namespace qel::shell::services {

struct HelpTopic {
  std::string_view key;
  std::string_view title;
};

// The eighteen topics, in the order of the help window's list.
const std::vector<HelpTopic>& help_topics();

// The topic of a key compared exactly (case and length count); null when none.
const HelpTopic* find_help_topic(std::string_view key);

// The folder that holds the help files; empty when none is found.
std::filesystem::path help_folder(const Context& cx);

// The text of a topic; nullopt when its file is missing or unreadable.
std::optional<std::string> help_text(const Context& cx, std::string_view key);

}  // namespace qel::shell::services
