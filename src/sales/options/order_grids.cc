/*
 * Builds the grids of the order lists over a cursor alias and gives their column sets. make_grid
 * ties a source and a view together inside a frame, and the column functions then describe that
 * source's fields by name.
 */
#include "sales/options/order_grids.h"

#include <QFrame>
#include <QVBoxLayout>

#include "platform/text/format.h"

namespace qel::sales {

AliasGrid make_grid(Context& cx, const std::string& alias, QFrame* frame, const char* name) {
  // The view is built on a reference to the source, so the source lives on the heap and keeps its
  // address when the pair is moved out.
  AliasGrid g;
  g.source = std::make_unique<ui::AliasGridSource>(cx, alias);
  g.view = new ui::GridView(*g.source, frame);
  g.view->setObjectName(name);
  auto* lay = new QVBoxLayout(frame);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->addWidget(g.view);
  return g;
}

ui::GridColumn blank_zero(ui::AliasGridSource& src, const std::string& field, const QString& header,
                          int width, int dec) {
  ui::GridColumn c = src.column(field, header, width);
  // With dec 3, 2.5 shows as 2.500 and 0 as an empty cell.
  c.format = [dec](const Value& v) {
    return v.number() == 0 ? QString()
                           : QString::fromStdString(text::alltrim(text::str(v.number(), 14, dec)));
  };
  return c;
}

std::vector<ui::GridColumn> customer_columns(ui::AliasGridSource& src) {
  return {src.column("KOD", "Kod", 60), src.column("NAZWA", "Nazwa", 360),
          src.column("IL_POZ", QString::fromUtf8("Pozycji zamówionych"), 140),
          blank_zero(src, "IL_REZ", "Gotowe do realizacji", 140, 0)};
}

void issue_columns(ui::AliasGridSource& src, std::vector<ui::GridColumn>& cols) {
  for (int i = 1; i <= 6; ++i) {
    const std::string n = std::to_string(i);
    cols.push_back(src.column("DATA_" + n, QString::fromStdString("Wydanie-" + n), 120));
    cols.push_back(blank_zero(src, "ILOSC_" + n, QString::fromUtf8("Ilość"), 60, 3));
  }
}

}  // namespace qel::sales
