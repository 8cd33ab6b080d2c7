// A one-line text box with the habits of the system's forms:
// - optionally turns what is typed or pasted to upper case;
// - optionally shows "*" for every character (passwords);
// - a full field keeps the cursor: it never jumps on to the next control;
// - Enter moves on to the next control, like Tab;
// - a validation runs when the focus leaves (Tab, Enter, a click elsewhere)
//   and may refuse, which keeps the focus in the box;
// - a number or date box refuses what cannot be its value as it is typed.
//
// The number and date rules serve plain line edits too (number_box,
// date_box), and a layout may ask for them by the dynamic properties
// "decimals" (a number of the box's maxLength width; "positive" keeps the
// minus out) and "date".
#pragma once
#include <QLineEdit>
#include <functional>
#include <string>

namespace qel::ui {

// A number box of at most `width` characters (0: as many as the box takes)
// with `decimals` after the point, as an N(width, decimals) field holds it:
// letters, a second point, too many digits and (unless `negative`) a minus
// are refused; a comma typed is the point. Leaving it with a lone "-" or "."
// is refused.
void number_box(QLineEdit* e, int width, int decimals, bool negative = true);
// A date box: YYYY.MM.DD typed as it stands; other characters are refused
// and leaving it with a part of a date or no such day is refused.
void date_box(QLineEdit* e);
// Whether `e` refuses some typing (a validator, a mask, its length or read-only state).
bool restricts_input(const QLineEdit* e);

class TextBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit TextBox(QWidget* parent = nullptr);

  void set_upper(bool on);
  bool upper() const { return upper_; }
  void set_masked(bool on);
  bool masked() const { return echoMode() == QLineEdit::Password; }
  // Width of the field in characters (0: no limit).
  void set_width_chars(int n) { setMaxLength(n > 0 ? n : 32767); }
  void set_enter_moves_on(bool on) { enter_moves_on_ = on; }
  // Runs when the focus is about to leave; false keeps it here.
  void set_valid(std::function<bool(TextBox&)> fn) { valid_ = std::move(fn); }

  std::string value() const { return text().toStdString(); }
  void set_value(const std::string& v) { setText(QString::fromStdString(v)); }

 signals:
  // The focus left the box and the validation let it go.
  void left();

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  bool focusNextPrevChild(bool next) override;

 private:
  bool validate();
  void to_upper();

  bool upper_ = false;
  bool enter_moves_on_ = true;
  bool skip_valid_ = false;
  std::function<bool(TextBox&)> valid_;
};

}  // namespace qel::ui
