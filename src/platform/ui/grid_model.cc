#include "platform/ui/grid_model.h"

#include <QBrush>
#include <climits>

#include "platform/ui/value_text.h"

namespace qel::ui {

namespace {
// Enough for several screenfuls; the cache starts afresh when full.
constexpr size_t kCachedRows = 2048;

int clamp_rows(int64_t n) {
  if (n < 0) return 0;
  return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}
}  // namespace

GridModel::GridModel(GridSource& src, QObject* parent)
    : QAbstractTableModel(parent), src_(src), rows_(clamp_rows(src.row_count())) {}

void GridModel::set_columns(std::vector<GridColumn> columns) {
  beginResetModel();
  columns_ = std::move(columns);
  cache_.clear();
  rows_ = clamp_rows(src_.row_count());
  endResetModel();
}

void GridModel::set_header(int c, const QString& header) {
  if (c < 0 || c >= static_cast<int>(columns_.size())) return;
  columns_[c].header = header;
  emit headerDataChanged(Qt::Horizontal, c, c);
}

void GridModel::set_row_style(RowStyler s) {
  styler_ = std::move(s);
  refresh();
}

void GridModel::set_font(const QFont& f) {
  font_ = f;
  if (rows_ > 0 && !columns_.empty())
    emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {Qt::FontRole});
}

void GridModel::refresh() {
  cache_.clear();
  int n = clamp_rows(src_.row_count());
  if (n != rows_) {
    beginResetModel();
    rows_ = n;
    endResetModel();
    return;
  }
  // The view asks again only for the rows it shows.
  if (rows_ > 0 && !columns_.empty())
    emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1));
}

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : rows_;
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

GridModel::Row GridModel::read_row(int r) const {
  Row out;
  int64_t rec = src_.record_at(r);
  GridRow view(src_, r, rec);
  out.texts.reserve(columns_.size());
  for (const auto& c : columns_) {
    Value v;
    if (rec != 0) v = c.compute ? c.compute(view) : src_.field(rec, c.field);
    out.numeric.push_back(v.is_number());
    QString text = rec == 0 ? QString() : c.format ? c.format(v) : value_text(v);
    // A character field's padding is no part of what it shows: kept, it made
    // a name with wide letters end in an ellipsis.
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' ')) --end;
    text.truncate(end);
    out.texts.push_back(std::move(text));
    out.backgrounds.push_back(rec != 0 && c.background ? c.background(view) : QColor());
  }
  if (styler_ && rec != 0) out.style = styler_(view);
  return out;
}

const GridModel::Row& GridModel::row(int r) const {
  auto it = cache_.find(r);
  if (it != cache_.end()) return it->second;
  if (cache_.size() >= kCachedRows) cache_.clear();
  return cache_.emplace(r, read_row(r)).first->second;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_ || index.column() >= columnCount()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return row(index.row()).texts[index.column()];
    case Qt::TextAlignmentRole: {
      const auto& col = columns_[index.column()];
      if (col.align) return static_cast<int>(*col.align);
      bool num = row(index.row()).numeric[index.column()];
      return static_cast<int>((num ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole: {
      const Row& shown = row(index.row());
      const QColor& own = shown.backgrounds[index.column()];
      const QColor& c = own.isValid() ? own : shown.style.background;
      return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::ForegroundRole: {
      const QColor& c = row(index.row()).style.foreground;
      return c.isValid() ? QVariant(QBrush(c)) : QVariant();
    }
    case Qt::FontRole: {
      if (!row(index.row()).style.bold) return {};
      QFont f = font_;
      f.setBold(true);
      return f;
    }
    default:
      return {};
  }
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (o != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= columnCount()) return {};
  return columns_[section].header;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable;  // read only
}

}  // namespace qel::ui
