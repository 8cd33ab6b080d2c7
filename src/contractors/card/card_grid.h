// Small helpers shared by the card pages built in code: a read-only grid,
// its rows with their backgrounds, and a read-only box with its label.
#pragma once
#include <string>
#include <vector>

#include <QColor>
#include <QStringList>

class QGridLayout;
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
// A read-only box `name` `width` characters wide at (row, col + 1) of the
// layout, its label (none for null) at (row, col); both the layout's widget's.
ui::TextBox* labelled_box(QGridLayout* lay, const char* name, const char* label, int row, int col,
                          int width);

}  // namespace qel::contractors
