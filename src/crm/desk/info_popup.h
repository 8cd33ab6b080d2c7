// The enlarged copy of a read-only text box of the CRM lists: when such a
// box that holds text gets the focus (or is clicked), its whole text shows
// in a larger read-only box over the window, which goes when it loses the focus.
#pragma once
#include <QObject>
#include <vector>

class QPlainTextEdit;
class QWidget;

namespace qel::crm {

class InfoPopup : public QObject {
  Q_OBJECT

 public:
  InfoPopup(QWidget* window, std::vector<QPlainTextEdit*> boxes);
  QPlainTextEdit* popup() const { return popup_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void show_for(QPlainTextEdit* box);

  QWidget* window_;
  QPlainTextEdit* popup_;
};

}  // namespace qel::crm
