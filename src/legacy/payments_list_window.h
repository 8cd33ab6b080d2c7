// The payments list, class lista_wpl: a small modal window, always on top,
// holding one read-only grid Grid1. Its opener gives the caption, the alias
// the grid shows and the columns as header and expression pairs; Esc closes
// it.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/window.h"

namespace qel {
class Context;
class Registry;
}  // namespace qel

namespace qel::legacy {

class PaymentsListForm : public ui::Window {
  Q_OBJECT

 public:
  using Columns = std::vector<std::pair<std::string, std::string>>;  // header, expression
  PaymentsListForm(Context& cx, const std::string& alias, const Columns& columns,
                   QWidget* parent = nullptr);

  ui::GridView* grid() const { return grid_; }

 private:
  std::unique_ptr<ui::AliasGridSource> source_;
  ui::GridView* grid_ = nullptr;
};

// The class lista_wpl: arguments caption, alias, then header and expression
// texts in pairs.
void register_payments_list(Registry& r);

}  // namespace qel::legacy
