// A read-only grid over a GridSource whose current row is the source's
// current row: moving in the grid moves the source, and `show_current`
// follows a source that moved by itself. Rows are read only as they are
// shown, so a million rows scroll without being loaded; no column or header
// is ever fitted to its contents (that would visit every row).
//
// Columns are numbered from 1 in the signals, as the system counts them.
// A header click switches to the column's order, when it has one, keeping
// the current record.
#pragma once
#include <QTableView>
#include <vector>

#include "platform/ui/grid_model.h"

namespace qel::ui {

class GridView : public QTableView {
  Q_OBJECT

 public:
  explicit GridView(GridSource& src, QWidget* parent = nullptr);

  GridModel& grid_model() { return *model_; }
  GridSource& source() { return model_->source(); }
  void set_columns(std::vector<GridColumn> columns);
  void set_row_style(RowStyler s) { model_->set_row_style(std::move(s)); }
  // Retitles column `column` (1-based).
  void set_header(int column, const QString& header) { model_->set_header(column - 1, header); }
  void set_font_size(int points);
  int font_size() const { return font().pointSize(); }

  // Reads again what is shown and highlights the source's current row.
  void refresh();
  void show_current();
  // Makes row `pos` current in the source and in the grid.
  bool go_to_row(int64_t pos);
  int64_t current_row() const;

 signals:
  void row_changed(qint64 pos);
  void row_activated(qint64 pos);  // Enter or a double click
  void right_clicked(qint64 pos);  // the row under the mouse, -1 below the rows
  void header_clicked(int column);

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  // The rows painted are read as one screenful (GridSource::reading_screen).
  void paintEvent(QPaintEvent* e) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  void header_click(int section);
  void fit_row_height();

  GridModel* model_;
  bool following_ = false;  // the grid follows the source: do not move the source back
};

}  // namespace qel::ui
