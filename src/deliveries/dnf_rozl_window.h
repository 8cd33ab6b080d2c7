// The window "Dostawa niefakturowana - rozliczenie" over the settlement of
// settlement.h: modal, opened by the archive for a PZ taken in before its
// invoice; only the new currency prices of the grid and the final invoice's
// boxes are typed.
#pragma once
#include <memory>

#include "deliveries/settlement.h"
#include "platform/ui/window.h"

class QLineEdit;
class QTableWidget;

namespace qel {
class Registry;
}

namespace Ui {
class DnfRozl;
}

namespace qel::deliveries {

class DnfRozlWindow : public ui::Window {
  Q_OBJECT

 public:
  DnfRozlWindow(Context& cx, int mg, double ne, Date dt, DateTime tm);
  ~DnfRozlWindow() override;

  Settlement& model() { return model_; }
  QTableWidget* grid() const;
  // What the model holds, shown again; a box being typed in is left alone.
  void show_values(QWidget* typing = nullptr);
  void rejestruj();

 private:
  void wire_invoice();
  void build_grid();
  void show_rows();
  void show_blocks();

  Context& cx_;
  Settlement model_;
  std::unique_ptr<Ui::DnfRozl> ui_;
  bool filling_ = false;
};

void register_dnf_rozl(Registry& r);

}  // namespace qel::deliveries
