#include "platform/ui/text_box.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

#include "platform/core/date.h"

namespace qel::ui {

namespace {

constexpr int kNoLimit = 32767;

class NumberValidator : public QValidator {
 public:
  NumberValidator(QLineEdit* e, int width, int decimals, bool negative)
      : QValidator(e), edit_(e), width_(width), decimals_(decimals), negative_(negative) {}

  State validate(QString& s, int&) const override {
    s.replace(',', '.');
    static const QRegularExpression shape(QStringLiteral("^ *(-?)(\\d*)(\\.?)(\\d*) *$"));
    const QRegularExpressionMatch m = shape.match(s);
    if (!m.hasMatch()) return Invalid;
    const bool minus = !m.captured(1).isEmpty(), point = !m.captured(3).isEmpty();
    if (minus && !negative_) return Invalid;
    if (point && decimals_ == 0) return Invalid;
    if (m.captured(4).size() > decimals_) return Invalid;
    int width = width_ > 0 ? width_ : edit_->maxLength();
    if (width > 0 && width < kNoLimit) {
      const int whole = width - (decimals_ > 0 ? decimals_ + 1 : 0) - (minus ? 1 : 0);
      if (m.captured(2).size() > std::max(whole, 1)) return Invalid;
    }
    if (m.captured(2).isEmpty() && m.captured(4).isEmpty() && (minus || point)) return Intermediate;
    return Acceptable;
  }

 private:
  QLineEdit* edit_;
  int width_, decimals_;
  bool negative_;
};

class DateValidator : public QValidator {
 public:
  explicit DateValidator(QObject* parent) : QValidator(parent) {}

  State validate(QString& s, int& pos) const override {
    static const QRegularExpression blank(QStringLiteral("^ *(\\. *\\. *)?$"));
    if (blank.match(s).hasMatch()) return Acceptable;
    into_blank(s, pos);
    switch (over_full(s, pos)) {
      case Over::Refused:
        return Invalid;
      case Over::Typed:
        break;
      case Over::No:
        with_dots(s, pos);
    }
    static const QRegularExpression shape(
        QStringLiteral("^(\\d{0,4})(\\.(\\d{0,2})(\\.(\\d{0,2}))?)?$"));
    const QRegularExpressionMatch m = shape.match(s);
    if (!m.hasMatch()) return Invalid;
    if (m.captured(1).size() != 4 || m.captured(3).isEmpty() || m.captured(5).isEmpty())
      return Intermediate;
    return Date::from_ymd(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(5).toInt())
               ? Acceptable
               : Intermediate;
  }

