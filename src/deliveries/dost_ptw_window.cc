/*
 * Shows the rows of T_OB in a seven-column grid where only the confirmed quantity can be typed,
 * and keeps two totals boxes beside it. A typed number goes into the model at once, but the totals
 * are recomputed when the current cell changes. Grid row r stands for record r + 1 of T_OB, both
 * when the grid is filled and when a typed value goes back. The flag filling_ separates the grid's
 * own writes from typing. The two buttons act through the model and repaint from it, and a
 * confirmation that succeeded now or earlier closes the window.
 */
#include "deliveries/dost_ptw_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/number_delegate.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "trade/trade_env.h"
#include "ui_dost_ptw.h"

namespace qel::deliveries {

namespace {

constexpr int kConfirmedColumn = 4;

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

}  // namespace

DostPtwWindow::DostPtwWindow(Context& cx, double ne, Date dt, DateTime tm)
    : ui::Window(nullptr, ui::WindowStyle{true, false, false, true}),
      cx_(cx),
      model_(cx, ne, dt, tm),
      ui_(std::make_unique<Ui::DostPtw>()) {
  ui_->setupUi(this);
  setObjectName("dost_ptw");
  set_escape_closes(true);
  // No button may act as the dialog's default, or Enter pressed while typing a quantity could
  // click it.
  for (QPushButton* b : findChildren<QPushButton*>()) {
    b->setAutoDefault(false);
    b->setDefault(false);
  }
  ui_->ch_mm->setEnabled(false);
  ui_->bt_czyt->setEnabled(false);
  QTableWidget* g = ui_->grid_ptw;
  g->setColumnCount(7);
  g->setHorizontalHeaderLabels(
      {"Indeks", "Nazwa", "Oznaczenie", "Ilość", "Ilość potw.", "Cena Z.", "Kontrakt"});
  g->setStyleSheet("QTableWidget { background: #d4d4d4; }");
  // "Ilość potw.": a quantity of N(12,3), comma as point.
  g->setItemDelegateForColumn(kConfirmedColumn, new ui::NumberDelegate(12, 3, g));
  g->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                     QAbstractItemView::EditKeyPressed);
  g->setColumnWidth(1, 300);
  connect(g, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
    // show_rows sets cell texts too, and each such write fires itemChanged. Without filling_ the
    // formatted text would go back into the model as if typed.
    if (filling_ || it->column() != kConfirmedColumn) return;
    // The model counts rows from 1, the grid from 0. The comma becomes a point before parsing:
    // "12,5" in the first row calls set_confirmed(1, 12.5).
    model_.set_confirmed(it->row() + 1, text::val(it->text().replace(',', '.').toStdString()));
  });
  // totals() has to run before show_totals, which only reads the shortages and surpluses the model
  // already holds.
  connect(g, &QTableWidget::currentCellChanged, this, [this] {
    model_.totals();
    show_totals();
  });
  connect(ui_->bt_zgodna, &QPushButton::clicked, this, [this] { zgodna(); });
  connect(ui_->bt_rej, &QPushButton::clicked, this, [this] { zatwierdz(); });
  connect(ui_->bt_rez, &QPushButton::clicked, this, [this] { close(); });
  show_rows();
  show_totals();
  set_front_control(g);
}

// Defined here because unique_ptr needs the complete Ui::DostPtw to delete it, and the header only
// declares that class.
DostPtwWindow::~DostPtwWindow() = default;

QTableWidget* DostPtwWindow::grid() const {
  return ui_->grid_ptw;
}

void DostPtwWindow::show_rows() {
  store::Session& s = *cx_.session;
  filling_ = true;
  QTableWidget* g = ui_->grid_ptw;
  const int current = g->currentRow();
  g->setRowCount(model_.rows());
  for (int r = 0; r < model_.rows(); ++r) {
    s.go(static_cast<uint32_t>(r + 1), "T_OB");
    auto n = [&s](const char* f) { return trade::num(s, "T_OB", f); };
    auto t = [&s](const char* f) { return q(text::rtrim(trade::txt(s, "T_OB", f))); };
    const QString cells[] = {q(text::number_text(n("indeks"), 0)),
                             t("nazwa"),
                             t("kod_prod"),
                             q(text::number_text(n("ilosc"), 3)),
                             q(text::number_text(n("ilosc_zw"), 3)),
                             q(text::number_text(n("cenaz"), 2)),
                             t("kontr_kat")};
    for (int c = 0; c < 7; ++c) {
      QTableWidgetItem* it = g->item(r, c);
      // A cell's item is made once and afterwards only gets new text, so its flags and background
      // survive later repaints. Leaving out ItemIsEditable is what keeps the other columns closed
      // to the grid-wide edit triggers.
      if (!it) {
        it = new QTableWidgetItem;
        Qt::ItemFlags fl = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (c == kConfirmedColumn) {
          fl |= Qt::ItemIsEditable;
          it->setBackground(Qt::white);
        }
        it->setFlags(fl);
        g->setItem(r, c, it);
      }
      it->setText(cells[c]);
    }
  }
  // The loop left T_OB on its last row's record, so it is put back on the first; an empty cursor
  // is not moved.
  if (model_.rows() > 0) s.go_top("T_OB");
  // On the first fill there is no current row (-1), so nothing is selected.
  if (current >= 0) g->setCurrentCell(current, g->currentColumn());
  filling_ = false;
}

void DostPtwWindow::show_totals() {
  auto mask = [](double v) { return q(text::alltrim(text::transform(Value(v, 2), "999,999.99"))); };
  ui_->pole_braki->setText(mask(model_.braki()));
  ui_->pole_nadw->setText(mask(model_.nadwyzki()));
}

void DostPtwWindow::zgodna() {
  model_.zgodna();
  show_rows();
  show_totals();
}

void DostPtwWindow::zatwierdz() {
  const ConfirmResult r = model_.zatwierdz();
  show_totals();
  // With any other result the window stays open, so the quantities can still be changed.
  if (r == ConfirmResult::confirmed || r == ConfirmResult::confirmed_before) close();
}

void register_dost_ptw(Registry& r) {
  ui::add_window_class(r, "dost_ptw", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // An argument the caller left out becomes an empty Value instead of a read past the end of the
    // vector.
    auto arg = [&a](size_t i) { return i < a.size() ? a[i] : Value(); };
    auto* w = new DostPtwWindow(cx, arg(0).number(), arg(1).date(), arg(2).datetime());
    // The window has no parent to delete it, so closing it has to.
    w->setAttribute(Qt::WA_DeleteOnClose);
    return w;
  });
  ui::add_window_procedure(r, "dost_ptw");
}

}  // namespace qel::deliveries
