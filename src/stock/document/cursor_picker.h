// A modal picker over a work cursor: the grid Grid1 (its header clicks order
// the list by the columns' tags), "OK" (Command2), Enter or a double click
// take the current row, "Rezygnacja" (Command1) and Esc write nothing. The
// cursor is closed with the window.
#pragma once
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <memory>
#include <string>

#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
}

namespace qel::stock {

class CursorPicker : public ui::Window {
 public:
  CursorPicker(Context& cx, const std::string& alias, bool close_box);
  ~CursorPicker() override;

 protected:
  // The grid over the cursor with `columns`, into the layout; then the buttons.
  void build(std::vector<ui::GridColumn> columns);
  ui::AliasGridSource& source() { return *source_; }
  ui::GridView* grid() { return grid_; }
  QVBoxLayout* body() { return body_; }
  QHBoxLayout* buttons() { return buttons_; }
  // The current row written to the glob_* variables.
  virtual void take() = 0;
  void ok();

  Context& cx_;
  std::string alias_;

 private:
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
  QVBoxLayout* body_ = nullptr;
  QHBoxLayout* buttons_ = nullptr;
};

// Drops an open cursor of `alias` (the caller's area kept).
void close_cursor(Context& cx, const std::string& alias);

}  // namespace qel::stock
