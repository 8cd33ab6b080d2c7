// The main window's catalogue grid over the live alias CN: the standard
// layout of 31 columns in its PLN or currency variant, or layout M of 18,
// the row colours and bold rows, and the sort orders of the header clicks.
// Computed columns are expressions of the language over the row's record,
// evaluated for the shown rows only and kept until the next refresh.
#pragma once
#include <QColor>
#include <string>
#include <vector>

#include "platform/ui/grid_column.h"

namespace qel {
class Context;
}
namespace qel::ui {
class AliasGridSource;
}

namespace qel::catalogue {

enum class Layout { Pln, Currency, M };

// The columns of a layout; `margin` the margin switch ("T" shows margins in
// the PLN variant); `warehouse` for the stock column's header.
std::vector<ui::GridColumn> catalogue_columns(ui::AliasGridSource& src, Layout layout, bool margin,
                                              int warehouse);

// The stock column (1-based) of a layout: 11, or 13 in the currency variant.
int stock_column(Layout layout);
std::string stock_header(int warehouse);

// The row colour rules of the catalogue (first that holds), bold for
// status_5 "1".."9".
ui::RowStyler catalogue_rows(Context& cx);

// The colour of a row's fields: what the grid shows.
QColor row_colour(Context& cx, const std::string& uzup, const std::string& status_1, double marza_2,
                  const std::string& blok_typ, const std::string& blok_min,
                  const std::string& blok_licz, const std::string& zamiennik,
                  const std::string& status_5);

// "Uwagi" of status_1 and "Uwagi" of layout M (status_4, a blank, status_1's).
std::string remark(const std::string& status_1);
std::string remark_m(const std::string& status_4, const std::string& status_1);
// "23 %", "zw" for -1, "np" for other negative rates.
std::string vat_text(double vat);

}  // namespace qel::catalogue
