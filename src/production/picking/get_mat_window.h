// The material picking window get_mat, "Pobieranie materiałów do produktu":
// modal; the input field keeps the focus and takes the scanner's bursts of
// digits and Enter; the grid shows the picked list or the technology card.
// The layout is get_mat_window.ui; the work is MaterialPicking's.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "production/picking/material_picking.h"

namespace Ui {
class GetMatWindow;
}
namespace qel {
class Registry;
}
namespace qel::ui {
class AliasGridSource;
class ClockTimer;
class GridView;
}  // namespace qel::ui

namespace qel::production {

class GetMatWindow : public ui::Window {
  Q_OBJECT

 public:
  // zl, pz and the product text `oper_produkt` of the opener's six values.
  GetMatWindow(Context& cx, double zl, double pz, const std::string& product);
  ~GetMatWindow() override;

  MaterialPicking& model() { return model_; }
  ui::GridView* picked() const { return picked_; }
  ui::GridView* card() const { return card_; }
  Q_INVOKABLE void zatwierdz();

 private:
  void show_state();
  void show_view();

  Context& cx_;
  MaterialPicking model_;
  std::unique_ptr<Ui::GetMatWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> picked_src_, card_src_;
  ui::GridView* picked_ = nullptr;
  ui::GridView* card_ = nullptr;
  ui::ClockTimer* pause_ = nullptr;
};

void register_get_mat(Registry& r);

}  // namespace qel::production
