#include "legacy/about_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/core/context.h"
#include "platform/ui/utf8.h"
#include "platform/vars/context_vars.h"

namespace qel::legacy {

AboutForm::AboutForm(Context& cx, QWidget* parent) : ui::Window(parent, {}) {
  setObjectName("info");
  setWindowTitle("Form2");
  auto* grid = new QGridLayout(this);
  auto label = [&](const char* name, const std::string& text, int row, int col) {
    auto* l = new QLabel(ui::q(text), this);
    l->setObjectName(name);
    grid->addWidget(l, row, col);
  };
  auto var = [&](const char* n) { return vars::var_trimmed(cx, n); };
  label("Label4", "AUTOR", 0, 0);
  label("Label1", var("aut1"), 1, 0);
  label("Label2", var("aut2"), 2, 0);
  label("Label3", var("aut3"), 3, 0);
  label("Label5", "PROGRAM", 0, 1);
  label("Label6", var("ap_name"), 1, 1);
  label("Label7", var("ap_ver"), 2, 1);
  label("Label8", var("ap_ver_data"), 3, 1);
  label("Label9", "SYSTEM EWIDENCJI OBROTU TOWAROWEGO", 4, 0);
  auto* ok = new QPushButton(QString::fromUtf8("Wciśnij mnie..."), this);
  ok->setObjectName("Command1");
  grid->addWidget(ok, 5, 0, 1, 2);
  connect(ok, &QPushButton::clicked, this, [this] { accept(); });
  set_front_control(ok);
}

}  // namespace qel::legacy
