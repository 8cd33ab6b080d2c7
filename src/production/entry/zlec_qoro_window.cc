/*
 * Lets the user type one quantity per work-order line, registers the result as an operation and
 * then offers its print. The constructor fills the boxes and the grid from entry_, and edits go
 * back through set_quantity(), so the grid is a view and entry_ holds the figures. rejestracja()
 * passes the header boxes to entry_, marks the bad lines and, on success, turns registration off
 * and printing on. filling_ tells the grid's own writes from the user's. register_zlec_qoro()
 * offers the window both as a window class and as a modal call.
 */
#include "production/entry/zlec_qoro_window.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/grid_column.h"
#include "platform/ui/number_delegate.h"
#include "platform/ui/text_box.h"
#include "platform/ui/value_text.h"
#include "platform/ui/window_class.h"
#include "platform/vars/var_store.h"
#include "trade/trade_env.h"
#include "ui_zlec_qoro_window.h"

namespace qel::production {
namespace {

using ui::q;

// These numbers must agree with the header list in build_grid(). The stored quantities start at
// column 4, so index i of kLineQuantities stands in column 4 + i; the typed quantity and the mark
// follow them.
constexpr int kQuantityColumn = 12, kMarkColumn = 13, kFirstAmount = 4;

QString amount(double v) {
  return q(text::transform(Value(v, 3), "999,999.999"));
}

// Text that does not parse gives an empty Date, so header() does not tell a blank box from a wrong
// one.
Date box_date(const QLineEdit* e) {
  return text::ctod(e->text().toStdString()).value_or(Date());
}

}  // namespace

ZlecQoroWindow::ZlecQoroWindow(Context& cx, const std::string& kind)
    : ui::Window(nullptr, ui::WindowStyle{true, false, false, false}),
      cx_(cx),
      ui_(std::make_unique<Ui::ZlecQoroWindow>()),
      entry_(cx, kind) {
  ui_->setupUi(this);
  setObjectName("zlec_qoro");
  setWindowFlag(Qt::WindowMinimizeButtonHint, false);
  setWindowTitle(q(entry_.title()));
  const Date today = cx_.clock().now().date();
  for (QLineEdit* e : {ui_->pole_data, ui_->pole_z_dnia, ui_->pole_dat1}) ui::date_box(e);
  ui_->pole_data->setText(q(text::dtoc(today)));
  ui_->pole_z_dnia->setText(q(text::dtoc(today)));
  ui::number_box(ui_->pole_zlec1, 6, 0, false);
  ui_->pole_zlec1->setText("0");
  ui_->pole_typ->setText(q(entry_.kind()));
  // The target work order is asked for kind M1 alone. For other kinds the boxes are hidden but
  // header() still reads them, so zlec1 goes out as the 0 set above.
  const bool m1 = entry_.kind() == "M1";
  for (QWidget* w : std::initializer_list<QWidget*>{ui_->lbl_zlec1, ui_->pole_zlec1, ui_->lbl_dat1,
                                                    ui_->pole_dat1, ui_->bt_zlc})
    w->setVisible(m1);
  // Printing waits for a registration; rejestracja() enables it.
  ui_->bt_dr->setEnabled(false);
  build_grid();
  connect(ui_->bt_rej, &QPushButton::clicked, this, [this] { rejestracja(); });
  connect(ui_->bt_dr, &QPushButton::clicked, this, [this] { wydruk(); });
  connect(ui_->bt_zlc, &QPushButton::clicked, this, [this] { wskaz(); });
  connect(ui_->bt_rez, &QPushButton::clicked, this, [this] { reject(); });
  ui_->bt_rej->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui_->bt_rej, &QWidget::customContextMenuRequested, this, [this] { table_view(); });
  set_front_control(ui_->Grid1);
}

ZlecQoroWindow::~ZlecQoroWindow() = default;

