/*
 * Offers the printouts of the open sale, each button collecting what its printout needs from the
 * boxes and handing it to a print function. The traveller's details and the tick boxes are read
 * when a button is pressed, so later edits count; the copy-paper box is the exception and also
 * writes glob_igla as soon as it is toggled. No print handler closes the window, so several
 * documents can be printed in a row.
 */
#include "sales/options/m_spr_drk_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/core/context.h"
#include "platform/ui/utf8.h"
#include "sales/print/extra_prints.h"
#include "sales/print/invoice_print.h"
#include "sales/station/fields.h"
#include "trade/trade_env.h"
#include "ui_m_spr_drk.h"

namespace qel::sales {

namespace {

using ui::q;
std::string s(const QLineEdit* e) {
  return e->text().toStdString();
}

}  // namespace

MSprDrkWindow::MSprDrkWindow(Context& cx)
    : ui::Window(nullptr, {.title_bar = true, .close_box = false, .always_on_top = true}),
      cx_(cx),
      ui_(std::make_unique<Ui::MSprDrk>()) {
  ui_->setupUi(this);
  setObjectName("m_spr_drk");
  set_escape_closes(true);
  // Fills the boxes once, at opening; changes typed afterwards stay in the window and go no
  // further than the tax-free print.
  const Traveller t = opening_traveller(cx);
  ui_->pole_nazwisko->setText(q(t.nazwisko));
  ui_->pole_imie->setText(q(t.imie));
  ui_->pole_kraj->setText(q(t.kraj));
  ui_->pole_adres->setText(q(t.adres));
  ui_->pole_pass->setText(q(t.pass));
  ui_->pole_miejsc->setText(q(t.miejsc));
  ui_->ch_czysta->setChecked(true);
  // Set before the toggled signals are connected, so price_choice does not run during opening.
  ui_->opt_zak->setChecked(true);
  // The copy paper lasts for the run; the other two boxes keep their own state.
  ui_->ch_kop->setChecked(trade::var_flag(cx, "glob_igla") || trade::var_num(cx, "glob_igla") != 0);
  connect(ui_->ch_kop, &QCheckBox::toggled, this,
          [this](bool on) { trade::set_var(cx_, "glob_igla", Value(on)); });
  // One change of choice toggles two buttons, so price_choice runs twice; it reads the buttons'
  // state afresh, and the last run sets the label.
  for (QRadioButton* r : {ui_->opt_zak, ui_->opt_spr, ui_->opt_bez})
    connect(r, &QRadioButton::toggled, this, [this] { price_choice(); });
  connect(ui_->bt_drk_fak, &QPushButton::clicked, this, [this] { drukuj_fakture(); });
  connect(ui_->bt_drk_tax, &QPushButton::clicked, this, [this] { drukuj_tax_free(); });
  connect(ui_->bt_drk_cel, &QPushButton::clicked, this, [this] { drukuj_spec_cel(); });
  connect(ui_->bt_drk_wz, &QPushButton::clicked, this, [this] { drukuj_wz(); });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(ui_->bt_end);
}

// Placed here, where Ui::MSprDrk is complete, as the unique_ptr requires.
MSprDrkWindow::~MSprDrkWindow() = default;

void MSprDrkWindow::price_choice() {
  ui_->lab_cen->setText(ui_->opt_zak->isChecked()   ? "Ceny ZAKUPU"
                        : ui_->opt_spr->isChecked() ? QString::fromUtf8("Ceny SPRZEDAŻY")
                                                    : "BEZ CEN");
}

void MSprDrkWindow::drukuj_fakture() {
  // The options below are written as fields and pole_druk gets nothing but the context, so they
  // must be set before the call. Without an open sale window nothing is set or printed.
  if (!sale_window_open(cx_)) return;
  fset(cx_, "ch_kop", Value(ui_->ch_kop->isChecked() ? 1 : 0));
  fset(cx_, "ch_det", Value(ui_->ch_det->isChecked() ? 1 : 0));
  fset(cx_, "ch_sort", Value(ui_->ch_sort->isChecked() ? 1 : 0));
  pole_druk(cx_);
}

void MSprDrkWindow::drukuj_tax_free() {
  // The values are matched by position, so their order has to follow the fields of Traveller.
  const Traveller t{s(ui_->pole_nazwisko), s(ui_->pole_imie), s(ui_->pole_kraj),
                    s(ui_->pole_adres),    s(ui_->pole_pass), s(ui_->pole_miejsc)};
  print_tax_free(cx_, t, ui_->ch_czysta->isChecked());
}

void MSprDrkWindow::drukuj_spec_cel() {
  print_spec_cel(cx_);
}

void MSprDrkWindow::drukuj_wz() {
  // The kind follows the price choice: 'Z' for opt_zak, 'R' for opt_spr, and a blank when neither
  // is ticked, which is the choice without prices.
  const char kind = ui_->opt_zak->isChecked() ? 'Z' : ui_->opt_spr->isChecked() ? 'R' : ' ';
  print_fakt_wz(cx_, ui_->ch_det->isChecked(), kind);
}

}  // namespace qel::sales
