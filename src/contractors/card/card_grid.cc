/*
 * Builds the tables, read-only boxes and buttons of pages laid out in code, and gives each the
 * objectName by which a page can find it later. Tables start without rows and get them from
 * fill_grid, which can be called again at each reload. Boxes and buttons take the widget of the
 * given layout as their parent, so that layout must already be installed on one.
 */
#include "contractors/card/card_grid.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>

#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/text_box.h"

namespace qel::contractors {

QTableWidget* card_grid(QWidget* parent, const char* name, const QStringList& heads) {
  auto* t = new QTableWidget(0, static_cast<int>(heads.size()), parent);
  t->setObjectName(name);
  t->setHorizontalHeaderLabels(heads);
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  t->setSelectionBehavior(QAbstractItemView::SelectRows);
  t->setSelectionMode(QAbstractItemView::SingleSelection);
  t->verticalHeader()->hide();
  return t;
}

void fill_grid(QTableWidget* t, const std::vector<std::vector<std::string>>& rows,
               const std::vector<QColor>& colours) {
  // Blocked signals keep a page's currentCellChanged handler from running on half-filled rows.
  QSignalBlocker block(t);
  // Going down to 0 rows deletes the old items, so a row shorter than the headings leaves empty
  // cells and not earlier text; values beyond the last column are skipped.
  t->setRowCount(0);
  t->setRowCount(static_cast<int>(rows.size()));
  for (size_t r = 0; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size() && static_cast<int>(c) < t->columnCount(); ++c) {
      auto* it = new QTableWidgetItem(QString::fromStdString(rows[r][c]));
      if (r < colours.size()) it->setBackground(colours[r]);
      t->setItem(static_cast<int>(r), static_cast<int>(c), it);
    }
}

// Width 16 leaves padding in front, which ltrim removes: 12.5 with dec 2 gives 12.50.
std::string decimals(double v, int dec) {
  return text::ltrim(text::str(v, 16, dec));
}

QColor order_colour(bool own_warehouse, bool open) {
  return !own_warehouse ? QColor(240, 240, 240) : open ? QColor(0, 255, 0) : QColor(255, 255, 0);
}

ui::TextBox* labelled_box(QGridLayout* lay, const char* name, const char* label, int row, int col,
                          int width) {
  QWidget* page = lay->parentWidget();
  if (label) lay->addWidget(new QLabel(QString::fromUtf8(label), page), row, col);
  auto* b = new ui::TextBox(page);
  b->setObjectName(name);
  b->set_width_chars(width);
  b->setReadOnly(true);
  lay->addWidget(b, row, col + 1);
  return b;
}

QPushButton* page_button(QGridLayout* lay, const char* name, const char* caption, int row, int col,
                         int row_span, int col_span) {
  auto* b = new QPushButton(QString::fromUtf8(caption), lay->parentWidget());
  b->setObjectName(name);
  b->setAutoDefault(false);
  lay->addWidget(b, row, col, row_span, col_span);
  return b;
}

}  // namespace qel::contractors
