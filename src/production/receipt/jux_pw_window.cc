/*
 * Fills the receipt window once from load_receipt and hands what the user leaves in it to
 * register_receipt. Edits of the quantity run test_akt, which opens or closes the serial box and
 * the register button, while the two pickers exchange their choice through shared variables. The
 * window accepts and closes when the result is Registered; other results leave it open with its
 * entries.
 */
#include "production/receipt/jux_pw_window.h"

#include <QLabel>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "platform/vars/var_store.h"
#include "shell/lib/not_built.h"
#include "trade/documents/lookup_pickers.h"
#include "trade/trade_env.h"
#include "ui_jux_pw_window.h"

namespace qel::production {
namespace {

using ui::q;

QString n2(double v) {
  return q(text::alltrim(text::str(v, 16, 2)));
}

}  // namespace

JuxPwWindow::JuxPwWindow(Context& cx, double zl, double op)
    : ui::Window(nullptr, {}), cx_(cx), ui_(std::make_unique<Ui::JuxPwWindow>()) {
  ui_->setupUi(this);
  setObjectName("jux_pw");
  set_escape_closes(true);
  view_ = load_receipt(cx_, zl, op);
  setWindowTitle(q(view_.title));
  ui_->lab_zl->setText(q(trade::int_text(zl)));
  ui_->lab_op->setText(q(trade::int_text(op)));
  ui_->lab_mag->setText(q(trade::int_text(view_.magazyn)));
  ui_->pole_info->setText(q(view_.info));
  ui_->pole_odb1->setText(q(view_.odb1));
  ui_->pole_odb2->setText(q(view_.odb2));
  ui_->p_ilosc->setText(n2(view_.planned));
  ui_->p_real->setText(n2(view_.received));
  ui_->p_gotowe->setText(n2(view_.ready));
  ui::number_box(ui_->p_akt, 10, 2, false);
  ui_->p_akt->setText(n2(view_.akt));
  ui_->p_cenaz->setText(n2(view_.cena));
  ui_->p_PW->setText(q(view_.basis));
  ui_->pole_kat->setText("0");
  connect(ui_->p_akt, &QLineEdit::textChanged, this, [this] { test_akt(); });
  connect(ui_->bt_kat, &QPushButton::clicked, this, [this] { kategoria(); });
  connect(ui_->bt_kn, &QPushButton::clicked, this, [this] { kontrakt(); });
  connect(ui_->bt_rej, &QPushButton::clicked, this, [this] { rejestruj(); });
  connect(ui_->Command2, &QPushButton::clicked, this, [this] { reject(); });
  // The quantity was set before its signal was connected, so the serial box and the button get
  // their first state from this direct call.
  test_akt();
  set_front_control(ui_->p_akt);
}

JuxPwWindow::~JuxPwWindow() = default;

// A decimal comma becomes a point before the conversion, so "2,50" reads as 2.5. The replacement
// works on the returned copy, and the box keeps what was typed.
double JuxPwWindow::quantity() const {
  return text::val(ui_->p_akt->text().replace(',', '.').toStdString());
}

// The limit is the ready quantity read at opening and is itself allowed: with 5 ready, 5 keeps the
// button on, while 5.01 turns the text red and disables it. A quantity other than 1 also wipes a
// serial already typed.
void JuxPwWindow::test_akt() {
  const double akt = quantity();
  const bool one = akt == 1;
  ui_->p_num->setReadOnly(!one);
  if (!one) ui_->p_num->clear();
  const bool over = akt > view_.ready;
  ui_->p_akt->setStyleSheet(over ? "color: #ff0000" : "color: #000000");
  ui_->bt_rej->setEnabled(!over);
}

// glob_odb carries the category both ways: the present one goes in before the picker runs, and
// whatever the variable holds afterwards is shown.
void JuxPwWindow::kategoria() {
  trade::set_var(cx_, "glob_odb", Value(text::val(ui_->pole_kat->text().toStdString()), 0));
  trade::znajdz_kat(cx_, "PW", "");
  ui_->pole_kat->setText(q(trade::int_text(trade::var_num(cx_, "glob_odb"))));
}

void JuxPwWindow::kontrakt() {
  trade::set_var(cx_, "glob_knot", Value(ui_->pole_kontr->text().toStdString()));
  trade::set_var(cx_, "glob_knot_nr", Value(knot_nr_, 0));
  trade::set_var(cx_, "glob_knot_dt", Value(knot_dt_));
  shell::lib::run_or_tell(cx_, "get_knot",
                          {Value("O"), Value(view_.kontrahent, 0),
                           Value(text::alltrim(view_.odb1) + "  " + text::alltrim(view_.odb2)),
                           Value(view_.indeks, 0)});
  ui_->pole_kontr->setText(q(text::alltrim(trade::var_text(cx_, "glob_knot"))));
  // The contract's number and date are kept in members for the form and for the next run of the
  // picker; a value that is not a date becomes an empty one.
  knot_nr_ = trade::var_num(cx_, "glob_knot_nr");
  const Value dt = cx_.vars->get("glob_knot_dt");
  knot_dt_ = dt.is_date() ? dt.date() : Date();
}

void JuxPwWindow::rejestruj() {
  // The method can be invoked without the button, so the button's state is checked here to keep
  // test_akt's limit in force.
  if (!ui_->bt_rej->isEnabled()) return;
  ReceiptForm f;
  f.zlecenie = view_.zlecenie;
  f.pozycja = view_.pozycja;
  f.ilosc = quantity();
  f.cena = text::val(ui_->p_cenaz->text().toStdString());
  f.kategoria = text::val(ui_->pole_kat->text().toStdString());
  f.serial = ui_->p_num->text().toStdString();
  f.kontr = ui_->pole_kontr->text().toStdString();
  f.knot_nr = knot_nr_;
  f.knot_dt = knot_dt_;
  f.product_text = view_.info;
  const ReceiptResult r = register_receipt(cx_, f);
  if (r == ReceiptResult::Registered) {
    accept();
    return;
  }
  if (r == ReceiptResult::BadQuantity) ui_->p_akt->setFocus();
}

void register_jux_pw(Registry& r) {
  // Modal: order and operation.
  auto make = [](Context& cx, std::vector<Value>& a) -> QWidget* {
    if (!cx.session) return nullptr;
    return new JuxPwWindow(cx, a.size() > 0 ? a[0].number() : 0, a.size() > 1 ? a[1].number() : 0);
  };
  ui::add_window_class(r, "jux_pw", make);
  // The result tells whether the window was shown, not whether a receipt was registered: leaving
  // through Command2 also gives true. Without a session make returns null and the answer is false.
  r.add("jux_pw", [make](Context& cx, std::vector<Value>& a) {
    QWidget* w = make(cx, a);
    if (!w) return Value(false);
    auto* win = static_cast<JuxPwWindow*>(w);
    win->exec_modal();
    delete win;
    return Value(true);
  });
}

}  // namespace qel::production
