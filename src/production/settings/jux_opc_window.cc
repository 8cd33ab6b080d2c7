/*
 * Builds the settings dialog in code, fills it from read_jux_settings and writes it back through
 * save_jux_settings. The controls hold the unsaved state: form() collects it, zapisz() checks the
 * user's rights before saving, and cancelling just drops it. The registration at the end offers
 * the window both as a class and as a modal procedure.
 */
#include "production/settings/jux_opc_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/option_group.h"
#include "platform/ui/window_class.h"

namespace qel::production {

using ui::q;

JuxOpcWindow::JuxOpcWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.close_box = false}), cx_(cx) {
  setObjectName("jux_opc");
  setWindowTitle(q("Parametry współpracy z modułem WIN_JUX"));
  set_escape_closes(true);
  const JuxForm f = read_jux_settings(cx_);
  auto* lay = new QGridLayout(this);
  lay->addWidget(new QLabel(q("Położenie systemu WIN_JUX"), this), 0, 0);
  pth_ = new QLineEdit(q(f.pole_pth), this);
  pth_->setObjectName("pole_pth");
  lay->addWidget(pth_, 0, 1, 1, 2);
  s_ = new QCheckBox(q("Typ \"S\" - standard - powiązanie z systemem WIN_JUX"), this);
  s_->setObjectName("ch_s");
  w_ = new QCheckBox(q("Typ \"W\" "), this);
  w_->setObjectName("ch_w");
  i_ = new QCheckBox(q("Typ \"I\" "), this);
  i_->setObjectName("ch_i");
  // The boxes are set before their toggled signals are connected, so filling the form does not set
  // off the mutual clearing.
  s_->setChecked(f.ch_s);
  w_->setChecked(f.ch_w);
  i_->setChecked(f.ch_i);
  lay->addWidget(s_, 1, 0, 1, 3);
  lay->addWidget(w_, 2, 0, 1, 3);
  lay->addWidget(i_, 3, 0);
  lay->addWidget(new QLabel(q("Położenie plików źródłowych (ścieżka jak wyżej)"), this), 3, 1);
  wer_ = new ui::OptionGroup(this, Qt::Horizontal);
  wer_->setObjectName("opc_wer");
  wer_->add_option("Option1", "wersja \"IAP\"");
  wer_->add_option("Option2", "wersja \"SMP\"");
  wer_->set_value(f.opc_wer);
  lay->addWidget(wer_, 4, 1, 1, 2);
  // Ticking one mode clears the other two; clearing by hand leaves none.
  for (QCheckBox* b : {s_, w_, i_})
    connect(b, &QCheckBox::toggled, this, [this, b](bool on) {
      // Clearing another box raises its own toggled signal with false, and this return ends the
      // chain there. Ticking W while S is on clears S, and that second call does nothing.
      if (!on) return;
      for (QCheckBox* o : {s_, w_, i_})
        if (o != b) o->setChecked(false);
    });
  auto* save = new QPushButton("Zapisz", this);
  save->setObjectName("bt_zapisz");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_rez");
  lay->addWidget(save, 5, 1);
  lay->addWidget(cancel, 5, 2);
  connect(save, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(pth_);
}

// All three modes may be false here, since the user can untick the last one; save_jux_settings
// then stores "S".
JuxForm JuxOpcWindow::form() const {
  JuxForm f;
  f.pole_pth = pth_->text().toStdString();
  f.ch_s = s_->isChecked();
  f.ch_w = w_->isChecked();
  f.ch_i = i_->isChecked();
  f.opc_wer = wer_->value();
  return f;
}

void JuxOpcWindow::zapisz() {
  // A refused user stays in the open window with the entries intact; accept() runs only after a
  // save.
  if (!may_set_jux(cx_)) return;
  save_jux_settings(cx_, form());
  accept();
}

void register_jux_opc(Registry& r) {
  // Modal: DO jux_opc; CREATEOBJECT("jux_opc") to drive it.
  ui::add_window_class(r, "jux_opc", [](Context& cx, std::vector<Value>&) -> QWidget* {
    // The class entry hands out a heap window without showing it, while the procedure below keeps
    // its window on the stack for one modal run.
    return new JuxOpcWindow(cx);
  });
  r.add("jux_opc", [](Context& cx, std::vector<Value>&) {
    JuxOpcWindow w(cx);
    w.exec_modal();
    // The result is true after a cancel as well, so a caller cannot tell from it whether anything
    // was saved.
    return Value(true);
  });
}

}  // namespace qel::production
