/*
 * Shows the filters and options of the stocktaking printout and runs it through a
 * stock::StockPrint model. The model supplies the starting and cleared texts of the filter boxes.
 * What the user types stays in the widgets until print copies it into a new model and calls
 * drukuj. choose_jako and bs_changed decide which options are visible for the chosen printout.
 */
#include "legacy/stock_sheets_window.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/utf8.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "ui_stock_sheets_window.h"

namespace qel::legacy {

namespace {

// Names the options Option1, Option2 and so on in caption order and selects the first. The numbers
// are compared elsewhere, such as 2 of opc_jako for "arkusze spisowe", so the captions cannot be
// reordered freely.
void options(ui::OptionGroup* g, std::initializer_list<const char*> captions) {
  int n = 0;
  for (const char* c : captions) g->add_option("Option" + std::to_string(++n), c);
  g->set_value(1);
}

}  // namespace

StockSheetsForm::StockSheetsForm(Context& cx, QWidget* parent)
    : shell::users::MalyForm(parent, {.close_box = false, .always_on_top = true}),
      cx_(cx),
      ui_(std::make_unique<Ui::StockSheets>()) {
  ui_->setupUi(this);
  setObjectName("rem_drk");
  set_escape_closes(true);
  options(ui_->opc_zkr, {"tylko stany niezerowe", "wszystkie towary"});
  options(ui_->opc_hr,
          {"indeks", "ozn.katalogowe", "inf.dodatkowe", "nazwa", "lokalizacja+oznaczenie"});
  options(ui_->opc_zest, {"tylko towary", "również zestawy"});
  options(ui_->opc_jako, {"stany remanentowe", "arkusze spisowe"});
  options(ui_->opc_stan, {"stan księgowy", "stan dyspozycyjny", "ilość spisana"});
  ui_->ch_ex->setText(ui_->ch_ex->text() + ui::q(text::alltrim(vars::var_text(cx, "has_folder"))));
  for (ui::TextBox* e : {ui_->po, ui_->pl, ui_->pl_r}) e->set_upper(true);
  ui_->typ_rem->setRange(0, 9);
  ui_->typ_rem->hide();
  ui_->ch_bs->setChecked(true);
  ui_->ch_bk->setChecked(true);
  ui_->ch_bs->hide();
  ui_->ch_bk->hide();
  ui_->ch_poms->hide();
  // This model fills the filter boxes; print replaces it with one that has the kind from typ_rem.
  model_ = std::make_unique<stock::StockPrint>(cx, 1, 0);
  connect(ui_->opc_jako, &ui::OptionGroup::changed, this, [this](int n) { choose_jako(n); });
  connect(ui_->ch_bs, &QCheckBox::toggled, this, [this] { bs_changed(); });
  // clicked answers the user only, so the setChecked in choose_jako does not reach opc_stan
  // through this connection.
  connect(ui_->ch_bk, &QCheckBox::clicked, this,
          [this](bool on) { ui_->opc_stan->setVisible(on); });
  connect(ui_->Command1, &QPushButton::clicked, this, [this] { print(); });
  connect(ui_->Command3, &QPushButton::clicked, this, [this] { clear_filters(); });
  connect(ui_->Command2, &QPushButton::clicked, this, [this] { reject(); });
  show_filters();
  // ch_bs was checked before its toggled signal was connected, so the rule is applied once by
  // hand.
  bs_changed();
  set_front_control(ui_->Command1);
}

// Defined here, where Ui::StockSheets is complete: the header only declares it, and unique_ptr
// needs the full type to delete it.
StockSheetsForm::~StockSheetsForm() = default;

void StockSheetsForm::show_filters() {
  ui::TextBox* names[] = {ui_->pn1, ui_->pn2, ui_->pn3, ui_->pn4};
  for (int i = 0; i < 4; ++i) names[i]->set_value(model_->pn[i]);
  ui_->po->set_value(model_->po);
  ui_->pl->set_value(model_->pl);
  ui_->pl_r->set_value(model_->pl_r);
}

void StockSheetsForm::clear_filters() {
  // pole_cls acts on the model; the boxes change when show_filters copies its texts back.
  model_->pole_cls();
  show_filters();
}

void StockSheetsForm::choose_jako(int n) {
  const bool sheets = n == 2;
  ui_->ch_bs->setVisible(sheets);
  ui_->ch_bk->setVisible(sheets);
  ui_->ch_poms->setVisible(sheets);
  ui_->ch_bk->setChecked(true);
  const bool was = ui_->ch_bs->isChecked();
  ui_->ch_bs->setChecked(sheets);
  // setChecked sends toggled only on a change. At the first switch to sheets ch_bs is still
  // checked from the constructor, so was and sheets are both true and bs_changed is called here.
  // Going back to 1 unchecks it, and the signal does the work.
  if (was == sheets) bs_changed();  // no toggle came, the rule still applies
}

void StockSheetsForm::bs_changed() {
  const bool bez = ui_->ch_bs->isChecked();
  ui_->opc_stan->setVisible(!bez);
  // choose_jako first shows ch_poms for sheets; this hides it again while ch_bs is checked.
  ui_->ch_poms->setVisible(!bez && ui_->opc_jako->value() == 2);
}

int StockSheetsForm::print() {
  // The stocktaking's kind comes from the opener through typ_rem.
  model_ = std::make_unique<stock::StockPrint>(cx_, 1, ui_->typ_rem->value());
  stock::StockPrint& m = *model_;
  m.opc_zkr = ui_->opc_zkr->value();
  m.opc_hr = ui_->opc_hr->value();
  m.opc_zest = ui_->opc_zest->value();
  m.opc_jako = ui_->opc_jako->value();
  m.opc_stan = ui_->opc_stan->value();
  m.ch_bs = ui_->ch_bs->isChecked();
  m.ch_bk = ui_->ch_bk->isChecked();
  m.ch_poms = ui_->ch_poms->isChecked();
  m.ch_ex = ui_->ch_ex->isChecked();
  m.pole_kom = ui_->pole_kom->value();
  ui::TextBox* names[] = {ui_->pn1, ui_->pn2, ui_->pn3, ui_->pn4};
  for (int i = 0; i < 4; ++i) m.pn[i] = names[i]->value();
  m.po = ui_->po->value();
  m.pl = ui_->pl->value();
  m.pl_r = ui_->pl_r->value();
  m.pdf_file = pdf_file;
  // Set before drukuj runs: true for "wszystkie towary", the second option of opc_zkr.
  cx_.vars->set("alw", Value(m.opc_zkr == 2));
  return m.drukuj();
}

}  // namespace qel::legacy
