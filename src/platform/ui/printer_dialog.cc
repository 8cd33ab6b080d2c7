#include "platform/ui/printer_dialog.h"

#include "platform/ui/ok_cancel.h"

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
  auto* box = ok_cancel_box(this);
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
