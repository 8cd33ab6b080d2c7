#include "platform/ui/grid_view.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace qel::ui {

GridView::GridView(GridSource& src, QWidget* parent)
    : QTableView(parent), model_(new GridModel(src, this)) {
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  setSortingEnabled(false);
  // Fixed heights and interactive widths: nothing is measured over the rows.
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  horizontalHeader()->setStretchLastSection(false);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GridView::header_click);
  connect(this, &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& i) { emit row_activated(i.row()); });
  model_->set_font(font());
  fit_row_height();
}

void GridView::set_columns(std::vector<GridColumn> columns) {
  std::vector<int> widths;
  for (const auto& c : columns) widths.push_back(c.width);
  model_->set_columns(std::move(columns));
  for (int i = 0; i < static_cast<int>(widths.size()); ++i) setColumnWidth(i, widths[i]);
  show_current();
}

void GridView::set_font_size(int points) {
  QFont f = font();
  f.setPointSize(points);
  setFont(f);
  model_->set_font(f);
  fit_row_height();
}

void GridView::fit_row_height() {
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
}

void GridView::refresh() {
  model_->refresh();
  show_current();
}

void GridView::show_current() {
  int64_t pos = source().current_row();
  following_ = true;
  if (pos < 0 || pos >= model_->rowCount()) {
    selectionModel()->clearCurrentIndex();
    clearSelection();
  } else {
    int col = currentIndex().isValid() ? currentIndex().column() : 0;
    QModelIndex i = model_->index(static_cast<int>(pos), col);
    selectionModel()->setCurrentIndex(
        i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i, QAbstractItemView::EnsureVisible);
  }
  following_ = false;
}

bool GridView::go_to_row(int64_t pos) {
  if (!source().go_to_row(pos)) return false;
  show_current();
  emit row_changed(pos);
  return true;
}

int64_t GridView::current_row() const {
  QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : -1;
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (following_ || !current.isValid()) return;
  if (previous.isValid() && previous.row() == current.row()) return;
  source().go_to_row(current.row());
  emit row_changed(current.row());
}

void GridView::paintEvent(QPaintEvent* e) {
  GridSource& src = source();
  src.reading_screen(true);
  QTableView::paintEvent(e);
  src.reading_screen(false);
}

void GridView::keyPressEvent(QKeyEvent* e) {
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentIndex().isValid()) {
    emit row_activated(currentIndex().row());
    e->accept();
    return;
  }
  QTableView::keyPressEvent(e);
}

void GridView::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    QModelIndex i = indexAt(e->position().toPoint());
    emit right_clicked(i.isValid() ? i.row() : -1);
    e->accept();
    return;
  }
  QTableView::mousePressEvent(e);
}

void GridView::header_click(int section) {
  const auto& cols = model_->columns();
  if (section >= 0 && section < static_cast<int>(cols.size()) && !cols[section].order.empty()) {
    if (source().set_order(cols[section].order)) refresh();
  }
  emit header_clicked(section + 1);
}

}  // namespace qel::ui
