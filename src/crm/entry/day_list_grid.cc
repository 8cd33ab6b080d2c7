/*
 * Builds the five-column day grid over a source supplied by the caller and returns it as a child
 * of `parent`, which deletes it.
 */
#include "crm/entry/day_list_grid.h"

#include "crm/records/task_columns.h"
#include "crm/records/task_text.h"
#include "platform/text/codepage.h"

namespace qel::crm {

ui::GridView* day_list_grid(Context& cx, ui::AliasGridSource& source, QWidget* parent,
                            const std::array<int, 5>& widths) {
  auto* grid = new ui::GridView(source, parent);
  grid->setObjectName("grid_grafik");
  // Each width belongs to the column at the same place: widths[0] to "Status", widths[4] to
  // "zadanie". The third column has no single field, so its lambda joins the trimmed person and
  // phone for each row.
  grid->set_columns({text_column(1, "Status", widths[0], text_cell("status")),
                     text_column(2, "Godzina", widths[1], text_cell("termin_g")),
                     text_column(3, "Osoba", widths[2],
                                 [](const ui::GridRow& r) {
                                   return text::alltrim(r.text("osoba")) + "   " +
                                          text::alltrim(r.text("tel_osoba"));
                                 }),
                     text_column(4, "kategoria", widths[3], text_cell("kat_opis")),
                     text_column(5, "zadanie", widths[4], memo_cell("tresc"))});
  grid->set_row_style(status_colours(cx));
  return grid;
}

}  // namespace qel::crm
