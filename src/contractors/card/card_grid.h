// Small helpers shared by the card pages built in code: a read-only grid
// and a row of cells with one background.
#pragma once
#include <string>
#include <vector>

#include <QColor>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace qel::contractors {

QTableWidget* card_grid(QWidget* parent, const char* name, const QStringList& heads);
// Replaces the grid's rows (signals blocked while it is filled).
void fill_grid(QTableWidget* t, const std::vector<std::vector<std::string>>& rows,
               const std::vector<QColor>& colours = {});
std::string decimals(double v, int dec);

}  // namespace qel::contractors
