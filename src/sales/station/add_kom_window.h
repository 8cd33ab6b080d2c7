// The comment of a line (add_kom): three lines of 80 characters over the
// current line of FAK; "Zapisz" stores them, Esc closes without storing.
#pragma once
#include <array>

#include "platform/ui/window.h"

class QLineEdit;

namespace qel {
class Context;
}

namespace qel::sales {

class AddKom : public ui::Window {
  Q_OBJECT

 public:
  AddKom(Context& cx, QWidget* parent = nullptr);
  QLineEdit* line(int i) { return lines_[static_cast<size_t>(i)]; }
  Q_INVOKABLE void zapisz();

 private:
  Context& cx_;
  std::array<QLineEdit*, 3> lines_{};
};

}  // namespace qel::sales
