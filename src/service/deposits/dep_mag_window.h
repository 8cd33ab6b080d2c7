// dep_mag "Ewidencja depozytów": the register of customer deposits. Modeless
// and single (handle dep_obj); Esc and "Koniec" close it, dropping an entry.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "service/deposits/deposit_register.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui
namespace Ui {
class DepMagWindow;
}

namespace qel::service {

class DepMagWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit DepMagWindow(Context& cx);
  ~DepMagWindow() override;

  DepositRegister& model() { return model_; }
  ui::GridView* grid() const { return grid_; }
  void bt_nowy();
  void bt_popraw();
  void bt_zapisz();
  void bt_f(int line);
  void bt_ktr();
  void bt_tow();

 protected:
  void deactivated() override;

 private:
  void show_panel();
  void take_panel();
  void set_controls();
  void after_list_move();

  Context& cx_;
  DepositRegister model_;
  std::unique_ptr<Ui::DepMagWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> src_;
  ui::GridView* grid_ = nullptr;
  bool showing_ = false;
};

void register_dep_mag(Registry& r);

}  // namespace qel::service
