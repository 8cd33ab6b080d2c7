/*
 * Carries the parts-release record between its controls and the functions read_dtr, save_dtr and
 * print_dtr. The constructor reads the record into read_ and fills the controls from it. form()
 * goes the other way, laying the controls' contents over a copy of read_, so that values without
 * an input of their own survive. Printing is enabled only by a successful save, which also makes
 * the saved form the new base.
 */
#include "service/workshop/dtr_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/decimal_comma.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"
#include "ui_dtr_window.h"

namespace qel::service {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}
std::string text_of(const QLineEdit* e) {
  return e->text().toStdString();
}
// Zero stands for "none" and is shown as an empty box, not as "0".
QString whole(double v) {
  return v == 0 ? QString() : q(trade::int_text(v));
}

}  // namespace

DtrWindow::DtrWindow(Context& cx)
    : ui::Window(nullptr, {.title_bar = true, .close_box = false}),
      cx_(cx),
      ui_(std::make_unique<Ui::DtrWindow>()) {
  ui_->setupUi(this);
  setObjectName("dtr");
  read_ = read_dtr(cx_);
  const DtrForm& f = read_;
  // Box holds a reference to the text and not a copy; this works because the texts belong to
  // read_, which outlives the loop.
  struct Box {
    ui::TextBox* box;
    int width;
    const std::string& value;
  };
  for (const Box& b : {Box{ui_->zdrk_dtr, 0, f.formularz}, Box{ui_->zdrk_dealer, 7, f.dealer},
                       Box{ui_->zdrk_dtr_typ, 7, f.dtr_typ}, Box{ui_->dtr_nr, 10, f.dtr_nr},
                       Box{ui_->dtr_dow, 12, f.dtr_dow}, Box{ui_->dtr_dok, 12, f.dtr_dok},
                       Box{ui_->dtr_cel, 80, f.dtr_cel}, Box{ui_->dtr_opis, 80, f.dtr_opis},
                       Box{ui_->nr_nadwoz, 20, f.vin}, Box{ui_->nr_rej_pl, 0, f.nr_rej}}) {
    b.box->set_width_chars(b.width);
    b.box->setText(q(b.value));
  }
  ui_->zdrk_dealer->set_upper(true);
  ui_->zdrk_dtr_typ->set_upper(true);
  for (QWidget* w : {static_cast<QWidget*>(ui_->zdrk_dtr), static_cast<QWidget*>(ui_->zdrk_dealer),
                     static_cast<QWidget*>(ui_->zdrk_dtr_typ)})
    w->setFocusPolicy(Qt::ClickFocus);  // Tab passes the print settings by
  // The four part lines are reached by object name, "dtr_n1" to "dtr_n4" and likewise for dtr_k
  // and dtr_i. The names must match the form's design, as the results of findChild are used
  // unchecked.
  for (int i = 0; i < 4; ++i) {
    auto* n = findChild<ui::TextBox*>(QString("dtr_n%1").arg(i + 1));
    auto* k = findChild<ui::TextBox*>(QString("dtr_k%1").arg(i + 1));
    auto* il = findChild<QLineEdit*>(QString("dtr_i%1").arg(i + 1));
    n->set_width_chars(20);
    k->set_width_chars(20);
    ui::number_box(il, 4, 0, false);
    n->setText(q(f.dtr_n[i]));
    k->setText(q(f.dtr_k[i]));
    il->setText(whole(f.dtr_i[i]));
  }
  ui_->pole_zlec->setText(q(trade::int_text(f.zlecenie)));
  ui_->pole_data->setText(q(text::dtoc(cx_.clock().today())));
  ui_->pole_prac->setText(q(text::alltrim(trade::var_text(cx_, "has_imie")) + " " +
                            text::alltrim(trade::var_text(cx_, "has_nazwisko"))));
  // The same three-part display serves the order's owner and the customer in dtr_kto; only the
  // names of the widgets differ.
  show_customer(f.owner, "pole_ktr", "lbl_ktr_opis", "lbl_ktr_mark");
  show_customer(f.dtr_kto, "dtr_kto", "lbl_kto_opis", "lbl_kto_mark");
  // Stays disabled until bt_zapisz() succeeds, so a record that was never saved cannot be printed
  // from here.
  ui_->bt_drukuj->setEnabled(false);
  connect(ui_->bt_kto, &QPushButton::clicked, this, [this] { bt_kto(); });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { bt_zapisz(); });
  connect(ui_->bt_drukuj, &QPushButton::clicked, this, [this] { bt_drukuj(); });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { close(); });
  set_front_control(ui_->dtr_nr);
}

