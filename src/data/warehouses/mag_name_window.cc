#include "data/warehouses/mag_name_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/console/has_windows.h"
#include "data/files.h"
#include "data/library/text_functions.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/text_box.h"
#include "platform/vars/var_store.h"

namespace qel::data {

std::string warehouse_name_var(int n) {
  return "nmg_" + strzero(n, 2);
}

std::string warehouse_line(int n) {
  return "Magazyn nr: " + text::str(n, 2);
}

std::string proposed_name(Context& cx, int n) {
  const Value* v = cx.vars ? cx.vars->find(warehouse_name_var(n)) : nullptr;
  std::string name = v && v->is_text() ? v->text() : std::string();
  return text::alltrim(name).empty() ? warehouse_line(n) : name;
}

bool save_warehouse_name(Context& cx, int n, const std::string& name) {
  if (!cx.vars) vars::attach_vars(cx);
  vars::VarStore& v = *cx.vars;
  v.set(warehouse_name_var(n), Value(name));
  for (int i = 0; i <= 99; ++i)
    if (!v.find(warehouse_name_var(i))) v.declare(warehouse_name_var(i), Value(""));
  return v.save(data_file(cx, "MAGAZYNY.MEM"), vars::Selection::like("nmg_??"));
}

MagNameWindow::MagNameWindow(Context& cx, int n, QWidget* parent)
    : ui::Window(parent, {.close_box = false, .always_on_top = true}), cx_(cx), n_(n) {
  setObjectName("mag_name");
  setWindowTitle(QString::fromUtf8("Podaj nazwę tego magazynu"));
  auto* line = new QLabel(QString::fromStdString(warehouse_line(n)), this);
  line->setObjectName("lbl_numer");
  name_ = new ui::TextBox(this);
  name_->setObjectName("pole_nazwa");
  name_->set_value(proposed_name(cx, n));
  auto* ok = new QPushButton("Gotowe", this);
  ok->setObjectName("bt_ok");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_end");
  cancel->setFocusPolicy(Qt::ClickFocus);  // Tab skips it
  connect(ok, &QPushButton::clicked, this, [this] { gotowe(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(line);
  layout->addWidget(name_);
  layout->addLayout(buttons);
  set_front_control(name_);
}

void MagNameWindow::gotowe() {
  save_warehouse_name(cx_, n_, name_->value());
  accept();
}

void mag_name(Context& cx, int n) {
  if (!has_windows()) return;
  MagNameWindow w(cx, n);
  w.exec_modal();
}

}  // namespace qel::data
