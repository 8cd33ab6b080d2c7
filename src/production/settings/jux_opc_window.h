// The production co-operation settings window jux_opc, "Parametry
// współpracy z modułem WIN_JUX": the folder, three mode boxes that exclude
// each other and the import version; modal, no close box, Esc as
// "Rezygnacja". Built in code; the work is jux_settings.h's.
#pragma once
#include "platform/ui/window.h"
#include "production/settings/jux_settings.h"

class QCheckBox;
class QLineEdit;

namespace qel {
class Registry;
}
namespace qel::ui {
class OptionGroup;
}

namespace qel::production {

class JuxOpcWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit JuxOpcWindow(Context& cx, QWidget* parent = nullptr);

  JuxForm form() const;
  Q_INVOKABLE void zapisz();

 private:
  Context& cx_;
  QLineEdit* pth_ = nullptr;
  QCheckBox* s_ = nullptr;
  QCheckBox* w_ = nullptr;
  QCheckBox* i_ = nullptr;
  ui::OptionGroup* wer_ = nullptr;
};

void register_jux_opc(Registry& r);

}  // namespace qel::production
