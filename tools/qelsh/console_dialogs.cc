#include "console_dialogs.h"

#include <algorithm>

namespace qel::qelsh {

namespace {

// A box's text on one line.
std::string one_line(std::string s) {
  std::replace(s.begin(), s.end(), '\n', ' ');
  s.erase(std::remove(s.begin(), s.end(), '\r'), s.end());
  return s;
}

}  // namespace

void ConsoleDialogs::show(const std::string& title, const std::string& text) {
  std::string line = title.empty() ? one_line(text) : one_line(title) + ": " + one_line(text);
  std::fprintf(out_, "%s\n", line.c_str());
  std::fflush(out_);
}

ui::Answer ConsoleDialogs::message(const ui::MessageRequest& r) {
  show(r.title, r.text);
  std::vector<ui::Answer> offered = ui::answers_of(r.buttons);
  if (std::find(offered.begin(), offered.end(), answer_) != offered.end()) return answer_;
  return ui::default_answer(r);
}

ui::Notice ConsoleDialogs::notice(const std::string& text, int) {
  show({}, text);
  return ui::Notice();
}

std::optional<std::string> ConsoleDialogs::input_line(const ui::InputRequest& r) {
  show(r.title, r.prompt);
  return reply_;
}

std::optional<std::filesystem::path> ConsoleDialogs::choose_file(const ui::FileRequest& r) {
  show(r.title, r.start.string());
  return std::nullopt;
}

std::optional<std::filesystem::path> ConsoleDialogs::choose_folder(
    const std::string& title, const std::filesystem::path& start) {
  show(title, start.string());
  return std::nullopt;
}

std::optional<std::string> ConsoleDialogs::choose_printer(const ui::PrinterRequest& r) {
  show(r.title, r.current);
  return std::nullopt;
}

}  // namespace qel::qelsh
