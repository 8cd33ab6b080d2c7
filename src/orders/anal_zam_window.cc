/*
 * Shows the order history of one item in two grids, supplier orders above and customer orders
 * below, each reading its own work alias through an AliasGridSource. The constructor fills both
 * aliases first and then builds the sources, the grids and their columns on top of them. The
 * button for open orders narrows the same aliases in place and redraws both grids. The
 * registration at the end makes the window reachable both as a window class and as a plain
 * procedure of the same name.
 */
#include "orders/anal_zam_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "orders/order_history.h"
#include "orders/order_list_columns.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/ui/alias_grid_source.h"
#include "platform/ui/grid_view.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window_class.h"
#include "trade/documents/library.h"

namespace qel::orders {

using ui::q;

namespace {

// The field name is copied into the lambda as a std::string, so the column does not depend on the
// caller's pointer. The number passes through history_quantity() before it is shown.
ui::GridColumn quantity(const char* name, const char* field, const char* header) {
  return {.name = name,
          .header = q(header),
          .compute = [f = std::string(field)](
                         const ui::GridRow& r) { return Value(history_quantity(r.number(f))); },
          .width = 80,
          .align = Qt::AlignRight | Qt::AlignVCenter};
}

// Both grids share this rule: grey when history_done() accepts ILOSC against REALIZACJA, yellow
// otherwise, so a row that is not done stands out.
ui::RowStyler done_grey() {
  return ui::first_match({}, [](const ui::GridRow& r) {
    return history_done(r.number("ILOSC"), r.number("REALIZACJA")) ? kGrey : kYellow;
  });
}

}  // namespace

AnalZamWindow::AnalZamWindow(Context& cx, double ind, QWidget* parent)
    : ui::Window(parent), cx_(cx), ind_(ind) {
  setObjectName("anal_zam");
  setWindowTitle(q(history_caption(cx_, ind_)));
  set_escape_closes(true);
  // Has to run before the grids are shown below, because they read the aliases that this call
  // fills for the item ind_.
  fill_history(cx_, ind_);
  auto* lay = new QGridLayout(this);
  upper_src_ = std::make_unique<ui::AliasGridSource>(cx_, kHistSuppliers);
  lower_src_ = std::make_unique<ui::AliasGridSource>(cx_, kHistCustomers);
  upper_ = new ui::GridView(*upper_src_, this);
  upper_->setObjectName("grid_dst");
  lower_ = new ui::GridView(*lower_src_, this);
  lower_->setObjectName("grid_odb");
  ui::AliasGridSource& u = *upper_src_;
  upper_->set_columns({u.column("TYP_ZAM", "Typ zam.", 50), u.column("KONTRAHENT", "Ktr.", 60),
                       quantity("Column3", "ILOSC", "Ilość"), u.column("DATA", "Data zam.", 80),
                       quantity("Column5", "REALIZACJA", "Realiz."),
                       u.column("DATA_REAL", "Data real.", 80),
                       u.column("KOMENTARZ", "Uwagi", 360)});
  ui::AliasGridSource& l = *lower_src_;
  lower_->set_columns({l.column("TYP_ZAM", "", 20),
                       l.column("KONTRAHENT", "Ktr.", 60),
                       quantity("Column3", "ILOSC", "Ilość"),
                       quantity("Column4", "REZERWACJA", "Rezerw."),
                       l.column("DATA", "Data zam.", 80),
                       quantity("Column6", "REALIZACJA", "Realiz."),
                       l.column("DATA_REAL", "Data real.", 80),
                       {.name = "Column8",
                        .header = q("Opis kontrahenta"),
                        .compute =
                            [this](const ui::GridRow& r) {
                              // The description is not a field of the history row; it is looked up
                              // from the row's customer number whenever the cell is computed.
                              return Value(trade::fun_klio(cx_, "O", r.number("KONTRAHENT")));
                            },
                        .width = 160},
                       l.column("KOMENTARZ", "Uwagi", 300)});
  upper_->set_row_style(done_grey());
  lower_->set_row_style(done_grey());
  lay->addWidget(new QLabel(q("do dostawców"), this), 0, 0, 1, 2);
  lay->addWidget(upper_, 1, 0, 1, 2);
  lay->addWidget(new QLabel(q("od odbiorców"), this), 2, 0, 1, 2);
  lay->addWidget(lower_, 3, 0, 1, 2);
  auto* open = new QPushButton(q("Tylko niezrealizowane"), this);
  open->setObjectName("bt_niezreal");
  // Qt lets an auto-default button in a dialog answer to Enter; switching it off keeps a stray
  // Enter from narrowing the list.
  open->setAutoDefault(false);
  auto* cancel = new QPushButton(q("Rezygnacja"), this);
  cancel->setObjectName("bt_rezygnacja");
  cancel->setAutoDefault(false);
  lay->addWidget(open, 4, 0);
  lay->addWidget(cancel, 4, 1);
  connect(open, &QPushButton::clicked, this, [this] { tylko_niezrealizowane(); });
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  upper_->show_current();
  lower_->show_current();
  set_front_control(upper_);
  resize(1000, 640);
}

// Defined here because the header only forward-declares AliasGridSource, and unique_ptr needs the
// complete type to delete it.
AnalZamWindow::~AnalZamWindow() = default;

// Works one way: the button hides itself and nothing in this class brings the removed rows back.
// Opening the window anew fills the history again.
void AnalZamWindow::tylko_niezrealizowane() {
  button("bt_niezreal")->setVisible(false);
  setWindowTitle(q(history_open_caption(ind_)));
  // The aliases must be narrowed before the two refresh() calls, or the grids would redraw the old
  // rows.
  keep_open_only(cx_);
  upper_->refresh();
  lower_->refresh();
  upper_->show_current();
  lower_->show_current();
}

void register_anal_zam(Registry& r) {
  ui::add_window_class(r, "anal_zam", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // A call without arguments opens the window for item number 0.
    return new AnalZamWindow(cx, a.empty() ? 0 : a[0].number());
  });
  // The class entry is looked up when the procedure is called, not when it is registered; if it is
  // not found, the caller gets false.
  r.add("anal_zam", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("anal_zam"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::orders
