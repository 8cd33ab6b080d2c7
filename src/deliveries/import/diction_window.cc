/*
 * Lists the dictionary's pairs and copies the chosen one into two text boxes, from which a new
 * pair can be added. entries_ and the grid are filled together in show_list, so entries_[r] is the
 * pair in row r and supplies the record number for deletion. After each successful change the
 * whole list is read again, because row positions and record numbers need not agree.
 */
#include "deliveries/import/diction_window.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"

namespace qel::deliveries {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

DictionWindow::DictionWindow(Context& cx)
    : ui::Window(nullptr, ui::WindowStyle{true, true, false, false}),
      cx_(cx),
      list_(new QTableWidget(this)),
      brd_(new QLineEdit(this)),
      pl_(new QLineEdit(this)) {
  setObjectName("diction");
  setWindowTitle("Słownik");
  set_escape_closes(true);
  resize(760, 520);
  list_->setObjectName("grid_dict");
  list_->setColumnCount(2);
  list_->setHorizontalHeaderLabels({"Tekst oryginalny", "Polskie tłumaczenie"});
  list_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  brd_->setObjectName("pole_brd");
  pl_->setObjectName("pole_pl");
  // The same 80 at which add_dictionary_entry cuts the texts when storing them.
  for (QLineEdit* e : {brd_, pl_}) e->setMaxLength(80);
  auto* add = new QPushButton("dodaj do listy", this);
  add->setObjectName("bt_dodaj");
  auto* del = new QPushButton("usuń wpis", this);
  del->setObjectName("bt_usun");
  auto* end = new QPushButton("Koniec", this);
  end->setObjectName("bt_koniec");
  auto* g = new QGridLayout(this);
  g->addWidget(list_, 0, 0, 1, 4);
  g->addWidget(new QLabel("Tekst oryginalny", this), 1, 0);
  g->addWidget(brd_, 1, 1, 1, 3);
  g->addWidget(new QLabel("Tekst po translacji", this), 2, 0);
  g->addWidget(pl_, 2, 1, 1, 3);
  g->addWidget(add, 3, 0);
  g->addWidget(del, 3, 1);
  g->addWidget(end, 3, 3);
  for (QPushButton* b : {add, del, end}) b->setAutoDefault(false);
  connect(add, &QPushButton::clicked, this, [this] { dodaj(); });
  connect(del, &QPushButton::clicked, this, [this] { usun(); });
  connect(end, &QPushButton::clicked, this, [this] { close(); });
  // The slot takes just the first argument of the signal, the new row; it is -1 when no cell is
  // current, which take_row ignores.
  connect(list_, &QTableWidget::currentCellChanged, this, [this](int row) { take_row(row); });
  show_list();
}

void DictionWindow::show_list() {
  entries_ = dictionary_entries(cx_);
  // Shrinking the table can move the current cell. With signals on, that would call take_row and
  // overwrite what stands in the two boxes.
  const QSignalBlocker quiet(list_);
  list_->setRowCount(static_cast<int>(entries_.size()));
  for (int r = 0; r < static_cast<int>(entries_.size()); ++r) {
    // The table owns its items: setItem deletes the one that stood in the cell before.
    list_->setItem(r, 0, new QTableWidgetItem(q(entries_[static_cast<size_t>(r)].tekst_brd)));
    list_->setItem(r, 1, new QTableWidgetItem(q(entries_[static_cast<size_t>(r)].tekst_pl)));
  }
}

void DictionWindow::take_row(int row) {
  if (row < 0 || row >= static_cast<int>(entries_.size())) return;
  brd_->setText(q(entries_[static_cast<size_t>(row)].tekst_brd));
  pl_->setText(q(entries_[static_cast<size_t>(row)].tekst_pl));
}

void DictionWindow::dodaj() {
  // This appends in every case. Changing the text of a chosen pair and pressing the button leaves
  // the old entry in place beside the new one.
  if (add_dictionary_entry(cx_, brd_->text().toStdString(), pl_->text().toStdString())) show_list();
}

void DictionWindow::usun() {
  const int row = list_->currentRow();
  if (row < 0 || row >= static_cast<int>(entries_.size())) return;
  // The boxes may have been typed over since the row was chosen, so they are set back to the pair
  // the question is about.
  take_row(row);
  if (delete_dictionary_entry(cx_, entries_[static_cast<size_t>(row)].rec)) show_list();
}

void register_diction(Registry& r) {
  ui::add_window_class(
      r, "diction",
      [](Context& cx, std::vector<Value>&) -> QWidget* { return new DictionWindow(cx); }, false);
  ui::add_window_procedure(r, "diction");
}

}  // namespace qel::deliveries
