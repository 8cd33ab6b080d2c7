// The enlarged copy of a read-only text box of the CRM lists: when such a
// box that holds text gets the focus (or is clicked), its whole text shows
// in a larger read-only box over the window, which goes when it loses the focus.
// Boxes given as click-only show it on a click alone. Tab and Shift+Tab in the
// copy go on from the box it copies, as they would have gone from that box.
#pragma once
#include <QObject>
#include <vector>

class QPlainTextEdit;
class QWidget;

namespace qel::crm {

class InfoPopup : public QObject {
  Q_OBJECT

 public:
  InfoPopup(QWidget* window, std::vector<QPlainTextEdit*> boxes,
            std::vector<QPlainTextEdit*> click_only = {});
  QPlainTextEdit* popup() const { return popup_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void show_for(QPlainTextEdit* box);
  void tab_from(bool forward);

  QWidget* window_;
  QPlainTextEdit* popup_;
  QPlainTextEdit* from_ = nullptr;  // the box the copy stands for
  std::vector<QPlainTextEdit*> click_only_;
};

}  // namespace qel::crm
