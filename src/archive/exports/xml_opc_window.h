// "Parametry faktury elektronicznej": one box per xml_* setting, "Zapisz"
// saves the group and closes, "Rezygnacja" closes.
#pragma once
#include <array>

#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::ui {
class TextBox;
}

namespace qel::archive::exports {

class XmlOpcWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit XmlOpcWindow(Context& cx, QWidget* parent = nullptr);
  void zapisz();

 private:
  Context& cx_;
  std::array<ui::TextBox*, 9> boxes_{};
};

}  // namespace qel::archive::exports
