/*
 * Shows the VAT amounts, accounts, contract and document data of one register entry and passes
 * edits to model_. Amounts reach the model as they are typed, while accounts and document number
 * are read from the boxes only on saving. Right clicks caught by eventFilter let an administrator
 * unlock the amounts or a date. Two separate saves, zapisz_dekrety and zapisz_vat, each write
 * their own part and close the window.
 */
#include "archive/exports/vat_stru_window.h"

#include <QMouseEvent>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/text/format.h"
#include "platform/ui/decimal_comma.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"
#include "platform/vars/var_store.h"
#include "shell/lib/not_built.h"
#include "shell/users/tak_nie_window.h"
#include "trade/trade_env.h"
#include "ui_vat_stru_window.h"

namespace qel::archive::exports {

namespace {

std::string amount(double v) {
  return text::number_text(v, 2);
}

// The letter "A" anywhere in has_status is enough.
bool admin(Context& cx) {
  return trade::var_text(cx, "has_status").find('A') != std::string::npos;
}

}  // namespace

VatStruWindow::VatStruWindow(Context& cx, QWidget* parent)
    : ui::Window(parent), cx_(cx), model_(cx), ui_(std::make_unique<Ui::VatStruWindow>()) {
  ui_->setupUi(this);
  date_boxes({"pole_data", "pole_data_s"});
  set_escape_closes(true);
  setWindowTitle(ui::q(model_.caption()));
  // Controls are found by names built from the rate, so the form needs a net box and a label for
  // each rate and a VAT box for each taxed one. Taxed rates must come first in kVatRates, because
  // i < kTaxedRates decides whether a VAT box exists.
  for (size_t i = 0; i < kVatRates.size(); ++i) {
    const std::string r = kVatRates[i];
    nets_[i] = findChild<ui::TextBox*>(ui::q("pole_n" + r));
    if (i < kTaxedRates) vats_[i] = findChild<ui::TextBox*>(ui::q("pole_v" + r));
    const bool shown = rate_shown(i);
    nets_[i]->setVisible(shown);
    if (i < kTaxedRates) vats_[i]->setVisible(shown);
    findChild<QLabel*>(ui::q("lbl_" + r))->setVisible(shown);
    // The net goes through set_net, and the VAT box is then refilled from the model. set_value
    // does not count as typing, so this does not set off the VAT box's own handler.
    connect(nets_[i], &QLineEdit::textEdited, this, [this, i] {
      model_.set_net(i, text::val(nets_[i]->value()));
      if (i < kTaxedRates) vats_[i]->set_value(amount(model_.vat[i]));
      ui_->pole_brutto->set_value(amount(model_.gross()));
    });
    if (i < kTaxedRates)
      connect(vats_[i], &QLineEdit::textEdited, this, [this, i] {
        model_.vat[i] = text::val(vats_[i]->value());
        ui_->pole_brutto->set_value(amount(model_.gross()));
      });
  }
  for (ui::TextBox* b : nets_) ui::comma_is_point(b);
  for (ui::TextBox* b : vats_) ui::comma_is_point(b);
  show_amounts();
  ui_->pole_k4->set_value(model_.konto_1);
  ui_->pole_k5->set_value(model_.konto_2);
  for (ui::TextBox* b : {ui_->pole_k4, ui_->pole_k5}) {
    b->set_upper(true);
    b->set_width_chars(15);
  }
  ui_->pole_kontr->set_value(model_.kontr_kat);
  ui_->pole_nr->set_value(trade::int_text(model_.faktura));
  ui_->pole_nr->set_width_chars(6);
  ui_->pole_rok->set_value(trade::int_text(model_.rok));
  ui_->pole_rok->set_width_chars(2);
  ui_->pole_seria->set_value(model_.opis);
  ui_->pole_seria->set_width_chars(3);
  ui_->pole_seria->set_upper(true);
  ui_->pole_data->set_value(text::dtoc(model_.data));
  ui_->pole_data_s->set_value(text::dtoc(model_.data_s));
  ui_->pole_data->setEnabled(model_.sales());
  ui_->pole_data_s->setEnabled(model_.sales());
  // Saving VAT takes two conditions: unlock_amounts must make the button visible, and
  // vat_save_allowed must have enabled it.
  ui_->bt_zap_vat->setVisible(false);
  ui_->bt_zap_vat->setEnabled(model_.vat_save_allowed());
  for (QObject* o :
       std::initializer_list<QObject*>{ui_->bt_rezygnacja, ui_->pole_data, ui_->pole_data_s})
    o->installEventFilter(this);
  connect(ui_->bt_zap_dek, &QPushButton::clicked, this, [this] { zapisz_dekrety(); });
  connect(ui_->bt_zap_vat, &QPushButton::clicked, this, [this] { zapisz_vat(); });
  connect(ui_->bt_knot, &QPushButton::clicked, this, [this] { kontrakt(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(ui_->pole_k4);
}

// Defined here because unique_ptr needs the complete Ui::VatStruWindow to delete it, and this file
// includes its header.
VatStruWindow::~VatStruWindow() = default;

void VatStruWindow::show_amounts() {
  for (size_t i = 0; i < nets_.size(); ++i) nets_[i]->set_value(amount(model_.net[i]));
  for (size_t i = 0; i < vats_.size(); ++i) vats_[i]->set_value(amount(model_.vat[i]));
  ui_->pole_brutto->set_value(amount(model_.gross()));
}

// Sees only the three controls that had the filter installed. A right press is used up here, while
// a focus loss still goes on to the base class so the box can finish its own handling.
bool VatStruWindow::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    if (o == ui_->bt_rezygnacja) unlock_amounts();
    if (o == ui_->pole_data) unlock_date(false);
    if (o == ui_->pole_data_s) unlock_date(true);
    return true;
  }
  if (e->type() == QEvent::FocusOut && (o == ui_->pole_data || o == ui_->pole_data_s) &&
      !static_cast<ui::TextBox*>(o)->isReadOnly())
    date_left(o == ui_->pole_data_s);
  return ui::Window::eventFilter(o, e);
}

void VatStruWindow::unlock_amounts() {
  if (!admin(cx_)) return;
  ui_->bt_zap_vat->setVisible(true);
  for (ui::TextBox* b : nets_) b->setReadOnly(false);
  for (ui::TextBox* b : vats_) b->setReadOnly(false);
}

// Rights, document kind, a Yes and the confirmation code must all pass before the box opens for
// typing; any refusal leaves it locked.
void VatStruWindow::unlock_date(bool sale) {
  if (!admin(cx_) || !model_.sales() || !cx_.dialogs) return;
  if (!cx_.dialogs->ask_yes_no("Czy na pewno chcesz zmienić datę?!", "ROBISZ COŚ GŁUPIEGO!!!"))
    return;
  const std::string ops = sale ? "Zmiana daty sprzedaży dokumentu" : "Zmiana daty dokumentu";
  if (!shell::users::tak_nie(
          cx_, ops, shell::users::confirmation_code(cx_, shell::users::Guard::Corrections)))
    return;
  (sale ? ui_->pole_data_s : ui_->pole_data)->setReadOnly(false);
}

// Locks the box again first, so each unlocking covers one edit. Text that is no date is replaced
// by the model's date; a valid date goes to the model at once, without waiting for a save button.
void VatStruWindow::date_left(bool sale) {
  ui::TextBox* box = sale ? ui_->pole_data_s : ui_->pole_data;
  box->setReadOnly(true);
  const std::optional<Date> d = text::ctod(box->value());
  if (!d) {
    box->set_value(text::dtoc(sale ? model_.data_s : model_.data));
    return;
  }
  if (sale)
    model_.change_sale_date(*d);
  else
    model_.change_date(*d);
}

// Takes over only the accounts and the contract text; kontrakt has already put the contract's
// number and date into the model.
void VatStruWindow::zapisz_dekrety() {
  model_.konto_1 = ui_->pole_k4->value();
  model_.konto_2 = ui_->pole_k5->value();
  model_.kontr_kat = ui_->pole_kontr->value();
  model_.save_decrees();
  accept();
}

// The amounts are already in the model from the edit handlers, so only number, year and series are
// read here.
void VatStruWindow::zapisz_vat() {
  model_.faktura = text::val(ui_->pole_nr->value());
  model_.rok = text::val(ui_->pole_rok->value());
  model_.opis = ui_->pole_seria->value();
  model_.save_vat();
  accept();
}

// Exchanges the contract with get_knot through three shared variables. They are filled first
// because they are read back whatever happens: if the selection leaves them alone, the present
// contract returns instead of one left from elsewhere.
void VatStruWindow::kontrakt() {
  cx_.vars->set("glob_knot", Value(model_.kontr_kat));
  cx_.vars->set("glob_knot_nr", Value(model_.kontr_nr, 0));
  cx_.vars->set("glob_knot_dt", Value(model_.kontr_dt));
  shell::lib::run_or_tell(cx_, "get_knot",
                          {Value("O"), Value(0), Value("wszyscy odbiorcy"), Value(0)});
  model_.kontr_kat = text::alltrim(trade::var_text(cx_, "glob_knot"));
  model_.kontr_nr = trade::var_num(cx_, "glob_knot_nr");
  model_.kontr_dt = cx_.vars->get("glob_knot_dt").date();
  ui_->pole_kontr->set_value(model_.kontr_kat);
}

}  // namespace qel::archive::exports
