/*
 * Builds the form that collects the stock printout's filters and hands them to print_stock_text.
 * The constructor creates the boxes and option groups, connects the two buttons and registers
 * reset() to run on activation. start() turns the current values into a StockTextFilter, asks for
 * confirmation and prints. The widgets themselves hold the choices, so nothing is stored between
 * runs apart from what they show.
 */
#include "legacy/stock_text_window.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "legacy/stock_text_print.h"
#include "platform/core/context.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"

namespace qel::legacy {

StockTextForm::StockTextForm(Context& cx, QWidget* parent)
    : shell::users::MalyForm(parent), cx_(cx) {
  setObjectName("rem_rob");
  setWindowTitle("...");
  set_escape_closes(true);
  auto* outer = new QVBoxLayout(this);
  auto* title = new QLabel(QString::fromUtf8("Wydruk stanów"), this);
  title->setObjectName("Label1");
  outer->addWidget(title);
  auto* form = new QFormLayout;
  // Makes one labelled text box whose validator limits both the characters and the length, for
  // example up to two digits for the department. The box is the validator's parent and so owns it.
  auto box = [&](const char* name, const char* label, int width, const char* allowed) {
    auto* b = new ui::TextBox(this);
    b->setObjectName(name);
    b->set_width_chars(width);
    b->setValidator(new QRegularExpressionValidator(QRegularExpression(allowed), b));
    form->addRow(QString::fromUtf8(label), b);
    return b;
  };
  dzial_ = box("pole_r_dzial", "wybrany dział (0 - wszystkie)", 2, "[0-9]{0,2}");
  grupa_ = box("pole_r_grupa", "wybrana grupa (\"??\" - wszystkie)", 2, ".{0,2}");
  grupa_->set_upper(true);
  dostawca_ = box("pole_r_dostawca", "wybrany dostawca (0 - wszyscy)", 4, "[0-9]{0,4}");
  outer->addLayout(form);
  // Makes a two-way choice that starts on its first option. Values count from 1, which is why
  // start() compares with 2 to detect the second option.
  auto group = [&](const char* name, const char* a, const char* b) {
    auto* g = new ui::OptionGroup(this);
    g->setObjectName(name);
    g->add_option("Option1", a);
    g->add_option("Option2", b);
    g->set_value(1);
    outer->addWidget(g);
    return g;
  };
  st_ = group("opc_r_st", "stany księgowe", "stany dyspozycyjne");
  cen_ = group("opc_r_cen", "ceny zakupu", "ceny sprzedaży");
  vat_ = group("opc_r_vat", "netto", "z VAT-em");
  auto* buttons = new QHBoxLayout;
  start_ = new QPushButton("Start wydruku", this);
  start_->setObjectName("Command21");
  // Without a focus policy the button takes no keyboard focus, so a click leaves the focus in the
  // field being edited.
  start_->setFocusPolicy(Qt::NoFocus);
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("Command3");
  buttons->addWidget(start_);
  buttons->addWidget(cancel);
  outer->addLayout(buttons);
  connect(start_, &QPushButton::clicked, this, [this] { start(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  set_on_activate([this] { reset(); });
  // Called once directly as well, so the boxes hold valid starting values even before the first
  // activation.
  reset();
  set_front_control(dzial_);
}

// The price and VAT groups are not touched here, so those two choices survive a new activation
// while the filters and the stock choice do not.
void StockTextForm::reset() {
  dzial_->set_value("0");
  grupa_->set_value("??");
  dostawca_->set_value("0");
  st_->set_value(1);
}

int StockTextForm::start() {
  // The filter is filled before the question is asked, so the printout uses the values that stood
  // in the form at the click.
  StockTextFilter f;
  f.dzial = static_cast<int>(text::val(dzial_->value()));
  f.grupa = grupa_->value();
  f.dostawca = static_cast<int>(text::val(dostawca_->value()));
  f.available = st_->value() == 2;
  f.sale_prices = cen_->value() == 2;
  f.with_vat = vat_->value() == 2;
  // Hidden during the question and the printing, so a second click cannot start another printout;
  // it is shown again whatever the outcome.
  start_->hide();
  int items = -1;
  if (cx_.dialogs->ask_yes_no("Chcesz wydrukować aktualne stany magazynowe?", "WYDRUK"))
    items = print_stock_text(cx_, f);
  start_->show();
  return items;
}

}  // namespace qel::legacy
