// The operation entry window zlec_qoro: modal, opened with the kind on the
// work order of ZLC_PART's current row. The header of the operation, the
// work order's lines with their eight quantities and the one typed column
// "ILOŚĆ", "Rejestracja", "Wydruk" and, for a move, the target work order.
// The layout is zlec_qoro_window.ui; the work is operation_entry.h's.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "production/entry/operation_entry.h"

namespace Ui {
class ZlecQoroWindow;
}
namespace qel {
class Registry;
}

namespace qel::production {

class ZlecQoroWindow : public ui::Window {
  Q_OBJECT

 public:
  ZlecQoroWindow(Context& cx, const std::string& kind);
  ~ZlecQoroWindow() override;

  OperationEntry& entry() { return entry_; }
  Q_INVOKABLE void rejestracja();
  Q_INVOKABLE void wydruk();
  Q_INVOKABLE void wskaz();
  // The right click on "Rejestracja": every work-order line, editable ("A" only).
  Q_INVOKABLE void table_view();

 private:
  void build_grid();
  void show_marks();
  void to_quantity_cell(int row);
  EntryHeader header() const;

  Context& cx_;
  std::unique_ptr<Ui::ZlecQoroWindow> ui_;
  OperationEntry entry_;
  bool filling_ = false;
};

void register_zlec_qoro(Registry& r);

}  // namespace qel::production
