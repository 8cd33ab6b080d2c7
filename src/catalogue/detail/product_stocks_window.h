// The window pok_stany ("STANY MAGAZYNOWE"): the product's line and the
// read-only list of ST_TMP, built on the first activation and only redrawn
// afterwards; "Koniec" closes it, there is no close box. The layout is
// product_stocks_window.ui; the walk over the warehouses is product_stocks.h's.
#pragma once
#include <memory>

#include "platform/ui/window.h"

class QPushButton;

namespace Ui {
class ProductStocksWindow;
}
namespace qel {
class Context;
}
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::catalogue {

class ProductStocksWindow : public ui::Window {
  Q_OBJECT

 public:
  ProductStocksWindow(Context& cx, double ind, QWidget* parent = nullptr);
  ~ProductStocksWindow() override;

  ui::GridView* grid() const { return grid_; }
  QString info() const;
  QPushButton* koniec() const;

 protected:
  void activated() override;

 private:
  Context& cx_;
  double ind_;
  std::unique_ptr<Ui::ProductStocksWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  bool built_ = false;
};

// DO pok_stany WITH index: modal; without a display the walk runs and the
// window closes.
bool pok_stany(Context& cx, double ind);

}  // namespace qel::catalogue
