// The special prices window cen_spind ("Ceny specjalne"): the product at the
// top, the list of CST, the customer of the current row, the edit boxes of
// the first price window, "Zapisz", "Usuń" and "Koniec" (or Esc). The layout
// is cen_spind_window.ui; the work is cen_spind.h's.
#pragma once
#include <memory>

#include "catalogue/detail/cen_spind.h"
#include "platform/ui/window.h"

class QLineEdit;
class QPushButton;

namespace Ui {
class SpecialPricesWindow;
}
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::catalogue {

class SpecialPricesWindow : public ui::Window {
  Q_OBJECT

 public:
  SpecialPricesWindow(Context& cx, double ind, QWidget* parent = nullptr);
  ~SpecialPricesWindow() override;

  ui::GridView* grid() const { return grid_; }

  Q_INVOKABLE void pokaz();
  Q_INVOKABLE void zapisz();
  Q_INVOKABLE void usun();

 protected:
  void activated() override;

 private:
  void build_grid();
  SpecialEdit edit() const;

  Context& cx_;
  double ind_;
  std::unique_ptr<Ui::SpecialPricesWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  SpecialRow shown_;
};

// DO cen_spind WITH index: modal; without a display it builds the list and
// closes as Esc would.
bool cen_spind(Context& cx, double ind);

}  // namespace qel::catalogue
