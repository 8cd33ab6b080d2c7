// The work-order positions window zlec_qorv, "Zlecenia": modeless and single
// under zlec_obj. The lines of ZLP (all, or one work order's), the current
// line's work order, main order, goods card, quantities and stock; the
// operations, history and pickers opened by name; the export and printout
// of the work order shown. The layout is zlec_qorv_window.ui; the rows are
// PositionsSource's and the export work_order_export's.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace Ui {
class ZlecQorvWindow;
}
namespace qel {
class Context;
class Registry;
}  // namespace qel
namespace qel::ui {
class GridView;
}

namespace qel::production {

class PositionsSource;

class ZlecQorvWindow : public ui::Window {
  Q_OBJECT

 public:
  explicit ZlecQorvWindow(Context& cx);
  ~ZlecQorvWindow() override;

  ui::GridView* grid() const { return grid_; }
  PositionsSource& rows() { return *source_; }

  Q_INVOKABLE void pokaz();                  // the current row in the header
  Q_INVOKABLE void sortuj(int column);       // a header click
  Q_INVOKABLE void fltz();                   // "Zlecenie bieżące" / "Wszystkie zlecenia"
  Q_INVOKABLE void zb();                     // "Zlecenia bieżące"
  Q_INVOKABLE void zg();                     // "Zlecenia główne"
  Q_INVOKABLE void op(const QString& kind);  // pole_op written
  Q_INVOKABLE void historia();
  Q_INVOKABLE void klik();  // a click in the list
  Q_INVOKABLE void eksport();
  Q_INVOKABLE void wydruk();
  Q_INVOKABLE void koniec();  // "Rezygnacja"

 private:
  void build_grid();
  void set_one_order(bool one);
  void redraw_on(uint32_t rec);
  std::vector<uint32_t> shown_lines();

  Context& cx_;
  std::unique_ptr<Ui::ZlecQorvWindow> ui_;
  std::unique_ptr<PositionsSource> source_;
  ui::GridView* grid_ = nullptr;
};

// DO zlec_qorv: the window under zlec_obj, or the open one brought forward.
bool zlec_qorv(Context& cx);

void register_zlec_qorv(Registry& r);

}  // namespace qel::production
