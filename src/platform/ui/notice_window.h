// The window of a notice: a framed text without buttons, on top, that takes
// no focus; a click on it dismisses it.
#pragma once
#include <QFrame>
#include <functional>

class QLabel;

namespace qel::ui {

class NoticeWindow : public QFrame {
  Q_OBJECT

 public:
  explicit NoticeWindow(const QString& text, QWidget* parent = nullptr);
  QString text() const;
  // Shows the notice on top and paints it before returning, for a caller
  // that works on without going back to the event loop.
  void show_now();

 protected:
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QLabel* label_;
};

}  // namespace qel::ui
