#include "platform/ui/printer_dialog.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace qel::ui {

PrinterDialog::PrinterDialog(const PrinterRequest& r, QWidget* parent)
    : Window(
          parent,
          WindowStyle{
              .title_bar = true, .close_box = false, .always_on_top = true, .fixed_size = false}),
      list_(new QListWidget(this)) {
  setObjectName(QStringLiteral("qel_printers"));
  setWindowTitle(QString::fromStdString(r.title));
  list_->setObjectName(QStringLiteral("lista_drukarek"));
  for (const auto& n : r.names) {
    list_->addItem(QString::fromStdString(n));
    if (n == r.current) list_->setCurrentRow(list_->count() - 1);
  }
  if (!list_->currentItem() && list_->count() > 0) list_->setCurrentRow(0);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setObjectName(QStringLiteral("bt_ok"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("Rezygnacja"), this);
  cancel->setObjectName(QStringLiteral("bt_cancel"));
  auto* box = new QDialogButtonBox(this);
  box->addButton(ok, QDialogButtonBox::AcceptRole);
  box->addButton(cancel, QDialogButtonBox::RejectRole);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
  set_escape_closes(true);
  set_front_control(list_);
  auto* l = new QVBoxLayout(this);
  l->addWidget(list_);
  l->addWidget(box);
}

std::optional<std::string> PrinterDialog::answer() const {
  if (result() != QDialog::Accepted || !list_->currentItem()) return std::nullopt;
  return list_->currentItem()->text().toStdString();
}

}  // namespace qel::ui
