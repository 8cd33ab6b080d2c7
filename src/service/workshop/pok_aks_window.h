// The service campaigns of a vehicle, pok_aks: modal, without a close box;
// "Koniec" closes without writing, "Zapisz" writes the marks and closes.
#pragma once
#include <memory>
#include <string>

#include "platform/ui/window.h"
#include "service/workshop/campaigns.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace Ui {
class PokAksWindow;
}

namespace qel::service {

class PokAksWindow : public ui::Window {
  Q_OBJECT

 public:
  PokAksWindow(Context& cx, const std::string& vin);
  ~PokAksWindow() override;

  const Campaigns& campaigns() const { return campaigns_; }
  void bt_edytuj();
  void bt_zapisz();

 private:
  Context& cx_;
  std::unique_ptr<Ui::PokAksWindow> ui_;
  Campaigns campaigns_;
};

void register_pok_aks(Registry& r);

}  // namespace qel::service
