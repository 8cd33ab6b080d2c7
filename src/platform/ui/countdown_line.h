// A line of text over all windows that blocks none: it never takes the
// focus or the mouse, and it is not modal. The technical-break countdown
// shows on it. Empty text hides it.
#pragma once
#include <QWidget>
#include <string>

class QLabel;

namespace qel::ui {

class CountdownLine : public QWidget {
  Q_OBJECT

 public:
  explicit CountdownLine(QWidget* parent = nullptr);

  void show_text(const std::string& text);
  void clear() { show_text({}); }
  QString text() const;

 private:
  void place();

  QLabel* label_;
};

}  // namespace qel::ui
