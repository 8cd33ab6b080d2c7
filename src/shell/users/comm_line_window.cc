#include "shell/users/comm_line_window.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/console/confirm_code.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/interp/interpreter.h"
#include "shell/users/tak_nie_window.h"

namespace qel::shell::users {

CommLineForm::CommLineForm(Context& cx, QWidget* parent) : MalyForm(parent), cx_(cx) {
  setObjectName("comm_line");
  data::close_all(cx_);
  confirmed_ =
      data::ask_code(cx_, "Obsługa wiersza polecenia", confirmation_code(cx_, Guard::Console));
  history_ = new QPlainTextEdit(this);
  history_->setObjectName("pole_historia");
  history_->setReadOnly(true);
  command_ = new QLineEdit(this);
  command_->setObjectName("pole_komenda");
  auto* run = new QPushButton("Wykonaj", this);
  run->setObjectName("bt_wykonaj");
  auto* end = new QPushButton("Koniec", this);
  end->setObjectName("bt_end");
  connect(run, &QPushButton::clicked, this, [this] { wykonaj(); });
  connect(command_, &QLineEdit::returnPressed, this, [this] { wykonaj(); });
  connect(end, &QPushButton::clicked, this, [this] { reject(); });
  auto* row = new QHBoxLayout;
  row->addWidget(command_, 1);
  row->addWidget(run);
  row->addWidget(end);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(history_, 1);
  layout->addLayout(row);
  resize(640, 360);
  set_front_control(command_);
  if (confirmed_)
    interp_ = std::make_unique<interp::Interpreter>(cx_, [this](std::string_view out) {
      history_->moveCursor(QTextCursor::End);
      history_->insertPlainText(QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size())));
    });
}

CommLineForm::~CommLineForm() {
  data::close_all(cx_);
}

void CommLineForm::activated() {
  if (!confirmed_)
    QMetaObject::invokeMethod(
        this, [this] { reject(); }, Qt::QueuedConnection);
}

void CommLineForm::wykonaj() {
  if (!interp_) return;
  const QString line = command_->text();
  history_->appendPlainText(line);
  interp_->run(line.toStdString());
  interp_->end_line();
  command_->setFocus(Qt::OtherFocusReason);
}

}  // namespace qel::shell::users
