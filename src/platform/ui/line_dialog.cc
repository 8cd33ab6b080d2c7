#include "platform/ui/line_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/ok_cancel.h"
#include "platform/ui/text_box.h"

namespace qel::ui {

LineDialog::LineDialog(const InputRequest& r, QWidget* parent)
    : Window(parent,
             WindowStyle{
                 .title_bar = true, .close_box = false, .always_on_top = true, .fixed_size = true}),
      field_(new TextBox(this)) {
  setObjectName(QStringLiteral("qel_input"));
  setWindowTitle(QString::fromStdString(r.title));
  auto* prompt = new QLabel(QString::fromStdString(r.prompt), this);
  prompt->setObjectName(QStringLiteral("lab_prompt"));
  field_->setObjectName(QStringLiteral("pole_tekst"));
  field_->set_upper(r.upper);
  field_->set_masked(r.masked);
  field_->set_width_chars(r.max_length);
  field_->set_value(r.initial);
  field_->set_enter_moves_on(false);
  auto* box = ok_cancel_box(this);
  connect(field_, &QLineEdit::returnPressed, this, &QDialog::accept);
  set_escape_closes(true);
  set_front_control(field_);
  auto* l = new QVBoxLayout(this);
  l->addWidget(prompt);
  l->addWidget(field_);
  l->addWidget(box);
}

std::optional<std::string> LineDialog::answer() const {
  if (result() != QDialog::Accepted) return std::nullopt;
  return field_->value();
}

}  // namespace qel::ui
