// The work-order print options zlec_opc ("Opcje wydruku zleceń"): modal,
// without a close box; only "zapisz" and "Rezygnacja" end it.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "service/workshop/print_options.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace Ui {
class ZlecOpcWindow;
}

namespace qel::service {

class ZlecOpcWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit ZlecOpcWindow(Context& cx);
  ~ZlecOpcWindow() override;

  // The options as the controls hold them now.
  PrintOptions form() const;
  void bt_zapisz();

 private:
  void show_options(const PrintOptions& o);

  Context& cx_;
  std::unique_ptr<Ui::ZlecOpcWindow> ui_;
};

void register_zlec_opc(Registry& r);

}  // namespace qel::service
