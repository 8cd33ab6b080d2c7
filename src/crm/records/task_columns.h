// The columns of the CRM grids (the task lists of the client card, of a
// client's or an employee's records, the desk, the filter, the day's
// schedule and reminder, and the pickers beside them): each a text column
// "Column<n>" with its header and width, and the cells and row colours the
// task lists share.
#pragma once
#include <functional>
#include <string>

#include "platform/ui/grid_column.h"

namespace qel {
class Context;
}

namespace qel::crm {

using CellText = std::function<std::string(const ui::GridRow&)>;

// Column n of a CRM grid: `header` over `width` pixels, the text of `cell`
// aligned as asked (left unless told).
ui::GridColumn text_column(int n, const QString& header, int width, CellText cell,
                           Qt::Alignment align = Qt::AlignLeft);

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
