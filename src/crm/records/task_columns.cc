/*
 * Builds grid columns and row styles from small functions that work out each cell or colour from
 * the row they are given.
 */
#include "crm/records/task_columns.h"

#include "crm/records/task_text.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/services/crm_routines.h"

namespace qel::crm {

ui::GridColumn text_column(int n, const QString& header, int width, CellText cell,
                           Qt::Alignment align) {
  ui::GridColumn c{.name = "Column" + std::to_string(n), .header = header};
  c.width = width;
  c.align = align | Qt::AlignVCenter;
  c.compute = [cell = std::move(cell)](const ui::GridRow& r) { return Value(cell(r)); };
  return c;
}

// Captures the pointer, not the text, so field must outlive the column; a string literal does. The
// same holds for memo_cell and moment_cell.
CellText text_cell(const char* field) {
  return [field](const ui::GridRow& r) { return r.text(field); };
}

CellText memo_cell(const char* field) {
  return [field](const ui::GridRow& r) { return memo_line(r.text(field)); };
}

CellText moment_cell(const char* field) {
  return [field](const ui::GridRow& r) {
    const DateTime t = r.field(field).datetime();
    return t.empty() ? std::string() : text::ttoc(t);
  };
}

std::string classes_cell(const ui::GridRow& r) {
  std::string k;
  for (const char* f : {"klasa_1", "klasa_2", "klasa_3", "klasa_4", "klasa_5"})
    k += (k.empty() ? "" : " ") + text::alltrim(r.text(f));
  // With only klasa_1 filled, the four empty classes each add a blank, which this trim removes.
  return text::rtrim(k);
}

// cx is held by reference and must outlive the styler.
ui::RowStyler status_colours(Context& cx) {
  return [&cx](const ui::GridRow& r) {
    ui::RowStyle st;
    st.background = ui::rgb_colour(shell::services::fun_kol_stat(
        cx, r.text("status"), r.field("termin").date(), r.text("termin_g"), r.text("system")));
    return st;
  };
}

}  // namespace qel::crm
