// The grid of one employee's tasks of one day (the cursor CRD) that the task
// dialogs show beside their time strip: status, hour, person and telephone,
// category and the task's first lines, each row in its status colour.
#pragma once
#include <array>

#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"

namespace qel {
class Context;
}

namespace qel::crm {

// `widths` of the five columns in pixels.
ui::GridView* day_list_grid(Context& cx, ui::AliasGridSource& source, QWidget* parent,
                            const std::array<int, 5>& widths);

}  // namespace qel::crm
