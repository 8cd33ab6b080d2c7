#include "platform/ui/countdown_line.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

namespace qel::ui {

// A tooltip-kind window: on top of all, never activated, on every platform.
CountdownLine::CountdownLine(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput),
      label_(new QLabel(this)) {
  setObjectName(QStringLiteral("countdown_line"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  label_->setObjectName(QStringLiteral("countdown_text"));
  label_->setAlignment(Qt::AlignCenter);
  QFont f = label_->font();
  f.setBold(true);
  label_->setFont(f);
  setStyleSheet(QStringLiteral("background: #ffff80; color: #c00000;"));
  auto* l = new QHBoxLayout(this);
  l->setContentsMargins(4, 2, 4, 2);
  l->addWidget(label_);
}

QString CountdownLine::text() const {
  return label_->text();
}

void CountdownLine::show_text(const std::string& text) {
  label_->setText(QString::fromStdString(text));
  if (text.empty()) {
    hide();
    return;
  }
  place();
  show();
  raise();
}

void CountdownLine::place() {
  QScreen* s = QGuiApplication::primaryScreen();
  if (!s) return;
  QRect area = s->availableGeometry();
  int h = label_->sizeHint().height() + 4;
  setGeometry(area.left(), area.top(), area.width(), h);
}

}  // namespace qel::ui
