/*
 * Lets an administrator edit the co-operation settings, with read_coop_settings and
 * save_coop_settings doing the storage. The constructor creates the controls under fixed object
 * names, and form() finds them again by those names, so few of them need a member or a variable.
 * "Zapisz" stores the form and closes the window, while "Rezygnacja" just closes it. The right is
 * checked in the registered class entry, before a window is built.
 */
#include "service/options/ser_opc_window.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/decimal_comma.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"

namespace qel::service {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}
QString u(const char* s) {
  return QString::fromUtf8(s);
}
// The value is formatted to a width of eight and trimmed: 12.5 with one decimal shows as "12.5",
// and 3 with none as "3".
QString number(double v, int dec) {
  return q(text::alltrim(text::str(v, 8, dec)));
}

}  // namespace

SerOpcWindow::SerOpcWindow(Context& cx)
    : ui::Window(nullptr, {.title_bar = true, .close_box = false}), cx_(cx) {
  setObjectName("ser_opc");
  setWindowTitle(u("Parametry współpracy z modułem WIN_VUD"));
  set_escape_closes(true);
  // The settings are read once, before the controls exist; later edits stay in the controls until
  // "Zapisz".
  const CoopForm f = read_coop_settings(cx_);
  auto* lay = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  auto row = [&](int r, const char* caption, QWidget* w) {
    top->addWidget(new QLabel(u(caption), this), r, 0);
    top->addWidget(w, r, 1);
  };
  // The name given here is the key that form() searches for. If the two differ, findChild returns
  // null and form() dereferences it, so both have to be changed together.
  QLineEdit* pth = line("pole_pth", 200);
  pth->setText(q(f.pole_pth));
  row(0, "Położenie systemu WIN_VUD", pth);
  QLineEdit* sys = line("pole_sys", 1);
  // One character without decimals, so the system code is a single digit; the firm code below
  // follows the same rule.
  ui::number_box(sys, 1, 0, false);
  sys->setText(number(f.pole_sys, 0));
  row(1, "Kod systemu", sys);
  QLineEdit* firm = line("pole_firm", 1);
  ui::number_box(firm, 1, 0, false);
  firm->setText(number(f.pole_firm, 0));
  row(2, "Kod firmy", firm);
  QLineEdit* yop = line("pole_yop", 200);
  yop->setText(q(f.pole_yop));
  row(3, "Położenie systemu WIN_YOP", yop);
  lay->addLayout(top);

  lay->addWidget(new QLabel(u("Minimalny narzut na cenę zakupu przy sprzedaży"), this));
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("VUD", this), 0, 1);
  grid->addWidget(new QLabel("QEL", this), 0, 2);
  // Adds one row of the margin table, the VUD box in column 1 and the QEL box in column 2. A null
  // `qel` ends the row after the first box, and `qv` is then unused.
  auto margins = [&](int r, const char* caption, const char* vud, double v, const char* qel,
                     double qv) {
    grid->addWidget(new QLabel(u(caption), this), r, 0);
    QLineEdit* a = margin(vud);
    a->setText(number(v, 1));
    grid->addWidget(a, r, 1);
    if (!qel) return;
    QLineEdit* b = margin(qel);
    b->setText(number(qv, 1));
    grid->addWidget(b, r, 2);
  };
  margins(1, "% - sprzedawca", "prcS_VUD", f.prcS_VUD, "prcS_QEL", f.prcS_QEL);
  margins(2, "% - dyspozytor", "prcD_VUD", f.prcD_VUD, "prcD_QEL", f.prcD_QEL);
  // CoopForm has no QEL margin for this row, so the second box is left out and the 0 is just a
  // filler.
  margins(3, "% - obsługa gwarancji", "prcG_VUD", f.prcG_VUD, nullptr, 0);
  lay->addLayout(grid);
  lay->addWidget(box("ch_RW", "zgoda na wystawianie dokumentów RW przez moduł VUD", f.ch_RW));
  lay->addWidget(box("ch_del", "zgoda na usuwanie części bez RW ze zleceń przez VUD ", f.ch_del));
  lay->addWidget(
      box("ch_dod", "zgoda na dopisywanie przez VUD części do zleceń i ew.poprawki", f.ch_dod));
  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton("Zapisz", this);
  save->setObjectName("bt_zapisz");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_end");
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  lay->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, [this] { bt_zapisz(); });
  connect(cancel, &QPushButton::clicked, this, [this] { close(); });
  set_front_control(pth);
  pth->setFocus();
}

// Gives each text control its object name and its width in characters; the caller adds the numeric
// limits where they are needed.
QLineEdit* SerOpcWindow::line(const char* name, int width) {
  auto* e = new ui::TextBox(this);
  e->setObjectName(name);
  e->set_width_chars(width);
  return e;
}

// Margins share one format, six characters with one decimal, which agrees with the single decimal
// they are filled with.
QLineEdit* SerOpcWindow::margin(const char* name) {
  QLineEdit* e = line(name, 6);
  ui::number_box(e, 6, 1, false);
  return e;
}

// The caption is converted from UTF-8, while the name stays a plain key for form().
QCheckBox* SerOpcWindow::box(const char* name, const char* caption, bool on) {
  auto* b = new QCheckBox(u(caption), this);
  b->setObjectName(name);
  b->setChecked(on);
  return b;
}

// Builds a fresh CoopForm from the controls on each call. All its fields are set here, so none of
// the struct's defaults reaches the save.
CoopForm SerOpcWindow::form() const {
  auto text = [this](const char* n) {
    // Blanks around a typed path are cut off here, so they do not get into the stored setting.
    return findChild<QLineEdit*>(n)->text().trimmed().toStdString();
  };
  auto num = [this](const char* n) { return ui::typed_number(findChild<QLineEdit*>(n)); };
  auto on = [this](const char* n) { return findChild<QCheckBox*>(n)->isChecked(); };
  CoopForm f;
  f.pole_pth = text("pole_pth");
  f.pole_yop = text("pole_yop");
  f.pole_sys = num("pole_sys");
  f.pole_firm = num("pole_firm");
  f.prcS_VUD = num("prcS_VUD");
  f.prcS_QEL = num("prcS_QEL");
  f.prcD_VUD = num("prcD_VUD");
  f.prcD_QEL = num("prcD_QEL");
  f.prcG_VUD = num("prcG_VUD");
  f.ch_RW = on("ch_RW");
  f.ch_del = on("ch_del");
  f.ch_dod = on("ch_dod");
  return f;
}

// save_coop_settings returns no result, so the window closes after every save.
void SerOpcWindow::bt_zapisz() {
  save_coop_settings(cx_, form());
  close();
}

void register_ser_opc(Registry& r) {
  ui::add_window_class(r, "ser_opc", [](Context& cx, std::vector<Value>&) -> QWidget* {
    // A null pointer means that no window is opened; may_set_coop has already told the user why.
    // Testing first also keeps the constructor from reading the settings for a user without the
    // right.
    if (!may_set_coop(cx)) return nullptr;
    return new SerOpcWindow(cx);
  });
  // The plain name forwards to the class entry, so a call by procedure passes the same
  // administrator check. If the entry is not registered, the result is false.
  r.add("ser_opc", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("ser_opc"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
