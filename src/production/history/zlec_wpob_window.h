// The history window zlec_wpob: modal, opened with an item, a work order's
// entry number and date; the operation lines that changed that work-order
// line, each with its document's number, source document and comment
// looked up per row. Small enough to be laid out in code; the work is
// item_history.h's.
#pragma once
#include <memory>

#include "platform/ui/window.h"
#include "production/history/item_history.h"

namespace qel {
class Registry;
}
namespace qel::ui {
class AliasGridSource;
class GridView;
}  // namespace qel::ui

namespace qel::production {

class ZlecWpobWindow : public ui::Window {
  Q_OBJECT

 public:
  ZlecWpobWindow(Context& cx, double ind, double nrw, Date dtw);
  ~ZlecWpobWindow() override;

  const ItemHistory& history() const { return history_; }
  ui::GridView* grid() const { return grid_; }

  void done(int r) override;

 private:
  Context& cx_;
  ItemHistory history_;
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  bool closed_ = false;
};

void register_zlec_wpob(Registry& r);

}  // namespace qel::production
