/*
 * Shows the text of a read-only box enlarged over the window. One event filter watches both sides:
 * focus or a click on a box opens the copy, and the copy hides when it loses the focus. from_
 * remembers the box last copied, so Tab can go on from there.
 */
#include "crm/desk/info_popup.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <algorithm>

namespace qel::crm {

InfoPopup::InfoPopup(QWidget* window, std::vector<QPlainTextEdit*> boxes,
                     std::vector<QPlainTextEdit*> click_only)
    : QObject(window),
      window_(window),
      popup_(new QPlainTextEdit(window)),
      click_only_(std::move(click_only)) {
  popup_->setObjectName("pole_info_duzy");
  popup_->setReadOnly(true);
  popup_->setFrameShape(QFrame::Box);
  popup_->setLineWidth(2);
  popup_->hide();
  popup_->installEventFilter(this);
  boxes.insert(boxes.end(), click_only_.begin(), click_only_.end());
  for (QPlainTextEdit* b : boxes) {
    b->installEventFilter(this);
    // Mouse presses reach the viewport and focus events the box itself, so both need the filter.
    b->viewport()->installEventFilter(this);
  }
}

void InfoPopup::show_for(QPlainTextEdit* box) {
  // A box open for typing keeps the focus, and an empty one has nothing to enlarge.
  if (!box->isReadOnly() || box->toPlainText().isEmpty()) return;
  from_ = box;
  popup_->setPlainText(box->toPlainText());
  const QRect r = window_->rect();
  // Centred: a window of 1200 by 600 gives a copy of 800 by 400 at 200, 100.
  popup_->setGeometry(r.width() / 6, r.height() / 6, r.width() * 2 / 3, r.height() * 2 / 3);
  popup_->raise();
  popup_->show();
  popup_->setFocus();
}

// The copy stands last in the window's tab order; left to itself, Tab would
// take the focus from it back to the window's first control.
void InfoPopup::tab_from(bool forward) {
  QWidget* w = from_ ? static_cast<QWidget*>(from_) : popup_;
  // Skips controls that can't take the focus by Tab; coming round to from_ ends the search.
  do {
    w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
  } while (w != from_ && (w == popup_ || w->window() != window_->window() ||
                          !w->isVisibleTo(window_) || !w->isEnabled() ||
                          !(w->focusPolicy() & Qt::TabFocus)));
  w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool InfoPopup::eventFilter(QObject* watched, QEvent* e) {
  if (watched == popup_) {
    if (e->type() == QEvent::FocusOut) popup_->hide();
    if (e->type() == QEvent::KeyPress) {
      const auto* k = static_cast<QKeyEvent*>(e);
      if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
        tab_from(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
        // Consumed, or the copy would handle Tab as well.
        return true;
      }
    }
    return false;
  }
  QObject* o = watched;
  auto* box = qobject_cast<QPlainTextEdit*>(o);
  // An event from the viewport is traced to the box that is its parent.
  if (!box && o->parent()) box = qobject_cast<QPlainTextEdit*>(o->parent());
  if (!box) return false;
  const bool click_only =
      std::find(click_only_.begin(), click_only_.end(), box) != click_only_.end();
  if ((e->type() == QEvent::FocusIn && !click_only) || e->type() == QEvent::MouseButtonPress)
    show_for(box);
  return false;
}

}  // namespace qel::crm
