#include "platform/ui/ok_cancel.h"

#include <QPushButton>

namespace qel::ui {

QDialogButtonBox* ok_cancel_box(QDialog* dialog) {
  auto* ok = new QPushButton(QStringLiteral("OK"), dialog);
  ok->setObjectName(QStringLiteral("bt_ok"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Rezygnacja"), dialog);
  cancel->setObjectName(QStringLiteral("bt_cancel"));
  auto* box = new QDialogButtonBox(dialog);
  box->addButton(ok, QDialogButtonBox::AcceptRole);
  box->addButton(cancel, QDialogButtonBox::RejectRole);
  QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return box;
}

}  // namespace qel::ui
