/*
 * Builds the payment entry form and passes its choices and field texts to the functions of
 * payment_entry. Option changes run choose_kind and choose_form, which rewrite captions, date,
 * basis and enabled states. The save buttons run save, which checks the fields and, on a refusal,
 * shows the message and moves the focus to the box concerned. The kind is read back from its
 * option group when needed, so there is no copy to keep in step.
 */
#include "legacy/payment_entry_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "data/errors/messages.h"
#include "platform/core/context.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/utf8.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"

namespace qel::legacy {

PaymentEntryForm::PaymentEntryForm(Context& cx, QWidget* parent)
    : shell::users::MalyForm(parent), cx_(cx) {
  setObjectName("rej_zapl");
  setWindowTitle("...");
  set_escape_closes(true);
  auto* outer = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  auto* kind_box = new QGroupBox("Rodzaj operacji", this);
  auto* kind_lay = new QVBoxLayout(kind_box);
  rodzaj_ = new ui::OptionGroup(kind_box);
  rodzaj_->setObjectName("opc_rodzaj");
  rodzaj_->add_option("Option1", "KP wpłata");
  rodzaj_->add_option("Option2", "KW wypłata");
  rodzaj_->set_value(1);
  kind_lay->addWidget(rodzaj_);
  lab_kpw_ = new QLabel(".", this);
  lab_kpw_->setObjectName("lab_kpw");
  kind_lay->addWidget(lab_kpw_);
  top->addWidget(kind_box);
  auto* form_box = new QGroupBox(QString::fromUtf8("Rodz.płatności"), this);
  auto* form_lay = new QVBoxLayout(form_box);
  forma_ = new ui::OptionGroup(form_box);
  forma_->setObjectName("opc_forma");
  // The order fixes the form numbers that payment_form switches on: "Przelew" has to stay second
  // and "Kompensata" fourth.
  const char* forms[] = {"Gotówka", "Przelew", "Karta płatnicza", "Kompensata",
                         "inne formy (np.barter)"};
  for (int i = 0; i < 5; ++i) forma_->add_option("Option" + std::to_string(i + 1), forms[i]);
  forma_->set_value(1);
  form_lay->addWidget(forma_);
  lab_forma_ = new QLabel(".", this);
  lab_forma_->setObjectName("lab_forma");
  form_lay->addWidget(lab_forma_);
  top->addWidget(form_box);
  outer->addLayout(top);
  auto* fields = new QFormLayout;
  // Adds a labelled text box as the next row. Its object name is more than a label: save finds the
  // box to focus by it.
  auto box = [&](const char* name, const char* label, int width) {
    auto* b = new ui::TextBox(this);
    b->setObjectName(name);
    b->set_width_chars(width);
    // The minimum is capped at 50 average characters so that long boxes do not force the window
    // wide: a width of 100 asks for 50, a width of 12 for 12.
    b->setMinimumWidth(b->fontMetrics().averageCharWidth() * std::min(width, 50));
    fields->addRow(QString::fromUtf8(label), b);
    return b;
  };
  kwota_ = box("pole_kwota", "Kwota:", 12);
  ui::number_box(kwota_, 12, 2, false);
  kontrahent_ = box("pole_kontrahent", "Kontrahent", 100);
  opis_ = box("pole_opis", "Opis zdarzenia:", 100);
  data_ = box("pole_data", "Data operacji:", 10);
  ui::date_box(data_);
  numer_ = box("pole_numer", "Podstawa:", 40);
  auto* dok_k = box("pole_dok_k", "Kod transakcji:", 20);
  dok_k->setReadOnly(true);
  nr_kasy_ = new QSpinBox(this);
  nr_kasy_->setObjectName("nr_kasy");
  nr_kasy_->setRange(1, 9);
  nr_kasy_->setReadOnly(true);
  fields->addRow("Numer kasy", nr_kasy_);
  auto* tp_ktr = new ui::TextBox(this);
  tp_ktr->setObjectName("pole_tp_ktr");
  tp_ktr->hide();
  outer->addLayout(fields);
  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(name);
    buttons->addWidget(b);
    return b;
  };
  zap2_ = button("comm_zap2", "Zapisz i wydrukuj");
  auto* zap1 = button("comm_zap1", "Zapisz bez wydruku");
  auto* esc = button("comm_esc", "Rezygnacja");
  outer->addLayout(buttons);
  // Connected after both groups were set to 1, so those starting values do not run the handlers.
  // The two labels keep "." and the print button its caption without KP or KW until a choice is
  // made.
  connect(rodzaj_, &ui::OptionGroup::changed, this, [this](int n) { choose_kind(n); });
  connect(forma_, &ui::OptionGroup::changed, this, [this](int n) { choose_form(n); });
  connect(zap2_, &QPushButton::clicked, this, [this] { save(true); });
  connect(zap1, &QPushButton::clicked, this, [this] { save(false); });
  connect(esc, &QPushButton::clicked, this, [this] { reject(); });
  // As at the start: cash, today, read-only date and basis.
  const FormState st = payment_form(1, kind(), cx_.clock().today(), Date(), "");
  data_->set_value(text::dtoc(st.date));
  numer_->set_value(st.basis);
  data_->setReadOnly(true);
  numer_->setReadOnly(true);
  set_front_control(kwota_);
}

// A value other than 2 counts as KP, the same rule choose_kind applies to its argument.
CashKind PaymentEntryForm::kind() const {
  return rodzaj_->value() == 2 ? CashKind::Kw : CashKind::Kp;
}

void PaymentEntryForm::choose_kind(int n) {
  const CashKind k = n == 2 ? CashKind::Kw : CashKind::Kp;
  lab_kpw_->setText(k == CashKind::Kp ? "KP" : "KW");
  zap2_->setText(ui::q(print_caption(k) + " "));
}

// Choosing a form overwrites the date and basis boxes, including what the user typed there.
void PaymentEntryForm::choose_form(int n) {
  // The variable may hold something other than a date. An empty Date is then passed on, and it
  // reaches the box only for the transfer form, since the other forms take today.
  const Value wb = cx_.vars->get("glob_wb_data");
  const FormState st =
      payment_form(n, kind(), cx_.clock().today(), wb.is_date() ? wb.date() : Date(),
                   vars::var_text(cx_, "glob_wb_numer"));
  nr_kasy_->setEnabled(st.till);
  data_->set_value(text::dtoc(st.date));
  // FormState says what is editable while the box asks what is read-only, hence the negation here
  // and for the basis.
  data_->setReadOnly(!st.date_editable);
  numer_->set_value(st.basis);
  numer_->setReadOnly(!st.basis_editable);
  lab_forma_->setText(ui::q(st.label));
  zap2_->setEnabled(st.print_button);
}

void PaymentEntryForm::save(bool print) {
  // A disabled button sends no click, but save is public and can be called directly. After a
  // transfer, a compensation or another form the button is off, and such a call ends here without
  // a message.
  if (print && !zap2_->isEnabled()) return;
  const auto refusal =
      check_payment(kind(), text::val(kwota_->value()), kontrahent_->value(), opis_->value());
  if (refusal) {
    cx_.dialogs->tell(refusal->text, "Żartowniś...");
    // The focus text is an object name from the constructor. If no child has that name, the
    // message is still shown and the focus is not moved.
    if (auto* w = findChild<QWidget*>(refusal->focus)) w->setFocus();
    return;
  }
  // The older invoicing stored nothing here: say so rather than close as if stored.
  data::blokada(cx_);
}

}  // namespace qel::legacy
