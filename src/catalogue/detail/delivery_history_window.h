// The delivery history window hst_dost ("Historia dostaw"): the product, the
// list of T_DST with its sum, the detail boxes of the current batch, the
// correction in two presses of one button, the contract picker, deletion,
// the export and "Rezygnacja" (or Esc). The list is built on every
// activation but the one right after the contract picker. The layout is
// delivery_history_window.ui; the work is delivery_history.h's.
#pragma once
#include <memory>

#include "catalogue/detail/delivery_history.h"
#include "platform/ui/window.h"

class QLineEdit;
class QPushButton;

namespace Ui {
class DeliveryHistoryWindow;
}
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::catalogue {

class DeliveryHistoryWindow : public ui::Window {
  Q_OBJECT

 public:
  DeliveryHistoryWindow(Context& cx, double ind, QWidget* parent = nullptr);
  ~DeliveryHistoryWindow() override;

  ui::GridView* grid() const { return grid_; }
  bool correcting() const { return correcting_; }

  Q_INVOKABLE void odswiez();
  Q_INVOKABLE void pokaz();
  Q_INVOKABLE void popraw();
  Q_INVOKABLE void kontrakt();
  Q_INVOKABLE void usun();
  Q_INVOKABLE void eksport();

 protected:
  void activated() override;

 private:
  void build_grid();
  void set_correcting(bool on);
  // The sum label and the grid after the list was built.
  void show_list();
  double current_record() const;

  Context& cx_;
  double ind_;
  std::unique_ptr<Ui::DeliveryHistoryWindow> ui_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  bool correcting_ = false;
  bool skip_build_ = false;  // the activation after the contract picker keeps the list
};

// DO hst_dost WITH index: modal; without a display its first activation
// builds the list (and the balancing batch) and it closes as Esc would.
bool hst_dost(Context& cx, double ind);

}  // namespace qel::catalogue
