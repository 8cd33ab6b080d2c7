// The window "Szybki remanent" over the model of rem_fast.h, opened modally
// with the index of the item shown in the product-stock view.
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/format.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "stock/stocktaking/rem_fast.h"
#include "trade/trade_env.h"
#include "ui_rem_fast.h"

namespace qel::stock {

namespace {

using ui::q;

// The number is formatted to a fixed width and the padding trimmed: 2.5 with three decimals shows
// as "2.500".
QString amount(double v, int dec) {
  return q(text::str(v, dec == 3 ? 11 : 10, dec)).trimmed();
}

// Dialog over a QuickCount model: the typed target goes into the model at each edit, and the
// document fields are redrawn from it.
class RemFastWindow : public ui::Window {
 public:
  RemFastWindow(Context& cx, double ind)
      : ui::Window(nullptr, {}), model_(cx), ui_(std::make_unique<Ui::RemFast>()) {
    ui_->setupUi(this);
    setObjectName("rem_fast");
    set_escape_closes(true);
    if (trade::var_text(cx, "glob_lang") == "DE") {
      ui_->lab_nazwa->setText("Name");
      ui_->lab_kod_prod->setText("Bezeichnung");
    }
    // textEdited fires for the user's typing only, so the setText calls here and in pole_ref() do
    // not come back as a new target.
    connect(ui_->pole_stan_new, &QLineEdit::textEdited, this, [this](QString t) {
      // A typed comma is the decimal point.
      if (t.contains(',')) {
        // setText moves the cursor to the end; the saved position still fits, as one character
        // replaces one.
        const int at = ui_->pole_stan_new->cursorPosition();
        t.replace(',', '.');
        ui_->pole_stan_new->setText(t);
        ui_->pole_stan_new->setCursorPosition(at);
      }
      // "12,5" arrives here as 12.5. Text that is not a number, an empty field included, reads as
      // 0.
      model_.set_target(t.trimmed().toDouble());
      show_document();
    });
    connect(ui_->bt_save, &QPushButton::clicked, this, [this] {
      // A refused or failed save keeps the window and the typed figure.
      if (model_.bt_save()) close();
    });
    connect(ui_->bt_end, &QPushButton::clicked, this, [this] { close(); });
    add_method("pole_ref", [this](std::vector<Value>& a) {
      // Called without an argument it reloads the item already shown, with the target back at its
      // book stock.
      pole_ref(a.empty() ? model_.indeks : a[0].number());
      return Value(true);
    });
    pole_ref(ind);
  }

  QuickCount& model() { return model_; }

 private:
  // Loads the item into the model first, then fills the widgets from it. An item that is not
  // counted gets a read-only target field and empty figures.
  void pole_ref(double ind) {
    model_.pole_ref(ind);
    ui_->pole_indeks->setText(q(text::str(model_.indeks, 8, 0)).trimmed());
    ui_->pole_nazwa->setText(q(model_.nazwa).trimmed());
    ui_->pole_kod_prod->setText(q(model_.kod_prod).trimmed());
    const bool on = model_.counted;
    ui_->pole_stan_new->setReadOnly(!on);
    ui_->pole_stan->setText(on ? amount(model_.stan, 3) : QString());
    ui_->pole_stan_new->setText(on ? amount(model_.stan, 3) : QString::fromUtf8("nie występuje"));
    ui_->pole_cz->setText(on ? amount(model_.cena_zak, 2) : QString());
    ui_->pole_cs->setText(on ? amount(model_.cena_det, 2) : QString());
    show_document();
    if (on) ui_->pole_stan_new->setFocus();
  }

  // Run after each change of the model, so the button's caption and state match the document
  // bt_save() would write.
  void show_document() {
    ui_->lab_rw->setText(q(model_.kind));
    ui_->pole_rw->setText(model_.counted ? amount(model_.quantity, 3) : QString());
    ui_->bt_save->setText(q(model_.button_caption()));
    ui_->bt_save->setEnabled(model_.can_issue());
  }

  // Its destructor closes the DOK cursor if the model made one.
  QuickCount model_;
  std::unique_ptr<Ui::RemFast> ui_;
};

}  // namespace

void register_rem_fast(Registry& r) {
  ui::add_window_class(r, "rem_fast", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // The right is checked before the window is built, so a refused user gets only the message.
    if (!may_quick_count(cx)) return nullptr;
    return new RemFastWindow(cx, a.empty() ? 0 : a[0].number());
  });
  // The plain name passes its arguments on to the window class entry and returns false when that
  // entry is not registered.
  r.add("rem_fast", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("rem_fast"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::stock
