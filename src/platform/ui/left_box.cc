#include "platform/ui/left_box.h"

#include <QEvent>
#include <QFocusEvent>

namespace qel::ui {

namespace {

class LeftWatch : public QObject {
 public:
  LeftWatch(QLineEdit* box, QObject* context, std::function<void()> fn)
      : QObject(context), box_(box), fn_(std::move(fn)) {
    box->installEventFilter(this);
    // On Enter the box reports the end of editing while it still has the
    // focus; on a focus out it does so only after a change, so that path is
    // the filter's. An end reported by code, with no focus out, is a leaving.
    connect(box, &QLineEdit::editingFinished, this, [this] {
      if (box_->hasFocus()) {
        after_enter_ = true;
      } else if (focus_out_) {
        focus_out_ = false;  // the box's own report of the leaving handled
        return;
      }
      fn_();
    });
    connect(box, &QLineEdit::textEdited, this, [this] { focus_out_ = false; });
  }

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o != box_) return false;
    switch (e->type()) {
      case QEvent::ShortcutOverride:
      case QEvent::KeyPress:
      case QEvent::MouseButtonPress:
        after_enter_ = false;  // whatever moves the focus now is a leaving of its own
        break;
      case QEvent::FocusIn:
        focus_out_ = false;
        break;
      case QEvent::FocusOut: {
        focus_out_ = true;
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) break;
        // The focus an Enter moved on (the box's own move or the reaction's)
        // ends the leaving the Enter began; a click elsewhere is a new one.
        const bool same = after_enter_ && why != Qt::MouseFocusReason;
        after_enter_ = false;
        if (!same && box_->hasAcceptableInput()) fn_();
        break;
      }
      default:
        break;
    }
    return false;
  }

 private:
  QLineEdit* box_;
  std::function<void()> fn_;
  bool after_enter_ = false;
  bool focus_out_ = false;  // since the last focus in or typing
};

}  // namespace

void on_left(QLineEdit* box, QObject* context, std::function<void()> fn) {
  new LeftWatch(box, context, std::move(fn));
}

}  // namespace qel::ui
