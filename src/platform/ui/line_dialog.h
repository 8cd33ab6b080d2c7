// The small dialog that asks for one line of text (the dialog service's
// input), with the text box habits: upper case and "*" masking on request.
#pragma once
#include <optional>
#include <string>

#include "platform/ui/dialog_service.h"
#include "platform/ui/window.h"

namespace qel::ui {

class TextBox;

class LineDialog : public Window {
  Q_OBJECT

 public:
  explicit LineDialog(const InputRequest& r, QWidget* parent = nullptr);
  TextBox* field() const { return field_; }
  // The text when confirmed, else nullopt.
  std::optional<std::string> answer() const;

 private:
  TextBox* field_;
};

}  // namespace qel::ui