void ZlecQoroWindow::build_grid() {
  QTableWidget* g = ui_->Grid1;
  const QStringList headers = {"Indeks towaru", "Oznaczenie", "Nazwa",   "Jedn.m.", "Il.zam.",
                               "Il.pot.",       "Il.pz.",     "Il.wyd.", "Il.zwr.", "Il.przes.",
                               "Il.inne",       "Il.zab.",    "ILOŚĆ",   "OK"};
  g->setColumnCount(static_cast<int>(headers.size()));
  g->setHorizontalHeaderLabels(headers);
  const int widths[] = {70, 110, 200, 45, 75, 75, 75, 75, 75, 75, 75, 75, 80, 30};
  for (int c = 0; c < headers.size(); ++c) g->setColumnWidth(c, widths[c]);
  g->verticalHeader()->hide();
  g->setSelectionMode(QAbstractItemView::SingleSelection);
  g->setItemDelegateForColumn(kQuantityColumn, new ui::NumberDelegate(12, 3, g));
  g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                     QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
  const QColor grid = ui::rgb_colour(trade::var_num(cx_, "std_bcol", -1));
  // The quantity this kind works on, found by its field name, is painted white like the typed
  // column. A match at index 2 gives column 4 + 2 = 6; an unknown kind or no match leaves -1,
  // which equals no column.
  int white = -1;
  if (const OperationKind* k = operation_kind(entry_.kind()))
    for (size_t i = 0; i < kLineQuantities.size(); ++i)
      if (std::string(k->field) == kLineQuantities[i]) white = kFirstAmount + static_cast<int>(i);
  const auto& lines = entry_.lines();
  filling_ = true;
  g->setRowCount(static_cast<int>(lines.size()));
  for (int r = 0; r < static_cast<int>(lines.size()); ++r) {
    const EntryLine& l = lines[static_cast<size_t>(r)];
    QStringList cells = {q(text::alltrim(text::str(l.indeks, 8))), q(text::rtrim(l.kod_prod)),
                         q(text::rtrim(l.nazwa)), q(text::rtrim(l.jedn_miary))};
    for (double v : l.il) cells << amount(v);
    // The mark cell starts blank but must exist, because show_marks() writes into the item it
    // finds and creates none.
    cells << amount(l.ilosc) << "";
    for (int c = 0; c < cells.size(); ++c) {
      auto* it = new QTableWidgetItem(cells[c]);
      Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
      // The other columns stay selectable, so a click there still changes the current cell and the
      // handler below can send it back.
      if (c == kQuantityColumn) fl |= Qt::ItemIsEditable;
      it->setFlags(fl);
      if (c == 0 || (c >= kFirstAmount && c <= kQuantityColumn))
        it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      if (c == kQuantityColumn || c == white)
        it->setBackground(Qt::white);
      else if (grid.isValid())
        it->setBackground(grid);
      g->setItem(r, c, it);
    }
  }
  filling_ = false;
  connect(g, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    if (filling_ || it->column() != kQuantityColumn) return;
    // A typed comma is the decimal point: "2,5" is read as 2.5.
    const double v = text::val(it->text().replace(',', '.').toStdString());
    entry_.set_quantity(static_cast<size_t>(it->row()), v);
    // The cell is rewritten from what entry_ holds after the call, not from the typed text.
    // setText() raises itemChanged again, and the flag makes that nested call return at once.
    filling_ = true;
    it->setText(amount(entry_.lines()[static_cast<size_t>(it->row())].ilosc));
    filling_ = false;
  });
  // The cursor is kept in the typed column: arriving at row 3, column 5 leads to row 3, column 12.
  // Row -1 means no current cell and is left alone.
  connect(g, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
    if (row >= 0 && column != kQuantityColumn) to_quantity_cell(row);
  });
  if (!lines.empty()) g->setCurrentCell(0, kQuantityColumn);
}

// The move is queued, so it runs after the table has finished the change that raised the signal
// instead of nesting inside it. The signal it raises in turn names the quantity column and asks
// for no further move.
void ZlecQoroWindow::to_quantity_cell(int row) {
  QMetaObject::invokeMethod(
      this, [this, row] { ui_->Grid1->setCurrentCell(row, kQuantityColumn); },
      Qt::QueuedConnection);
}

void ZlecQoroWindow::show_marks() {
  const auto& lines = entry_.lines();
  // Grid row r is entry line r, so the rows must stay in the order build_grid() gave them. A line
  // that is no longer bad loses its "X".
  for (int r = 0; r < ui_->Grid1->rowCount() && r < static_cast<int>(lines.size()); ++r)
    if (QTableWidgetItem* it = ui_->Grid1->item(r, kMarkColumn))
      it->setText(lines[static_cast<size_t>(r)].bad ? "X" : "");
}

EntryHeader ZlecQoroWindow::header() const {
  EntryHeader h;
  h.data = box_date(ui_->pole_data);
  h.dok = ui_->pole_dok->text().toStdString();
  h.z_dnia = box_date(ui_->pole_z_dnia);
  h.opis = ui_->pole_opis->text().toStdString();
  h.zlec1 = text::val(ui_->pole_zlec1->text().toStdString());
  h.dat1 = box_date(ui_->pole_dat1);
  return h;
}

