/*
 * Builds the payment form and keeps it in step with a PaymentSplit, which does the arithmetic.
 * Typed amounts and the keys K and G change split_, after which show_split writes the parts back
 * and sets the button from split_.enabled. rejestruj hands the card part to record_receipt and
 * releases the window whatever the answer, so the caller learns the outcome from recorded().
 */
#include "pos/counter/lada_rej_window.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"

namespace qel::pos {
namespace {

std::string money(double v) {
  return text::transform(Value(v), "999,999,999.99");
}

// Takes a pasted decimal comma as well: "7,5" is read as 7.5.
double typed(const ui::TextBox* b) {
  std::string t = b->value();
  for (char& c : t)
    if (c == ',') c = '.';
  return text::val(t);
}

}  // namespace

LadaRej::LadaRej(Context& cx, double amount, QWidget* parent)
    : MalyForm(parent), cx_(cx), split_(amount) {
  setObjectName("lada_rej");
  setWindowTitle(QString::fromUtf8("Rejestracja paragonu"));
  auto* top = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  // The object name set here is the one box() is asked for afterwards, so a box must be added
  // before it is used by name.
  auto add_box = [&](const char* name, const char* label, bool editable) {
    auto* b = new ui::TextBox(this);
    b->setObjectName(name);
    b->setReadOnly(!editable);
    // Enter goes from the card part straight to the cash paid in and on to the button.
    if (!editable) b->setFocusPolicy(Qt::NoFocus);
    form->addRow(QString::fromUtf8(label), b);
    return b;
  };
  add_box("pole_kwota", "DO ZAPŁATY", false);
  add_box("pole_karta", "Karta płatn.", true)->installEventFilter(this);
  ui::number_box(box("pole_karta"), 0, 2, false);
  add_box("pole_gotowka", "Gotówka", false);
  add_box("pole_wplata", "Wpłacono", true)->installEventFilter(this);
  ui::number_box(box("pole_wplata"), 0, 2, false);
  add_box("pole_reszta", "Reszta", false);
  top->addLayout(form);
  bt_rej_ = new QPushButton(QString::fromUtf8("Rejestruj paragon"), this);
  bt_rej_->setObjectName("bt_rej");
  top->addWidget(bt_rej_);
  // textEdited is not emitted for text set by the program, so the amounts show_split writes do not
  // come back as typing.
  connect(box("pole_karta"), &QLineEdit::textEdited, this, [this] { card_typed(); });
  connect(box("pole_wplata"), &QLineEdit::textEdited, this, [this] { paid_typed(); });
  connect(bt_rej_, &QPushButton::clicked, this, [this] { rejestruj(); });
  box("pole_kwota")->set_value(money(amount));
  show_split(false, false);
  set_front_control(box("pole_karta"));
  set_escape_closes(true);  // nothing recorded, as the close box
}

// The flags spare the box being typed in: rewriting it at each key would turn a first "5" into
// "5.00" under the clerk's cursor.
void LadaRej::show_split(bool keep_card, bool keep_paid) {
  if (!keep_card) box("pole_karta")->set_value(money(split_.card));
  if (!keep_paid) box("pole_wplata")->set_value(money(split_.paid));
  box("pole_gotowka")->set_value(money(split_.cash));
  ui::TextBox* r = box("pole_reszta");
  r->set_value(money(split_.change));
  r->setStyleSheet(split_.change < 0 ? "color: red;" : "color: grey;");
  bt_rej_->setEnabled(split_.enabled);
}

void LadaRej::card_typed() {
  split_.set_card(typed(box("pole_karta")));
  // The paid box is rewritten, as a new card part may change what is to be paid in cash.
  show_split(true, false);
}

void LadaRej::paid_typed() {
  split_.set_paid(typed(box("pole_wplata")));
  show_split(false, true);
}

bool LadaRej::rejestruj() {
  // recorded_ keeps a second click from recording the same receipt twice.
  if (!split_.enabled || recorded_) return false;
  recorded_ = record_receipt(cx_, split_.card);
  // Runs after a failed recording too; recorded_ is then still false.
  release();
  return recorded_;
}

bool LadaRej::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    // Upper-cased, so that k and K act alike in both editable boxes.
    const QString t = static_cast<QKeyEvent*>(e)->text().toUpper();
    if (t == "K" || t == "G") {
      split_.key(t == "K" ? 'K' : 'G');
      // The key changed the split and not a text, so both boxes are rewritten; returning true
      // keeps the letter out of the box.
      show_split(false, false);
      return true;
    }
    if (t == ",") {
      if (auto* b = qobject_cast<ui::TextBox*>(watched)) b->insert(".");
      return true;
    }
  }
  return MalyForm::eventFilter(watched, e);
}

void register_lada_rej(Registry& r) {
  ui::add_window_class(r, "lada_rej", [](Context& cx, std::vector<Value>& args) -> QWidget* {
    // Opened by name without an argument, the dialog starts with an amount of 0.
    return new LadaRej(cx, args.empty() ? 0.0 : args[0].number());
  });
}

}  // namespace qel::pos
