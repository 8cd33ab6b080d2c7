#include "platform/ui/notice_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace qel::ui {

// A tooltip-kind window: on top of all and never activated, so the window
// that was working keeps the keyboard.
NoticeWindow::NoticeWindow(const QString& text, QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::WindowDoesNotAcceptFocus),
      label_(new QLabel(text, this)) {
  setObjectName(QStringLiteral("qel_notice"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::NoFocus);
  label_->setObjectName(QStringLiteral("notice_text"));
  label_->setAlignment(Qt::AlignCenter);
  setFrameStyle(QFrame::Box | QFrame::Plain);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xff, 0xff, 0xe0));
  setPalette(pal);
  setAutoFillBackground(true);
  auto* l = new QVBoxLayout(this);
  l->setContentsMargins(16, 10, 16, 10);
  l->addWidget(label_);
  adjustSize();
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    QRect area = s->availableGeometry();
    move(area.center() - rect().center());
  }
}

QString NoticeWindow::text() const {
  return label_->text();
}

void NoticeWindow::show_now() {
  show();
  raise();
  // A window of this kind is on screen as soon as the display server has
  // the request to show it (no window manager stands between), but the
  // toolkit holds its painting until the first expose comes back through
  // the event loop. Serving events here would run other work mid-operation,
  // so the window is taken as shown and painted at once; the expose, when
  // it comes, paints it again.
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
    setAttribute(Qt::WA_Mapped);
  repaint();
}

void NoticeWindow::mousePressEvent(QMouseEvent* e) {
  e->accept();
  close();
}

}  // namespace qel::ui
