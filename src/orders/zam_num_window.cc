/*
 * Edits a copy of a NumberingForm: the last number, the standing remarks and two print switches.
 * open is the guarded way in: it checks the kind and the user's right before it loads the form and
 * creates the window. zapisz builds a new form from the widgets and closes only if save_numbering
 * accepts it.
 */
#include "orders/zam_num_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "shell/lib/not_built.h"
#include "trade/trade_env.h"

namespace qel::orders {

using ui::q;

namespace {

// autoDefault is off so that Enter pressed in a field does not trigger one of the buttons.
QPushButton* add_button(QWidget* parent, const char* name, const char* text) {
  auto* b = new QPushButton(q(text), parent);
  b->setObjectName(name);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// Makes no checks of its own on kind or rights; those are in open. The form is copied, so the
// caller's may go away.
ZamNumWindow::ZamNumWindow(Context& cx, const NumberingForm& form, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx), form_(form) {
  setObjectName("zam_num");
  setWindowTitle(q("Numeracja zamówień"));
  set_escape_closes(true);
  auto* lay = new QGridLayout(this);

  auto* mag = new ui::TextBox(this);  // the warehouse the counter is of, kept out of sight
  mag->setObjectName("pole_mag");
  mag->set_value(std::to_string(form_.mag));
  mag->setVisible(false);
  auto* lb_mag = new QLabel(q(numbering_warehouse_caption(form_.mag)), this);
  lb_mag->setObjectName("lb_mag");
  auto* lb_typ = new QLabel(q(numbering_caption(form_.kind)), this);
  lb_typ->setObjectName("lb_typ");
  auto* num = new ui::TextBox(this);
  num->setObjectName("pole_num");
  ui::number_box(num, 6, 0, false);
  num->set_value(trade::int_text(form_.number));
  lay->addWidget(lb_mag, 0, 0, 1, 2);
  lay->addWidget(lb_typ, 1, 0);
  lay->addWidget(num, 1, 1);

  auto* lb_uw = new QLabel(q("Uwagi stałe:"), this);
  auto* uwagi = new QPlainTextEdit(this);
  uwagi->setObjectName("pole_uwagi");
  uwagi->setTabChangesFocus(true);
  uwagi->setPlainText(q(form_.uwagi));
  auto* ceny = new QCheckBox(q("pomiń ceny na wydruku zamówienia"), this);
  ceny->setObjectName("ch_ceny");
  ceny->setChecked(form_.skip_prices);
  auto* ozn = new QCheckBox(q("pomiń oznaczenia katalogowe na wydruku "), this);
  ozn->setObjectName("ch_ozn");
  ozn->setChecked(form_.skip_codes);
  lay->addWidget(lb_uw, 2, 0, 1, 2);
  lay->addWidget(uwagi, 3, 0, 1, 2);
  lay->addWidget(ceny, 4, 0, 1, 2);
  lay->addWidget(ozn, 5, 0, 1, 2);

  auto* save = add_button(this, "bt_zapisz", "Zapisz");
  auto* cancel = add_button(this, "bt_rezygnacja", "Rezygnacja");
  auto* lang = add_button(this, "bt_jezyk", "Język obcy");
  // The foreign-language captions belong to the supplier order's printout, so the other kinds do
  // not get the button.
  lang->setVisible(form_.kind == "ZD");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  buttons->addWidget(lang);
  lay->addLayout(buttons, 6, 0, 1, 2);
  connect(save, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(lang, &QPushButton::clicked, this, [this] { shell::lib::run_or_tell(cx_, "zam_lang"); });
  set_front_control(num);
}

// Works on a copy, so after a failed save form_ still holds what was loaded and the window stays
// open with the typed values. An empty or unreadable number box gives 0.
void ZamNumWindow::zapisz() {
  NumberingForm f = form_;
  f.number = box("pole_num")->text().toDouble();
  // WZ keeps no settings: whatever the boxes hold is left out.
  if (f.kind != "WZ") {
    f.uwagi = child<QPlainTextEdit>("pole_uwagi")->toPlainText().toStdString();
    f.skip_prices = check("ch_ceny")->isChecked();
    f.skip_codes = check("ch_ozn")->isChecked();
  }
  if (save_numbering(cx_, f)) accept();
}

// The kind is checked first, then the right, and open_numbering is reached only when both pass.
// The window is created without a parent, so the caller has to show it and take care of its
// lifetime; nullptr means the user has already been told why.
ZamNumWindow* ZamNumWindow::open(Context& cx, int mag, const std::string& kind) {
  if (!is_numbering_kind(kind)) {
    cx.dialogs->tell("Błędny typ dokumentu...", "Nic z tego...", 4);
    return nullptr;
  }
  // The right is a letter anywhere in the status text: "AD" passes, "A" does not.
  if (trade::var_text(cx, "has_status").find('D') == std::string::npos) {
    cx.dialogs->tell("Wymagane uprawnienia 'D'-dyspozytor...", "Nic z tego...", 4);
    return nullptr;
  }
  return new ZamNumWindow(cx, open_numbering(cx, mag, kind));
}

}  // namespace qel::orders
