// The question for the reason of a correction, class pyt_uw: one text box
// pole_uwaga and two buttons. "Rejestruj" puts the text into glob_uw,
// "Rezygnuj" empties glob_uw; both close. Closing it any other way leaves
// glob_uw as the opener set it. Esc does nothing (the class gives it no use).
#pragma once
#include <string>

#include "platform/ui/text_box.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::legacy {

class CorrectionReasonForm : public ui::Window {
  Q_OBJECT

 public:
  explicit CorrectionReasonForm(Context& cx, QWidget* parent = nullptr);

  void propose(const std::string& text) { uwaga_->set_value(text); }
  void register_reason();  // "Rejestruj"
  void give_up();          // "Rezygnuj"

  ui::TextBox* reason_box() const { return uwaga_; }

 private:
  Context& cx_;
  ui::TextBox* uwaga_ = nullptr;
};

}  // namespace qel::legacy
