// Small helpers shared by the pages and windows built in code: a read-only
// grid, its rows with their backgrounds, a read-only box with its label and
// a button that is never the default one.
#pragma once
#include <string>
#include <vector>

#include <QColor>
#include <QStringList>

class QGridLayout;
class QPushButton;
class QTableWidget;
class QWidget;

namespace qel::ui {
class TextBox;
}

namespace qel::contractors {

QTableWidget* card_grid(QWidget* parent, const char* name, const QStringList& heads);
// Replaces the grid's rows (signals blocked while it is filled).
void fill_grid(QTableWidget* t, const std::vector<std::vector<std::string>>& rows,
               const std::vector<QColor>& colours = {});
std::string decimals(double v, int dec);
// An order's row: grey for another warehouse's, green open, yellow locked.
QColor order_colour(bool own_warehouse, bool open);
// A read-only box `name` `width` characters wide at (row, col + 1) of the
// layout, its label (none for null) at (row, col); both the layout's widget's.
ui::TextBox* labelled_box(QGridLayout* lay, const char* name, const char* label, int row, int col,
                          int width);
// A button at (row, col) of the layout, the layout's widget's; Enter never presses it.
QPushButton* page_button(QGridLayout* lay, const char* name, const char* caption, int row, int col,
                         int row_span = 1, int col_span = 1);

}  // namespace qel::contractors
