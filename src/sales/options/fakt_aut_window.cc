/*
 * Shows the customers from OZM above the lines of the one in focus from OZP, and passes the tick
 * boxes on as an AutoFilter. The grids read tables that auto_invoices.cc builds, so each change
 * runs the same way: the table is rebuilt first, its grid refreshed next, and show_customer then
 * brings the title, the issue button and the lines into step. shown_ remembers the last customer
 * shown, which lets a rebuild stay with him even when the list has become empty.
 */
#include "sales/options/fakt_aut_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "sales/station/fields.h"
#include "trade/trade_env.h"
#include "ui_fakt_aut.h"

namespace qel::sales {

namespace {

const QColor kYellow(255, 255, 128);

}  // namespace

// Static, so that a caller can ask before building the window; the constructor itself does not
// test the right and starts rebuilding at once.
bool FaktAutWindow::allowed(Context& cx) {
  if (has_right(cx, 'S')) return true;
  cx.dialogs->tell("Wymagane uprawnienia 'S'-sprzedawca...", "Nic z tego...", 4);
  return false;
}

FaktAutWindow::FaktAutWindow(Context& cx)
    : ui::Window(nullptr, {.title_bar = true, .close_box = false, .always_on_top = true}),
      cx_(cx),
      ui_(std::make_unique<Ui::FaktAut>()) {
  ui_->setupUi(this);
  setObjectName("fakt_aut");
  set_escape_closes(true);
  // Ticked before the first rebuild, because filter() reads the box.
  ui_->ch_druk->setChecked(true);
  ui_->bt_wystaw->setEnabled(false);
  // Both tables must exist before make_grid, as the columns are taken from them. shown_ is still 0
  // here, so this first rebuild covers every customer.
  rebuild_auto(cx, filter(true));
  auto_lines(cx, 0, filter(false));
  customers_ = make_grid(cx, "OZM", ui_->frm_g1, "Grid1");
  customers_.view->set_columns(customer_columns(*customers_.source));
  lines_ = make_grid(cx, "OZP", ui_->frm_g2, "Grid2");
  auto& p = *lines_.source;
  std::vector<ui::GridColumn> cols = {p.column("DATA", "Data", 80),
                                      p.column("INDEKS", "Indeks", 70),
                                      p.column("KOD_PROD", "Oznaczenie", 120),
                                      p.column("NAZWA", "Nazwa", 200),
                                      p.column("ILOSC", QString::fromUtf8("Ilość"), 60),
                                      p.column("CENAS", "Cena det.", 70),
                                      p.column("CENAR", "Cena spr.", 70),
                                      p.column("ZAMOWIENIE", "Zamow.", 150),
                                      p.column("REZERWACJA", "Rezerw.", 60),
                                      p.column("REALIZACJA", "Realiz.", 60),
                                      p.column("TIME_DRUK", "Wydruk list.wys.", 120),
                                      p.column("ILOSC_WYD", "Wydano", 60)};
  issue_columns(p, cols);
  lines_.view->set_columns(std::move(cols));
  lines_.view->set_row_style(ui::first_match(
      {{[](const ui::GridRow& r) { return r.number("REZERWACJA") > 0; }, kYellow}}));
  // Connected after the columns are set; the call to show_customer at the end of the constructor
  // fills the lines for the first row.
  connect(customers_.view, &ui::GridView::row_changed, this, [this] { show_customer(); });
  connect(customers_.view, &ui::GridView::row_activated, this, [this] {
    const double kod = current_customer();
    if (kod == 0) return;
    // The choice goes out through glob_odb, which must be set before accept() so that it is there
    // when the window closes. An empty list has nothing to choose and leaves the window open.
    trade::set_var(cx_, "glob_odb", Value(kod, 0));
    accept();
  });
  connect(ui_->bt_odswiez, &QPushButton::clicked, this, [this] { rebuild(); });
  connect(ui_->bt_wystaw, &QPushButton::clicked, this, [this] {
    wystaw_faktury(cx_, filter(false));
    // Issuing has moved OZM back to its first row, so the grid and the lines are both brought up
    // to date with the table.
    customers_.view->show_current();
    show_customer();
  });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { reject(); });
  set_on_activate([this] {
    // The constructor has already filled the tables for the first activation; on each later return
    // to the window the list is built afresh.
    if (activations() > 1) rebuild();
  });
  set_front_control(customers_.view);
  show_customer();
}

// Defined here because the unique_ptr needs the complete Ui::FaktAut, which the header merely
// declares.
FaktAutWindow::~FaktAutWindow() = default;

AutoFilter FaktAutWindow::filter(bool rebuilding) const {
  AutoFilter f;
  f.printed_only = ui_->ch_druk->isChecked();
  f.per_order = ui_->ch_osobno->isChecked();
  // The issuing command takes the customer in focus; the rebuild the one shown last.
  if (ui_->ch_one->isChecked()) {
    store::Session& s = *cx_.session;
    // An empty list, or a position past its end, gives 0, the code for every customer. A rebuild
    // gets 0 as well if no customer has been shown yet.
    const bool focus = trade::is_open(s, "OZM") && !s.eof("OZM") && s.reccount("OZM") > 0;
    f.only = rebuilding ? shown_ : (focus ? trade::num(s, "OZM", "kod") : 0);
  }
  return f;
}

double FaktAutWindow::current_customer() {
  store::Session& s = *cx_.session;
  if (!trade::is_open(s, "OZM") || s.eof("OZM") || s.reccount("OZM") == 0) return 0;
  return trade::num(s, "OZM", "kod");
}

void FaktAutWindow::rebuild() {
  // The filter is worked out before rebuild_auto replaces OZM, and the grid returns to its first
  // row before show_customer reads the customer.
  rebuild_auto(cx_, filter(true));
  customers_.view->refresh();
  customers_.view->go_to_row(0);
  show_customer();
}

void FaktAutWindow::show_customer() {
  const double kod = current_customer();
  store::Session& s = *cx_.session;
  if (kod != 0) {
    // Set for a real customer alone: after 125 is shown and the list empties, shown_ stays 125.
    shown_ = kod;
    ui_->lab_poz->setText(QString::fromStdString("Pozycje do zafakturowania - klient: [" +
                                                 trade::int_text(kod) + "] " +
                                                 text::rtrim(trade::txt(s, "OZM", "nazwa"))));
  } else {
    ui_->lab_poz->setText("Pozycje do zafakturowania");
  }
  // il_rez is read when there is a current customer and not otherwise, so an empty OZM is not
  // touched.
  ui_->bt_wystaw->setEnabled(kod != 0 && trade::num(s, "OZM", "il_rez") > 0);
  auto_lines(cx_, kod, filter(false));
  lines_.view->refresh();
}

}  // namespace qel::sales