// Defined here, where Ui::DtrWindow is a complete type; the header only declares it, which is not
// enough for unique_ptr to delete it.
DtrWindow::~DtrWindow() = default;

// The three names must belong to existing widgets of the form, since each is used without a check.
// A code of 0 empties the number box.
void DtrWindow::show_customer(double kod, const char* box, const char* opis, const char* mark) {
  findChild<QLineEdit*>(box)->setText(whole(kod));
  findChild<QLabel*>(opis)->setText(q(customer_description(cx_, kod)));
  findChild<QLabel*>(mark)->setText(q(customer_mark(cx_, kod)));
}

DtrForm DtrWindow::form() const {
  // Starting from read_ keeps what is not read back below, such as the order number and the owner.
  DtrForm f = read_;
  f.formularz = text_of(ui_->zdrk_dtr);
  f.dealer = text_of(ui_->zdrk_dealer);
  f.dtr_typ = text_of(ui_->zdrk_dtr_typ);
  f.vin = text_of(ui_->nr_nadwoz);
  // Tells save_dtr whether the user could type the vehicle number; it turns true once bt_zapisz()
  // has unlocked the box.
  f.vin_editable = !ui_->nr_nadwoz->isReadOnly();
  f.dtr_kto = ui::typed_number(ui_->dtr_kto);
  f.dtr_nr = text_of(ui_->dtr_nr);
  f.dtr_dow = text_of(ui_->dtr_dow);
  f.dtr_dok = text_of(ui_->dtr_dok);
  f.dtr_cel = text_of(ui_->dtr_cel);
  f.dtr_opis = text_of(ui_->dtr_opis);
  for (int i = 0; i < 4; ++i) {
    f.dtr_n[i] = text_of(findChild<QLineEdit*>(QString("dtr_n%1").arg(i + 1)));
    f.dtr_k[i] = text_of(findChild<QLineEdit*>(QString("dtr_k%1").arg(i + 1)));
    f.dtr_i[i] = ui::typed_number(findChild<QLineEdit*>(QString("dtr_i%1").arg(i + 1)));
  }
  return f;
}

void DtrWindow::bt_kto() {
  // The choice comes back in glob_odb. Clearing it first keeps a customer left there by an earlier
  // choice from being taken for a new one; if it stays 0, the box is emptied.
  trade::set_var(cx_, "glob_odb", Value(0));
  shell::lib::run_or_tell(cx_, "get_kli", {Value(1), Value("O")});
  show_customer(trade::var_num(cx_, "glob_odb"), "dtr_kto", "lbl_kto_opis", "lbl_kto_mark");
}

void DtrWindow::bt_zapisz() {
  DtrForm f = form();
  const DtrSave r = save_dtr(cx_, f);
  // An incomplete vehicle number unlocks its box and puts the cursor there. The user completes it
  // and saves again, and form() then reports the number as editable.
  if (r == DtrSave::VinIncomplete) {
    ui_->nr_nadwoz->setReadOnly(false);
    ui_->nr_nadwoz->setFocus();
    return;
  }
  // Any other failure leaves read_, the print button and the save button's colour as they were.
  if (r != DtrSave::Saved) return;
  // Later calls of form() build on the saved record and no longer on the one read at opening.
  read_ = f;
  ui_->bt_drukuj->setEnabled(true);
  // Light grey tells the clerk the record is on the order.
  ui_->bt_zapisz->setStyleSheet("background-color: rgb(224, 223, 227);");
}

void DtrWindow::bt_drukuj() {
  // The method is public and can be called without the button, so the enabled state is checked
  // here too. It prints what the controls hold now, including edits made since the save.
  if (ui_->bt_drukuj->isEnabled()) print_dtr(cx_, form());
}

void register_dtr(Registry& r) {
  ui::add_window_class(
      r, "dtr", [](Context& cx, std::vector<Value>&) -> QWidget* { return new DtrWindow(cx); });
  // Lets callers open the window by its plain name: the call goes on to the class entry, and false
  // comes back if that is not registered.
  r.add("dtr", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("dtr"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
