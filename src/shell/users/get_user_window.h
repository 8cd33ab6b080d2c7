// The login form get_user: login (4 characters, upper case, masked),
// password, the name line, "Zatwierdź...", the repeat box for a first login
// (hidden until asked for) and "Rezygnacja". Centred, on top, without close,
// minimise and maximise boxes; Esc cancels; Backspace in an empty login,
// password or repeat box moves on to the next control. What it does is the
// Login's; the form shows it.
#pragma once
#include <functional>
#include <string>

#include "platform/ui/window.h"
#include "shell/users/login.h"

class QLabel;
class QPushButton;

namespace qel {
class Context;
}
namespace qel::ui {
class TextBox;
}

namespace qel::shell::users {

class GetUserWindow : public ui::Window {
  Q_OBJECT

 public:
  // Opens the login (day file, users table); it may be closed already.
  GetUserWindow(Context& cx, std::function<std::string()> key, QWidget* parent = nullptr);

  const Login& login() const { return login_; }
  ui::TextBox* login_box() const { return login_box_; }
  ui::TextBox* password_box() const { return password_box_; }
  ui::TextBox* repeat_box() const { return repeat_box_; }
  QLabel* name_line() const { return name_line_; }

  void zatwierdz();
  void rezygnacja();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void build();
  void show_view();
  bool backspace_on_empty(QKeyEvent& k);

  Login login_;
  ui::TextBox* login_box_;
  ui::TextBox* password_box_;
  ui::TextBox* repeat_box_;
  QLabel* repeat_label_;
  QLabel* name_line_;
};

// get_user(opis): the form shown modally; the caller reads has_imie and
// has_nazwisko afterwards. Without windows nothing is shown (false).
bool get_user(Context& cx, std::function<std::string()> key);

}  // namespace qel::shell::users
