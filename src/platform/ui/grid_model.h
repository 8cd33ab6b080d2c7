// The Qt model of a grid: columns over a GridSource, rows read on demand.
// Only rows the view asks for are read (the view asks for the rows it
// shows), each once until the next refresh; nothing here walks the source.
#pragma once
#include <QAbstractTableModel>
#include <QFont>
#include <unordered_map>
#include <vector>

#include "platform/ui/grid_column.h"

namespace qel::ui {

class GridModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit GridModel(GridSource& src, QObject* parent = nullptr);

  GridSource& source() { return src_; }
  void set_columns(std::vector<GridColumn> columns);
  const std::vector<GridColumn>& columns() const { return columns_; }
  // Retitles column `c` (0-based).
  void set_header(int c, const QString& header);
  void set_row_style(RowStyler s);
  // The font bold rows are drawn in a bold variant of.
  void set_font(const QFont& f);

  // The data changed under the grid: count the rows again, forget what was read.
  void refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  struct Row {
    std::vector<QString> texts;
    std::vector<bool> numeric;
    std::vector<QColor> backgrounds;  // per column; invalid: the row's
    RowStyle style;
  };
  const Row& row(int r) const;
  Row read_row(int r) const;

  GridSource& src_;
  std::vector<GridColumn> columns_;
  RowStyler styler_;
  QFont font_;
  int rows_ = 0;
  mutable std::unordered_map<int, Row> cache_;
};

}  // namespace qel::ui
