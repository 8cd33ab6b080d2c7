#include "shell/users/short_info_window.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "platform/core/context.h"

namespace qel::shell::users {

ShortInfo::ShortInfo(Context& cx, QWidget* parent) : MalyForm(parent), cx_(cx) {
  setObjectName("short_info");
  text_ = new QPlainTextEdit(this);
  text_->setObjectName("pole_info");
  text_->setReadOnly(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text_);
  // Enter and Esc close it wherever they are pressed.
  set_key_preview([this](QKeyEvent& k) {
    const int key = k.key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
    accept();
    return true;
  });
  resize(420, 160);
}

ShortInfo::~ShortInfo() {
  if (timer_) cx_.clock().stop_timer(timer_);
}

void ShortInfo::showEvent(QShowEvent* e) {
  MalyForm::showEvent(e);
  if (timer_) return;
  timer_ = cx_.clock().start_timer(kCloseAfterMs, false, [this] {
    timer_ = 0;
    accept();
  });
}

}  // namespace qel::shell::users