 private:
  // Digits typed into the empty date "    .  .  " start the date: the
  // blanks and the mask's dots go, the digits stay in the order typed.
  static void into_blank(QString& s, int& pos) {
    if (!s.contains(u' ')) return;
    QString digits;
    int new_pos = 0;
    for (int i = 0; i < s.size(); ++i) {
      if (!s[i].isDigit()) continue;
      digits += s[i];
      if (i < pos) ++new_pos;
    }
    if (digits.isEmpty()) return;
    s = digits;
    pos = new_pos;
  }
  enum class Over { No, Typed, Refused };
  // A digit typed into a whole date takes the place of the digit under the
  // cursor, passing over a dot, as a date's mask types over: Home and
  // 20261227 over 2026.12.28 give 2026.12.27. Past the last digit it is refused.
  static Over over_full(QString& s, int& pos) {
    static const QRegularExpression whole(QStringLiteral("^\\d{4}\\.\\d{2}\\.\\d{2}$"));
    if (s.size() != 11 || pos < 1 || pos > 11 || !s[pos - 1].isDigit()) return Over::No;
    QString was = s;
    const QChar digit = was[pos - 1];
    was.remove(pos - 1, 1);
    if (!whole.match(was).hasMatch()) return Over::No;
    int i = pos - 1;
    if (i < 10 && was[i] == u'.') ++i;
    if (i >= 10) return Over::Refused;
    was[i] = digit;
    pos = i + 1;
    if (pos < 10 && was[pos] == u'.') ++pos;
    s = was;
    return Over::Typed;
  }
  // A digit typed past the year's four or the month's two goes on in the
  // next part, its dot supplied as the date's mask would: 20261222 is
  // 2026.12.22.
  static void with_dots(QString& s, int& pos) {
    QString out;
    int digits = 0, dots = 0, new_pos = pos;
    for (int i = 0; i < s.size(); ++i) {
      const QChar c = s[i];
      if (c == u'.') {
        ++dots;
        digits = 0;
      } else if (c.isDigit()) {
        if (dots < 2 && digits == (dots == 0 ? 4 : 2)) {
          out += u'.';
          ++dots;
          digits = 0;
          if (i < pos) ++new_pos;
        }
        ++digits;
      }
      out += c;
    }
    s = out;
    pos = new_pos;
  }
};

bool leaving(const QFocusEvent* e) {
  // Another window or a popup taking the focus is no leaving of the box.
  return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

// Takes the focus back to a plain line edit left with a value it cannot hold.
class HoldFocus : public QObject {
 public:
  explicit HoldFocus(QLineEdit* e) : QObject(e), edit_(e) { e->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* ev) override {
    if (ev->type() != QEvent::FocusOut || edit_->hasAcceptableInput() || edit_->isReadOnly() ||
        !leaving(static_cast<QFocusEvent*>(ev)))
      return false;
    QTimer::singleShot(0, edit_, [e = edit_] {
      e->setFocus(Qt::OtherFocusReason);
      e->selectAll();
    });
    return false;
  }

 private:
  QLineEdit* edit_;
};

void guard(QLineEdit* e, QValidator* v) {
  delete e->validator();
  e->setValidator(v);
  if (!qobject_cast<TextBox*>(e) && !e->property("qel_holds_focus").toBool()) {
    e->setProperty("qel_holds_focus", true);
    new HoldFocus(e);
  }
}

}  // namespace

void number_box(QLineEdit* e, int width, int decimals, bool negative) {
  guard(e, new NumberValidator(e, width, decimals, negative));
}

void date_box(QLineEdit* e) {
  guard(e, new DateValidator(e));
  // A digit typed into a whole date is one character too many for a box of
  // the date's width until the validator types it over; the validator keeps
  // the length.
  if (e->maxLength() < 11) e->setMaxLength(11);
}

bool restricts_input(const QLineEdit* e) {
  return e->validator() || !e->inputMask().isEmpty() || e->maxLength() < kNoLimit ||
         e->isReadOnly();
}

TextBox::TextBox(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this] { to_upper(); });
}

bool TextBox::event(QEvent* e) {
  if (e->type() == QEvent::DynamicPropertyChange) {
    const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(e)->propertyName();
    if (name == "decimals" || name == "positive")
      number_box(this, 0, property("decimals").toInt(), !property("positive").toBool());
    else if (name == "date" && property("date").toBool())
      date_box(this);
  }
  return QLineEdit::event(e);
}

void TextBox::set_upper(bool on) {
  upper_ = on;
  if (on) to_upper();
}

void TextBox::to_upper() {
  if (!upper_) return;
  QString t = text();
  QString u = t.toUpper();
  if (u == t) return;
  int pos = cursorPosition();
  setText(u);
  setCursorPosition(qMin(pos, static_cast<int>(text().size())));
}

void TextBox::set_masked(bool on) {
  setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
  // The system's password fields show asterisks, not the style's dots.
  setStyleSheet(on ? QStringLiteral("lineedit-password-character: 42;") : QString());
}

bool TextBox::validate() {
  // A number or date box holds a part of its value only while typed.
  if (validator() && !isReadOnly() && !hasAcceptableInput()) return false;
  if (!valid_) return true;
  return valid_(*this);
}

void TextBox::keyPressEvent(QKeyEvent* e) {
  bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  if (enter && enter_moves_on_ && !(e->modifiers() & ~Qt::KeypadModifier)) {
    const QPointer<TextBox> self(this);
    QLineEdit::keyPressEvent(e);  // returnPressed / editingFinished
    e->accept();
    // Where the box's own reaction moved the focus, it stays there.
    if (self && hasFocus()) focusNextPrevChild(true);
    return;
  }
  QLineEdit::keyPressEvent(e);
}

bool TextBox::focusNextPrevChild(bool next) {
  if (!validate()) return true;  // handled: the focus stays
  skip_valid_ = true;            // already validated for this move
  bool moved = QLineEdit::focusNextPrevChild(next);
  skip_valid_ = false;
  return moved;
}

void TextBox::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  if (!leaving(e)) return;
  if (!skip_valid_ && !validate()) {
    // The focus has moved already (a click elsewhere): take it back.
    skip_valid_ = true;
    QTimer::singleShot(0, this, [this] {
      setFocus(Qt::OtherFocusReason);
      selectAll();
      skip_valid_ = false;
    });
    return;
  }
  emit left();
}

}  // namespace qel::ui
