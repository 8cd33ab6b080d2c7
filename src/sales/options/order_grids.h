// The grids of the order lists (ask_zgot, fakt_aut): the customers of OZM
// and the positions of OZP, with their columns and row colours.
#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"

class QFrame;

namespace qel::sales {

// A grid over `alias`, laid into `frame`.
struct AliasGrid {
  std::unique_ptr<ui::AliasGridSource> source;
  ui::GridView* view = nullptr;
};
AliasGrid make_grid(Context& cx, const std::string& alias, QFrame* frame, const char* name);

// "Kod", "Nazwa", "Pozycji zamówionych", "Gotowe do realizacji" (blank when 0).
std::vector<ui::GridColumn> customer_columns(ui::AliasGridSource& src);
// The six issues as "Wydanie-n" and its "Ilość".
void issue_columns(ui::AliasGridSource& src, std::vector<ui::GridColumn>& cols);
ui::GridColumn blank_zero(ui::AliasGridSource& src, const std::string& field, const QString& header,
                          int width, int dec);

}  // namespace qel::sales
