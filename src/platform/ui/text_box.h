// A one-line text box with the habits of the system's forms:
// - optionally turns what is typed or pasted to upper case;
// - optionally shows "*" for every character (passwords);
// - a full field keeps the cursor: it never jumps on to the next control;
// - Enter moves on to the next control, like Tab;
// - a validation runs when the focus leaves (Tab, Enter, a click elsewhere)
//   and may refuse, which keeps the focus in the box.
#pragma once
#include <QLineEdit>
#include <functional>
#include <string>

namespace qel::ui {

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