void ZlecQoroWindow::rejestracja() {
  // The method can be invoked without the button, so the button's state is what stops a second
  // registration.
  if (!ui_->bt_rej->isEnabled()) return;
  const EntryOutcome r = entry_.register_entry(header());
  // The marks are renewed before the outcome is tested, so a refused entry shows its bad lines
  // too.
  show_marks();
  if (r != EntryOutcome::Registered) return;
  for (QLineEdit* e : {ui_->pole_data, ui_->pole_dok, ui_->pole_z_dnia, ui_->pole_opis})
    e->setReadOnly(true);
  ui_->bt_rej->setEnabled(false);
  ui_->bt_dr->setEnabled(true);
}

void ZlecQoroWindow::wydruk() {
  if (ui_->bt_dr->isEnabled()) entry_.print();
}

void ZlecQoroWindow::wskaz() {
  double nrw = 0;
  Date dtw;
  // Without a picked target both boxes keep their text.
  if (!entry_.pick_target(nrw, dtw)) return;
  ui_->pole_zlec1->setText(q(trade::int_text(nrw)));
  ui_->pole_dat1->setText(q(text::dtoc(dtw)));
}

void ZlecQoroWindow::table_view() {
  if (trade::var_text(cx_, "has_status").find('A') == std::string::npos) return;
  store::Session& s = *cx_.session;
  store::WorkArea* zlp = s.area("ZLP");
  if (!zlp) return;
  ui::Window view(this);
  view.setObjectName("zlc_part_view");
  view.setWindowTitle("ZLC_PART");
  view.set_escape_closes(true);
  auto* t = new QTableWidget(&view);
  const store::Structure fields = zlp->table->fields();
  std::vector<uint32_t> recs;
  // Filling the table and saving edits both move ZLP, so its position is noted here and put back
  // after the dialog.
  const uint32_t back = s.recno("ZLP");
  const bool at_end = s.eof("ZLP");
  for (s.go_top("ZLP"); !s.eof("ZLP"); s.skip(1, "ZLP")) recs.push_back(s.recno("ZLP"));
  t->setColumnCount(static_cast<int>(fields.size()));
  t->setRowCount(static_cast<int>(recs.size()));
  QStringList names;
  for (const store::FieldDef& f : fields) names << q(f.name);
  t->setHorizontalHeaderLabels(names);
  for (int r = 0; r < static_cast<int>(recs.size()); ++r) {
    s.go(recs[static_cast<size_t>(r)], "ZLP");
    for (int c = 0; c < static_cast<int>(fields.size()); ++c)
      t->setItem(r, c,
                 new QTableWidgetItem(
                     ui::box_text(trade::val(s, "ZLP", fields[static_cast<size_t>(c)].name))));
  }
  // Connected after the cells are filled, so filling writes nothing back. An edit goes straight to
  // the record of its row, with no separate save, and is dropped if that record cannot be reached.
  // The captured locals stay alive because exec_modal() returns before they go.
  connect(t, &QTableWidget::itemChanged, &view, [&](QTableWidgetItem* it) {
    if (!s.go(recs[static_cast<size_t>(it->row())], "ZLP")) return;
    const std::string& name = fields[static_cast<size_t>(it->column())].name;
    s.replace("ZLP", {{name, ui::box_value(trade::val(s, "ZLP", name), it->text())}});
  });
  auto* lay = new QVBoxLayout(&view);
  lay->addWidget(t);
  view.resize(1000, 500);
  view.exec_modal();
  // End of file is a position past the last record, not a record to go to, so it is reached by one
  // step beyond the bottom.
  if (at_end) {
    s.go_bottom("ZLP");
    s.skip(1, "ZLP");
  } else {
    s.go(back, "ZLP");
  }
}

void register_zlec_qoro(Registry& r) {
  // Modal: the kind; the work order is ZLC_PART's current row.
  auto make = [](Context& cx, std::vector<Value>& a) -> QWidget* {
    if (!cx.session) return nullptr;
    const std::string kind =
        text::alltrim(a.size() > 0 && a[0].is_text() ? a[0].text() : std::string());
    // The permission is asked for a kind operation_kind() knows; another kind goes on to the
    // valid() test below.
    if (operation_kind(kind) && !entry_allowed(cx, kind)) return nullptr;
    auto* w = new ZlecQoroWindow(cx, kind);
    // A constructor returns no result, so validity is asked afterwards. The null returned here
    // becomes false in the modal call.
    if (!w->entry().valid()) {
      delete w;
      return nullptr;
    }
    return w;
  };
  ui::add_window_class(r, "zlec_qoro", make);
  r.add("zlec_qoro", [make](Context& cx, std::vector<Value>& a) {
    QWidget* w = make(cx, a);
    if (!w) return Value(false);
    // make() returns this class or null, so the cast holds. The call owns the window and deletes
    // it once the dialog ends.
    auto* win = static_cast<ZlecQoroWindow*>(w);
    win->exec_modal();
    delete win;
    return Value(true);
  });
}

}  // namespace qel::production
