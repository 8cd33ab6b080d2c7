#include "service/workshop/zlec_opc_window.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/decimal_comma.h"
#include "platform/ui/text_box.h"
#include "platform/ui/window_class.h"
#include "ui_zlec_opc_window.h"

namespace qel::service {

namespace {

QString q(const std::string& s) {
  return QString::fromStdString(s);
}
QString var(const char* column, const char* key) {
  return q(zdrk_var(column, key));
}

}  // namespace

ZlecOpcWindow::ZlecOpcWindow(Context& cx)
    : ui::Window(nullptr, {.title_bar = true, .close_box = false}),
      cx_(cx),
      ui_(std::make_unique<Ui::ZlecOpcWindow>()) {
  ui_->setupUi(this);
  setObjectName("zlec_opc");
  for (const PrintDoc& d : kPrintDocList) {
    ui::number_box(findChild<QLineEdit*>(var("p", d.key)), 1, 0, false);
    auto* f = findChild<ui::TextBox*>(var("f", d.key));
    f->set_width_chars(1);
    f->set_upper(true);
    findChild<ui::TextBox*>(var("n", d.key))->set_width_chars(60);
  }
  ui::number_box(ui_->zdrk_top, 2, 0, false);
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { bt_zapisz(); });
  connect(ui_->bt_end, &QPushButton::clicked, this, [this] { close(); });
  show_options(shown_print_options(cx_));
  set_front_control(ui_->zdrk_czw);
}

ZlecOpcWindow::~ZlecOpcWindow() = default;

void ZlecOpcWindow::show_options(const PrintOptions& o) {
  for (int i = 0; i < kPrintDocs; ++i) {
    const char* k = kPrintDocList[i].key;
    const DocOption& d = o.docs[i];
    findChild<QCheckBox*>(var("c", k))->setChecked(d.tick);
    findChild<QLineEdit*>(var("p", k))->setText(QString::number(d.copies));
    findChild<QLineEdit*>(var("f", k))->setText(q(d.format));
    findChild<QCheckBox*>(var("pr", k))->setChecked(d.default_printer);
    findChild<QLineEdit*>(var("n", k))->setText(q(d.opis));
  }
  ui_->zdrk_pap->setChecked(o.pap);
  ui_->zdrk_top->setText(QString::number(o.top));
  ui_->zdrk_ceng->setChecked(o.ceng);
  ui_->zdrk_sop->setChecked(o.sop);
  ui_->zdrk_info->setPlainText(q(o.info));
  ui_->zdrk_zgoda->setPlainText(q(o.zgoda));
  for (int i = 0; i < 6; ++i)
    findChild<QLineEdit*>(QString("zdrk_ch%1").arg(i + 1))->setText(q(o.ch[i]));
  ui_->zdrk_gw_mail->setText(q(o.gw_mail));
  ui_->zdrk_plk_graf->setText(q(o.plk_graf));
  ui_->zdrk_plk_zal->setText(q(o.plk_zal));
}

PrintOptions ZlecOpcWindow::form() const {
  auto text = [](const QLineEdit* e) { return e->text().toStdString(); };
  PrintOptions o;
  for (int i = 0; i < kPrintDocs; ++i) {
    const char* k = kPrintDocList[i].key;
    DocOption& d = o.docs[i];
    d.tick = findChild<QCheckBox*>(var("c", k))->isChecked();
    d.copies = static_cast<int>(ui::typed_number(findChild<QLineEdit*>(var("p", k))));
    d.format = text(findChild<QLineEdit*>(var("f", k)));
    d.default_printer = findChild<QCheckBox*>(var("pr", k))->isChecked();
    d.opis = text(findChild<QLineEdit*>(var("n", k)));
  }
  o.pap = ui_->zdrk_pap->isChecked();
  o.top = static_cast<int>(ui::typed_number(ui_->zdrk_top));
  o.ceng = ui_->zdrk_ceng->isChecked();
  o.sop = ui_->zdrk_sop->isChecked();
  o.info = ui_->zdrk_info->toPlainText().toStdString();
  o.zgoda = ui_->zdrk_zgoda->toPlainText().toStdString();
  for (int i = 0; i < 6; ++i)
    o.ch[i] = text(findChild<QLineEdit*>(QString("zdrk_ch%1").arg(i + 1)));
  o.gw_mail = text(ui_->zdrk_gw_mail);
  o.plk_graf = text(ui_->zdrk_plk_graf);
  o.plk_zal = text(ui_->zdrk_plk_zal);
  return o;
}

void ZlecOpcWindow::bt_zapisz() {
  save_print_options(cx_, form());
  close();
}

void register_zlec_opc(Registry& r) {
  ui::add_window_class(r, "zlec_opc", [](Context& cx, std::vector<Value>&) -> QWidget* {
    return new ZlecOpcWindow(cx);
  });
  r.add("zlec_opc", [](Context& cx, std::vector<Value>& a) {
    const Procedure* c = cx.registry().find(ui::class_entry("zlec_opc"));
    return c ? (*c)(cx, a) : Value(false);
  });
}

}  // namespace qel::service
