// lista_zlp: the production parts of one product, printed or exported; the
// work is production_parts'.
#pragma once
#include <memory>

#include "platform/ui/window.h"

namespace qel {
class Context;
}  // namespace qel
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::catalogue {

class ListaZlpWindow : public ui::Window {
  Q_OBJECT

 public:
  ListaZlpWindow(Context& cx, double ind, QWidget* parent = nullptr);
  ~ListaZlpWindow() override;

  ui::GridView* grid() const { return grid_; }

  Q_INVOKABLE void wydruk();
  Q_INVOKABLE void eksport();

 private:
  Context& cx_;
  double ind_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
};

}  // namespace qel::catalogue
