// The window "Wydruk stanów remanentowych" over the model of rem_drk.h,
// opened modally; it stays open after each printout until "Rezygnacja".
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/ui/utf8.h"
#include "platform/ui/window.h"
#include "platform/ui/window_class.h"
#include "stock/stocktaking/rem_drk.h"
#include "trade/trade_env.h"
#include "ui_rem_drk.h"

namespace qel::stock {

namespace {

using ui::q;

// Dialog over a StockPrint model. The filters and options live in the widgets until drukuj()
// copies them across; only opc_jako and ch_bs are followed as they change, because the visible
// fields depend on them.
class RemDrkWindow : public ui::Window {
 public:
  RemDrkWindow(Context& cx, int loc, int typ)
      : ui::Window(nullptr, {}), model_(cx, loc, typ), ui_(std::make_unique<Ui::RemDrk>()) {
    ui_->setupUi(this);
    setObjectName("rem_drk");
    set_escape_closes(true);
    setWindowTitle(q(model_.caption()));
    // Entry 4 would print as opc_hr 5. Removing it leaves entries 0 to 3 at their indexes, so
    // choices 1 to 4 keep their meaning.
    if (!model_.loc_offered()) ui_->opc_hr->removeItem(4);
    ui_->ch_ex->setText(ui_->ch_ex->text() + q(text::alltrim(trade::var_text(cx, "has_folder"))));
    for (QLineEdit* e : {ui_->po, ui_->pl, ui_->pl_r})
      connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        // setText does not emit textEdited, so the handler does not call itself.
        if (t != t.toUpper()) e->setText(t.toUpper());
      });
    connect(ui_->bt_cls, &QPushButton::clicked, this, [this] {
      model_.pole_cls();
      show_filters();
    });
    // The combo counts from 0, the model from 1. setChecked may fire the toggled handler below,
    // which can show ch_poms; the closing visibility() hides it again.
    connect(ui_->opc_jako, &QComboBox::currentIndexChanged, this, [this](int i) {
      model_.set_jako(i + 1);
      ui_->ch_bs->setChecked(model_.ch_bs);
      ui_->ch_poms->setChecked(false);
      visibility();
    });
    connect(ui_->ch_bs, &QCheckBox::toggled, this, [this](bool on) {
      model_.ch_bs = on;
      visibility();
      // Must follow visibility(), which hides ch_poms each time.
      ui_->ch_poms->setVisible(on || model_.opc_jako == 2);
    });
    connect(ui_->bt_drk, &QPushButton::clicked, this, [this] { drukuj(); });
    connect(ui_->bt_end, &QPushButton::clicked, this, [this] { close(); });
    add_method("pole_cls", [this](std::vector<Value>&) {
      model_.pole_cls();
      show_filters();
      return Value(true);
    });
    show_filters();
    visibility();
  }

  // Values set through here on fields that drukuj() copies are overwritten at printing; pdf_file
  // is not among them and stays as set.
  StockPrint& model() { return model_; }

 private:
  // opc_stan gives way only when ch_bs is ticked in a choice other than 1; ch_bs itself is not
  // shown for choice 1.
  void visibility() {
    const bool list = model_.opc_jako == 1;
    ui_->ch_bs->setVisible(!list);
    ui_->opc_stan->setVisible(list || !model_.ch_bs);
    ui_->ch_poms->setVisible(false);
  }

  void show_filters() {
    QLineEdit* names[] = {ui_->pn1, ui_->pn2, ui_->pn3, ui_->pn4};
    for (int i = 0; i < 4; ++i) names[i]->setText(q(model_.pn[i]));
    ui_->po->setText(q(model_.po));
    ui_->pl->setText(q(model_.pl));
    ui_->pl_r->setText(q(model_.pl_r));
  }

  // Copies the widgets into the model and then prints. A combo index of 0 becomes 1, the model's
  // first choice.
  void drukuj() {
    model_.opc_zkr = ui_->opc_zkr->currentIndex() + 1;
    model_.opc_hr = ui_->opc_hr->currentIndex() + 1;
    model_.opc_zest = ui_->opc_zest->currentIndex() + 1;
    model_.opc_jako = ui_->opc_jako->currentIndex() + 1;
    model_.opc_stan = ui_->opc_stan->currentIndex() + 1;
    model_.ch_bs = ui_->ch_bs->isChecked();
    model_.ch_poms = ui_->ch_poms->isChecked();
    model_.ch_ex = ui_->ch_ex->isChecked();
    model_.pole_kom = ui_->pole_kom->text().toStdString();
    QLineEdit* names[] = {ui_->pn1, ui_->pn2, ui_->pn3, ui_->pn4};
    for (int i = 0; i < 4; ++i) model_.pn[i] = names[i]->text().toStdString();
    model_.po = ui_->po->text().toStdString();
    model_.pl = ui_->pl->text().toStdString();
    model_.pl_r = ui_->pl_r->text().toStdString();
    model_.drukuj();
  }

  StockPrint model_;
  std::unique_ptr<Ui::RemDrk> ui_;
};

}  // namespace

void register_rem_drk(Registry& r) {
  ui::add_window_class(r, "rem_drk", [](Context& cx, std::vector<Value>& a) -> QWidget* {
    // Without arguments the location order is not offered and typ is 1.
    const int loc = a.size() > 0 ? static_cast<int>(a[0].number()) : 0;
    const int typ = a.size() > 1 ? static_cast<int>(a[1].number()) : 1;
    return new RemDrkWindow(cx, loc, typ);
  });
  r.add("rem_drk", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("rem_drk"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::stock
