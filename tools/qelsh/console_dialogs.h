// The dialog service of qelsh: what the program would show in a box goes to
// standard error as one line ("title: text"), answered at once from the
// command line's --answer (a button the box lacks gives its default button).
// Input dialogs get --reply, or are cancelled; pickers are cancelled.
#pragma once
#include <cstdio>
#include <optional>
#include <string>

#include "platform/ui/dialog_service.h"

namespace qel::qelsh {

class ConsoleDialogs : public ui::DialogService {
 public:
  ConsoleDialogs(std::FILE* out, ui::Answer answer, std::optional<std::string> reply)
      : out_(out), answer_(answer), reply_(std::move(reply)) {}

  ui::Answer message(const ui::MessageRequest& r) override;
  ui::Notice notice(const std::string& text, int timeout_ms = 0) override;
  std::optional<std::string> input_line(const ui::InputRequest& r) override;
  std::optional<std::filesystem::path> choose_file(const ui::FileRequest& r) override;
  std::optional<std::filesystem::path> choose_folder(const std::string& title,
                                                     const std::filesystem::path& start) override;
  std::optional<std::string> choose_printer(const ui::PrinterRequest& r) override;

 private:
  void show(const std::string& title, const std::string& text);

  std::FILE* out_;
  ui::Answer answer_;
  std::optional<std::string> reply_;
};

}  // namespace qel::qelsh
