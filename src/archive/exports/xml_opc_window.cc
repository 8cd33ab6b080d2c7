/*
 * Lays out a label and a text box for each electronic-invoice setting, filled from the form loaded
 * on opening. The save button gathers the boxes into a new form, passes it to save_xml_form() and
 * accepts the window; the other button rejects it without writing.
 */
#include "archive/exports/xml_opc_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "archive/exports/xml_opc.h"
#include "platform/ui/text_box.h"
#include "platform/ui/utf8.h"

namespace qel::archive::exports {

XmlOpcWindow::XmlOpcWindow(Context& cx, QWidget* parent)
    : ui::Window(parent, {.title_bar = true, .close_box = false}), cx_(cx) {
  setObjectName("xml_opc");
  setWindowTitle(ui::q("Parametry faktury elektronicznej"));
  set_escape_closes(true);
  const XmlForm form = load_xml_form(cx_);
  // Layout, labels, boxes and buttons get this window as parent, which deletes them; boxes_ only
  // points to them.
  auto* g = new QGridLayout(this);
  for (size_t i = 0; i < kXmlFields.size(); ++i) {
    const int row = static_cast<int>(i);
    auto* l = new QLabel(ui::q(kXmlFields[i].label), this);
    l->setObjectName(ui::q(std::string("lbl_") + kXmlFields[i].name));
    g->addWidget(l, row, 0);
    auto* b = new ui::TextBox(this);
    b->setObjectName(ui::q(kXmlFields[i].name));
    if (kXmlFields[i].width > 0) b->set_width_chars(kXmlFields[i].width);
    b->set_value(form[i]);
    // The box spans two columns so that the two buttons fit side by side beneath it.
    g->addWidget(b, row, 1, 1, 2);
    boxes_[i] = b;
  }
  // Index 8 is xml_wydzial in kXmlFields; save_xml_form() finds the same field by name, so a
  // reordering there must change this index.
  boxes_[8]->set_upper(true);
  const int last = static_cast<int>(kXmlFields.size());
  auto* ok = new QPushButton(ui::q("Zapisz"), this);
  ok->setObjectName("bt_zapisz");
  auto* no = new QPushButton(ui::q("Rezygnacja"), this);
  no->setObjectName("bt_rezygnacja");
  g->addWidget(ok, last, 1);
  g->addWidget(no, last, 2);
  connect(ok, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(no, &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(boxes_[0]);
}

void XmlOpcWindow::zapisz() {
  XmlForm f;
  for (size_t i = 0; i < boxes_.size(); ++i) f[i] = boxes_[i]->value();
  save_xml_form(cx_, f);
  accept();
}

}  // namespace qel::archive::exports
