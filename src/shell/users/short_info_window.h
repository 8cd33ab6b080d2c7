// short_info on maly_form, which nothing of the system creates: a
// read-only text box; Esc or Enter, in the window or in the box, closes it,
// and it closes by itself 6 seconds after it opened (on the context's clock).
#pragma once
#include "shell/users/maly_form.h"

class QPlainTextEdit;

namespace qel {
class Context;
}

namespace qel::shell::users {

class ShortInfo : public MalyForm {
  Q_OBJECT

 public:
  inline static constexpr int kCloseAfterMs = 6000;

  explicit ShortInfo(Context& cx, QWidget* parent = nullptr);
  ~ShortInfo() override;
  QPlainTextEdit* text_box() const { return text_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  Context& cx_;
  QPlainTextEdit* text_;
  int timer_ = 0;
};

}  // namespace qel::shell::users
