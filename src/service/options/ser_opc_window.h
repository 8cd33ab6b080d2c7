// The co-operation settings dialog ser_opc: modal, no window controls; Esc
// and "Rezygnacja" close it without saving.
#pragma once

#include "platform/ui/window.h"
#include "service/options/coop_settings.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

class QCheckBox;
class QLineEdit;

namespace qel::service {

class SerOpcWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit SerOpcWindow(Context& cx);

  // The form as the controls hold it now.
  CoopForm form() const;
  void bt_zapisz();

 private:
  QLineEdit* line(const char* name, int width);
  QLineEdit* margin(const char* name);
  QCheckBox* box(const char* name, const char* caption, bool on);

  Context& cx_;
};

void register_ser_opc(Registry& r);

}  // namespace qel::service
