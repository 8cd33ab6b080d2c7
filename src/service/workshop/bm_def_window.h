// The model-code redefinition bm_def ("Przedefiniowanie baumusterów"):
// modeless, without a close box; "Gotowe" saves TAB_BAUM.MEM and closes,
// "Rezygnacja" closes.
#pragma once

#include "platform/ui/window.h"
#include "service/workshop/maker_catalogue.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::service {

class BmDefWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit BmDefWindow(Context& cx);

  ModelPairs form() const;
  void bt_gotowe();

 private:
  Context& cx_;
};

void register_bm_def(Registry& r);

}  // namespace qel::service
