// The program's dialog service on Qt widgets. Boxes that close by
// themselves wait on the context's clock (so a test clock closes them too);
// notices never block. Dialogs open over the active window.
#pragma once
#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"

namespace qel::ui {

class QtDialogs : public DialogService {
 public:
  explicit QtDialogs(Context& cx) : cx_(cx) {}

  Answer message(const MessageRequest& r) override;
  Notice notice(const std::string& text, int timeout_ms = 0) override;
  std::optional<std::string> input_line(const InputRequest& r) override;
  std::optional<std::filesystem::path> choose_file(const FileRequest& r) override;
  std::optional<std::filesystem::path> choose_folder(const std::string& title,
                                                     const std::filesystem::path& start) override;
  std::optional<std::string> choose_printer(const PrinterRequest& r) override;

 private:
  Context& cx_;
};

}  // namespace qel::ui
