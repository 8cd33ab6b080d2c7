// zam_sa "ZAPOTRZEBOWANIE NA WYDANIE SAMOCHODU": the vehicle-sales system's
// car-release requests, commented and accepted by the store. Modeless; Esc
// and "Rezygnacja" close it.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "service/release_requests/release_requests.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui
namespace Ui {
class ZamSaWindow;
}

namespace qel::service {

class ZamSaWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit ZamSaWindow(Context& cx);
  ~ZamSaWindow() override;

  ReleaseRequests& model() { return model_; }
  void bt_koment();
  void bt_akcept();
  void bt_zakres();

 private:
  void show_list();
  void show_current();

  Context& cx_;
  ReleaseRequests model_;
  std::unique_ptr<Ui::ZamSaWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> src_;
  ui::GridView* grid_ = nullptr;
};

void register_zam_sa(Registry& r);

}  // namespace qel::service
