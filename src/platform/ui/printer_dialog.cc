#include "platform/ui/printer_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/ok_cancel.h"
#include "platform/ui/print_destination.h"

namespace qel::ui {

QString no_printer_note() {
  return QString::fromUtf8(
      "Nie ma zainstalowanej drukarki: wydruk można obejrzeć na ekranie albo zapisać w pliku "
      "PDF.");
}

QString cancelled_note() {
  return QString::fromUtf8(
      "Nie wybrano drukarki: nic nie zostało wydrukowane. Wydruk można obejrzeć na ekranie albo "
      "zapisać w pliku PDF.");
}

PrinterDialog::PrinterDialog(const PrinterRequest& r, AskFile ask_pdf, QString note,
                             QWidget* parent)
    : Window(
          parent,
          WindowStyle{
              .title_bar = true, .close_box = false, .always_on_top = true, .fixed_size = false}),
      list_(new QListWidget(this)),
      note_(new QLabel(this)),
      ask_pdf_(std::move(ask_pdf)) {
  setObjectName(QStringLiteral("qel_printers"));
  setWindowTitle(QString::fromStdString(r.title));
  list_->setObjectName(QStringLiteral("lista_drukarek"));
  for (const auto& n : r.names) {
    list_->addItem(QString::fromStdString(n));
    if (n == r.current) list_->setCurrentRow(list_->count() - 1);
  }
  if (!list_->currentItem() && list_->count() > 0) list_->setCurrentRow(0);
  if (note.isEmpty() && r.names.empty())
    note = r.offer_file ? no_printer_note() : QString::fromUtf8("Nie ma zainstalowanej drukarki.");
  note_->setObjectName(QStringLiteral("lab_uwaga"));
  note_->setWordWrap(true);
  note_->setText(note);
  note_->setVisible(!note.isEmpty());
  auto* box = ok_cancel_box(this);
  QPushButton* ok = findChild<QPushButton*>(QStringLiteral("bt_ok"));
  if (r.offer_file) {
    preview_ = new QPushButton(QString::fromUtf8("Podgląd"), this);
    preview_->setObjectName(QStringLiteral("bt_podglad"));
    pdf_ = new QPushButton(QString::fromUtf8("Plik PDF..."), this);
    pdf_->setObjectName(QStringLiteral("bt_pdf"));
    box->addButton(preview_, QDialogButtonBox::ActionRole);
    box->addButton(pdf_, QDialogButtonBox::ActionRole);
    connect(preview_, &QPushButton::clicked, this, &PrinterDialog::choose_preview);
    connect(pdf_, &QPushButton::clicked, this, &PrinterDialog::choose_pdf);
  }
  // Without a printer the list is no choice: the preview leads, Enter takes it.
  if (list_->count() == 0) {
    list_->hide();
    ok->hide();
    ok->setDefault(false);
    if (preview_) preview_->setDefault(true);
  }
  connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
  set_escape_closes(true);
  QWidget* front = list_->count() > 0 ? static_cast<QWidget*>(list_) : preview_;
  set_front_control(front ? front : box);
  auto* l = new QVBoxLayout(this);
  l->addWidget(note_);
  l->addWidget(list_);
  l->addWidget(box);
}

void PrinterDialog::choose_preview() {
  destination_ = std::string(kPreviewDestination);
  accept();
}

void PrinterDialog::choose_pdf() {
  const auto file = ask_pdf_ ? ask_pdf_() : std::nullopt;
  if (!file) return;  // no file given: the choice stays open
  destination_ = pdf_destination(*file);
  accept();
}

std::optional<std::string> PrinterDialog::answer() const {
  if (result() != QDialog::Accepted) return std::nullopt;
  if (destination_) return destination_;
  if (!list_->currentItem()) return std::nullopt;
  return list_->currentItem()->text().toStdString();
}

}  // namespace qel::ui
