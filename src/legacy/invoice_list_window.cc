/*
 * Asks for a period and prints the invoices of one customer or the cost documents of one supplier.
 * print() turns the boxes into three variables, runs the layout with a condition that names them,
 * then releases them and closes the form. The label's first letter chooses table, layout and
 * condition together, so an opener has to set the label and the code before printing.
 */
#include "legacy/invoice_list_window.h"

#include <QGridLayout>
#include <QPushButton>

#include "legacy/report_run.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"

namespace qel::legacy {

InvoiceListForm::InvoiceListForm(Context& cx, QWidget* parent)
    : shell::users::MalyForm(parent), cx_(cx) {
  setObjectName("druk_lfak");
  setWindowTitle("...");
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel("Faktury w okresie:", this), 0, 0);
  od_ = new ui::TextBox(this);
  od_->setObjectName("pole_od");
  ui::date_box(od_);
  do_ = new ui::TextBox(this);
  do_->setObjectName("pole_do");
  ui::date_box(do_);
  grid->addWidget(od_, 0, 1);
  grid->addWidget(do_, 0, 2);
  auto* zakr = new ui::OptionGroup(this);
  zakr->setObjectName("opc_zakr");
  zakr->add_option("Option1", "wszystkie");
  zakr->add_option("Option2", "tylko nierozliczone");
  zakr->set_value(1);
  zakr->setEnabled(false);
  grid->addWidget(zakr, 1, 0, 1, 3);
  // The starting "X" is not an "O", so an unchanged label leads to the cost documents.
  kto_label_ = new QLabel("X", this);
  kto_label_->setObjectName("lab_kto");
  grid->addWidget(kto_label_, 2, 0);
  kto_ = new ui::TextBox(this);
  kto_->setObjectName("pole_kto");
  kto_->setReadOnly(true);
  grid->addWidget(kto_, 2, 1);
  auto* ops = new ui::TextBox(this);
  ops->setObjectName("pole_ops");
  ops->setReadOnly(true);
  grid->addWidget(ops, 2, 2);
  auto* drukuj = new QPushButton("Drukuj", this);
  drukuj->setObjectName("Command1");
  grid->addWidget(drukuj, 3, 2);
  connect(drukuj, &QPushButton::clicked, this, [this] { print(); });
  set_front_control(od_);
}

bool InvoiceListForm::print() {
  // Only the first letter counts; whatever doesn't begin with a capital "O" is taken as a
  // supplier.
  const bool customer = text::left(kto_label_->text().toStdString(), 1) == "O";
  // The period and the code go to the condition as values, never as its text.
  const auto od = text::ctod(od_->value()), dd = text::ctod(do_->value());
  cx_.vars->set("lfak_kto", Value(text::val(kto_->value()), 0));
  // Text that can't be read as a date becomes an empty Date, so the variable named in the
  // condition exists in any case.
  cx_.vars->set("lfak_od", Value(od ? *od : Date()));
  cx_.vars->set("lfak_do", Value(dd ? *dd : Date()));
  const std::string period = " AND BETWEEN(data, lfak_od, lfak_do)";
  store::Session& s = *cx_.session;
  const char* alias = customer ? "FAKT" : "KST";
  if (store::WorkArea* wa = s.area(alias)) s.set_order(*wa, 2);
  const bool ok =
      customer
          ? run_legacy_layout(cx_, "dr_lfak_o", "FAKT", "odbiorca = lfak_kto" + period, pdf_file)
          : run_legacy_layout(cx_, "dr_lfak_d", "KST",
                              "kontrahent = lfak_kto AND typ_zak <> 5" + period, pdf_file);
  // The condition looks these names up while the layout runs, so they may go only after it has
  // returned.
  for (const char* n : {"lfak_kto", "lfak_od", "lfak_do"}) cx_.vars->release(n);
  // The form closes whether or not the run succeeded; the caller learns the outcome from the
  // return value.
  accept();
  return ok;
}

}  // namespace qel::legacy
