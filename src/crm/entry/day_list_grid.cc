#include "crm/entry/day_list_grid.h"

#include <functional>

#include "crm/records/task_text.h"
#include "platform/text/codepage.h"
#include "shell/services/crm_routines.h"

namespace qel::crm {

ui::GridView* day_list_grid(Context& cx, ui::AliasGridSource& source, QWidget* parent,
                            const std::array<int, 5>& widths) {
  auto* grid = new ui::GridView(source, parent);
  grid->setObjectName("grid_grafik");
  auto col = [](const char* name, const char* header, int width,
                std::function<std::string(const ui::GridRow&)> fn) {
    ui::GridColumn c{.name = name, .header = header};
    c.width = width;
    c.align = Qt::AlignLeft | Qt::AlignVCenter;
    c.compute = [fn](const ui::GridRow& r) { return Value(fn(r)); };
    return c;
  };
  grid->set_columns(
      {col("Column1", "Status", widths[0], [](const ui::GridRow& r) { return r.text("status"); }),
       col("Column2", "Godzina", widths[1],
           [](const ui::GridRow& r) { return r.text("termin_g"); }),
       col("Column3", "Osoba", widths[2],
           [](const ui::GridRow& r) {
             return text::alltrim(r.text("osoba")) + "   " + text::alltrim(r.text("tel_osoba"));
           }),
       col("Column4", "kategoria", widths[3],
           [](const ui::GridRow& r) { return r.text("kat_opis"); }),
       col("Column5", "zadanie", widths[4],
           [](const ui::GridRow& r) { return memo_line(r.text("tresc")); })});
  grid->set_row_style([&cx](const ui::GridRow& r) {
    ui::RowStyle st;
    st.background = ui::rgb_colour(shell::services::fun_kol_stat(
        cx, r.text("status"), r.field("termin").date(), r.text("termin_g"), r.text("system")));
    return st;
  });
  return grid;
}

}  // namespace qel::crm
