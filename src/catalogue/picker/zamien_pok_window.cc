/*
 * Shows the substitutes of one goods code as a coloured list and hands the picked code back
 * through glob_kod_prod. The constructor builds the list kClosureList, lays the grid over it and
 * wires the buttons; kolejnosc() switches the list's order. The order of CN is noted first and put
 * back once, by done() or, failing that, by the destructor, with restored_ as the mark between
 * them.
 */
#include "catalogue/picker/zamien_pok_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "catalogue/picker/picker_work_cursor.h"
#include "catalogue/picker/substitute_closure.h"
#include "catalogue/picker/zamien_kit.h"
#include "platform/core/context.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/utf8.h"
#include "trade/trade_env.h"

namespace qel::catalogue {

using ui::q;
using zamien_kit::cn_order;
using zamien_kit::kLightGrey;
using zamien_kit::kYellow;
using zamien_kit::restore_cn_order;

ZamienPokWindow::ZamienPokWindow(Context& cx, double ind, const std::string& kdp, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx) {
  setObjectName("zamien_pok");
  setWindowTitle("Zamienniki");
  set_escape_closes(true);
  // Read before the closure work below, so that what is put back later is the caller's order; 0
  // when CN is not open.
  caller_order_ = cn_order(cx_);
  build_closure_view(cx_, kdp);
  auto* outer = new QVBoxLayout(this);
  start_ = new QLabel(q(closure_start_line(cx_, ind, kdp)), this);
  start_->setObjectName("pole_start");
  outer->addWidget(start_);
  outer->addWidget(new QLabel("podwójny click - wstaw do zlecenia", this));
  source_ = std::make_unique<ui::AliasGridSource>(cx_, kClosureList);
  grid_ = new ui::GridView(*source_, this);
  grid_->setObjectName("Grid1");
  const std::string mag = trade::int_text(trade::var_num(cx_, "mag_akt"));
  std::vector<ui::GridColumn> cols = {
      source_->column("indeks", "Indeks", 70),
      source_->column("kod_prod", "Oznaczenie", 130),
      source_->computed("pok_zn(indeks, kod_prod)", "Nazwa", 200),
      source_->column("dostawca", "Dostawca", 60),
      source_->column("partia_max", q("Mag." + mag), 70),
      source_->column("partia_min", "Stan dysp.", 70),
      source_->computed("test_cena(indeks, 'D')", "Cena netto", 80),
      source_->computed("test_cena(indeks, 'B')", "Cena z VAT", 80)};
  for (ui::GridColumn& c : cols) c.order.clear();
  grid_->set_columns(std::move(cols));
  // Yellow marks a row whose partia_min is above 0; 0 and negative values fall through to light
  // grey.
  grid_->set_row_style(
      ui::first_match({{[](const ui::GridRow& r) { return r.number("partia_min") > 0; }, kYellow}},
                      [](const ui::GridRow&) { return kLightGrey; }));
  grid_->setMinimumSize(760, 300);
  outer->addWidget(grid_, 1);
  auto* row = new QHBoxLayout;
  auto* order = new QPushButton(QString::fromUtf8("Kolejność"), this);
  order->setObjectName("bt_kolejnosc");
  auto* end = new QPushButton("Rezygnacja", this);
  end->setObjectName("Command1");
  row->addWidget(order);
  row->addWidget(end);
  outer->addLayout(row);
  connect(order, &QPushButton::clicked, this, [this] { kolejnosc(); });
  connect(end, &QPushButton::clicked, this, [this] { reject(); });
  connect(grid_, &ui::GridView::row_activated, this, [this] {
    store::Session& s = *cx_.session;
    if (s.eof(kClosureList)) return;
    // The variable is set before accept(), so the caller finds it filled when the window closes;
    // Rezygnacja leaves it alone.
    trade::set_var(cx_, "glob_kod_prod", Value(trade::txt(s, kClosureList, "kod_prod")));
    accept();
  });
  set_front_control(grid_);
}

// A window destroyed without done() still gives the order back here; after done() the flag keeps
// this from undoing an order set since.
ZamienPokWindow::~ZamienPokWindow() {
  if (!restored_) restore_cn_order(cx_, caller_order_);
  close_alias(cx_, kClosureList);
}

void ZamienPokWindow::kolejnosc() {
  toggle_closure_order(cx_);
  // The toggle works on the list behind the grid, so the grid has to be redrawn and led to the
  // current row.
  grid_->refresh();
  grid_->show_current();
}

void ZamienPokWindow::done(int r) {
  if (!restored_) restore_cn_order(cx_, caller_order_);
  restored_ = true;
  ui::Window::done(r);
}

}  // namespace qel::catalogue
