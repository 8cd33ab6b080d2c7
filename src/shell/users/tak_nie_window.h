// tak_nie: before a destructive or risky change the user types the
// confirmation code of that kind of operation. The answer is the public
// glob_tak, true only when the typed text, in upper case, begins with the
// code in upper case (nothing trimmed: a leading blank fails, a text
// shorter than the code fails, whatever follows the code is ignored). A
// wrong code leaves the dialog open without a word; "Rezygnacja" closes it
// with glob_tak false.
#pragma once
#include <string>

#include "shell/users/maly_form.h"

class QPushButton;

namespace qel {
class Context;
}
namespace qel::ui {
class TextBox;
}

namespace qel::shell::users {

// The three codes of the installation (settings line_kod_kor, line_kod_hist,
// line_kod_wp), each with its delivered value when the installation names none.
enum class Guard { Corrections, StockHistory, Console };
std::string confirmation_code(const Context& cx, Guard g);

class TakNie : public MalyForm {
  Q_OBJECT

 public:
  TakNie(Context& cx, std::string code, QWidget* parent = nullptr);

  ui::TextBox* code_box() const { return code_box_; }
  // "Gotowe" and "Rezygnacja".
  void gotowe();
  void rezygnacja();

 private:
  Context& cx_;
  std::string code_;
  ui::TextBox* code_box_;
};

// The opener: glob_tak false, the dialog titled `ops` shown modally; gives
// glob_tak. Without windows nothing is shown and the answer is false.
bool tak_nie(Context& cx, const std::string& ops, const std::string& has);

}  // namespace qel::shell::users
