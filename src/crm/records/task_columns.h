// The columns of the grids that list CRM tasks (the client card's records,
// a client's or an employee's records): each a text column "Column<n>"
// with its header and width, left aligned, and the cells and row colours
// those lists share.
#pragma once
#include <functional>
#include <string>

#include "platform/ui/grid_column.h"

namespace qel {
class Context;
}

namespace qel::crm {

using CellText = std::function<std::string(const ui::GridRow&)>;

// Column n of a task grid: `header` over `width` pixels, the text of `cell`.
ui::GridColumn task_column(int n, const char* header, int width, CellText cell);

// The text of a field as the row holds it.
CellText text_cell(const char* field);
// The first line of a memo field (memo_line).
CellText memo_cell(const char* field);
// A moment field as TTOC gives it; empty for an empty one.
CellText moment_cell(const char* field);
// klasa_1 … klasa_5 trimmed, one blank between.
std::string classes_cell(const ui::GridRow& r);

// Every row coloured by its status and due moment (fun_kol_stat).
ui::RowStyler status_colours(Context& cx);

}  // namespace qel::crm
