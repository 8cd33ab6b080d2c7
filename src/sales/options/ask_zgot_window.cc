/*
 * Shows customers (cursor OZM) above the positions of the current one (OZP) and lets the user
 * reserve, print a shipping list or choose a customer. The work on orders is done by functions
 * that rebuild or change the cursors; the window then refreshes its grids. show_customer is the
 * common last step: it follows the current OZM record, so it must run after anything that moves or
 * refills that cursor.
 */
#include "sales/options/ask_zgot_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "sales/options/ready_orders.h"
#include "trade/trade_env.h"
#include "ui_ask_zgot.h"

namespace qel::sales {

namespace {

const QColor kYellow(255, 255, 128);
const QColor kGrey(225, 225, 225);

}  // namespace

AskZgotWindow::AskZgotWindow(Context& cx)
    : ui::Window(nullptr, {.title_bar = true, .close_box = false, .always_on_top = true}),
      cx_(cx),
      ui_(std::make_unique<Ui::AskZgot>()) {
  ui_->setupUi(this);
  setObjectName("ask_zgot");
  set_escape_closes(true);
  ui_->ch_rez->setChecked(true);
  // Stays off until show_customer, called at the end of the constructor, finds something ready for
  // the current customer.
  ui_->bt_dr->setEnabled(false);
  // The cursors exist before their grids do.
  analyse_orders(cx);
  customer_positions(cx, 0);
  customers_ = make_grid(cx, "OZM", ui_->frm_g1, "Grid1");
  customers_.view->set_columns(customer_columns(*customers_.source));
  // Customers with a reserved quantity are yellow and the others grey. The positions grid has no
  // fallback colour, so its unreserved rows keep the default look.
  customers_.view->set_row_style(
      ui::first_match({{[](const ui::GridRow& r) { return r.number("IL_REZ") > 0; }, kYellow}},
                      [](const ui::GridRow&) { return kGrey; }));
  positions_ = make_grid(cx, "OZP", ui_->frm_g2, "Grid2");
  auto& p = *positions_.source;
  std::vector<ui::GridColumn> cols = {p.column("DATA", "Data", 80),
                                      p.column("INDEKS", "Indeks", 70),
                                      p.column("KOD_PROD", "Oznaczenie", 120),
                                      p.column("NAZWA", "Nazwa", 200),
                                      p.column("ILOSC", QString::fromUtf8("Ilość"), 60),
                                      p.column("REALIZACJA", "Realiz.", 60),
                                      p.column("REZERWACJA", "Rezerw.", 60),
                                      p.column("TIME_DRUK", "Wydruk list.wys.", 120),
                                      p.column("ILOSC_WYD", "Wydano", 60)};
  // Must come before cols is moved into the view, as the vector is not usable after that.
  issue_columns(p, cols);
  positions_.view->set_columns(std::move(cols));
  positions_.view->set_row_style(ui::first_match(
      {{[](const ui::GridRow& r) { return r.number("REZERWACJA") > 0; }, kYellow}}));
  connect(customers_.view, &ui::GridView::row_changed, this, [this] { show_customer(); });
  connect(customers_.view, &ui::GridView::row_activated, this, [this] { choose(); });
  connect(ui_->Command1, &QPushButton::clicked, this, [this] { choose(); });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { reject(); });
  connect(ui_->Command2, &QPushButton::clicked, this, [this] {
    // When no reservations were made the grids are left as they are.
    if (auto_reservations(cx_)) {
      customers_.view->refresh();
      show_customer();
    }
  });
  connect(ui_->bt_dr, &QPushButton::clicked, this, [this] {
    const double kod = current_customer();
    // Code 0 stands for no particular customer: it is passed when ch_one is unticked, otherwise
    // the current customer's code.
    shipping_list(cx_, ui_->ch_one->isChecked() ? kod : 0, ui_->ch_rez->isChecked());
    customers_.view->refresh();
    show_customer();
  });
  // The analysis again at every later activation (the first ran above).
  set_on_activate([this] {
    if (activations() > 1) analyse();
  });
  set_front_control(customers_.view);
  show_customer();
}

// Defined here because the header only declares Ui::AskZgot, and unique_ptr needs the complete
// type to delete it.
AskZgotWindow::~AskZgotWindow() = default;

// Returns 0 when OZM is closed, empty or past its end. The callers treat 0 as no customer, which
// keeps the button off and makes choose() do nothing.
double AskZgotWindow::current_customer() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "OZM") || s.eof("OZM") || s.reccount("OZM") == 0) return 0;
  return trade::num(s, "OZM", "kod");
}

void AskZgotWindow::analyse() {
  analyse_orders(cx_);
  customers_.view->refresh();
  // The rebuilt list may have a different order or length, so the selection returns to the top.
  // show_customer is called outright and does not depend on a row_changed signal.
  customers_.view->go_to_row(0);
  show_customer();
}

void AskZgotWindow::show_customer() {
  const double kod = current_customer();
  ui_->bt_dr->setEnabled(kod != 0 && ready_count(cx_, kod) > 0);
  customer_positions(cx_, kod);
  positions_.view->refresh();
}

void AskZgotWindow::choose() {
  const double kod = current_customer();
  // With no customer the window stays open and glob_odb keeps its former value.
  if (kod == 0) return;
  trade::set_var(cx_, "glob_odb", Value(kod, 0));
  accept();
}

}  // namespace qel::sales
