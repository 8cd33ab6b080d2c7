// The login of the form get_user, apart from its window: the window hands
// over what was typed, and reads back from view() what to show and whether
// to close. Every outcome reaches the caller only through the user
// variables has_*: a confirmed login fills them from the user's KODY record;
// a login that closes unconfirmed (cancel, wrong password, blocked login,
// table failure) empties has_imie and has_nazwisko, sets has_user "demo",
// has_kasa and has_prac 1, and leaves the rest as it was.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qel {
class Context;
}

namespace qel::shell::users {

inline constexpr std::string_view kNameDots = "..................";
inline constexpr std::string_view kUnknownUser = "nieznany użytkownik...";

struct LoginView {
  enum class Focus { Keep, Login, Repeat };
  std::string name_line{kNameDots};
  bool repeat_visible = false;
  bool closed = false;
  bool confirmed = false;
  // One-shot requests, cleared by take_requests().
  Focus focus = Focus::Keep;
  bool empty_boxes = false;  // login, password and repeat box
  bool empty_repeat = false;
};

class Login {
 public:
  // `key` gives the installation key of the catalogue password when needed.
  Login(Context& cx, std::function<std::string()> key);

  // Opening: the day file's login, the users table opened.
  void open();
  // The login of today's day file put into the login box, if any.
  const std::optional<std::string>& prefilled() const { return prefilled_; }

  // The focus left the login box.
  void leave_login(std::string_view login);
  // "Zatwierdź...".
  void confirm(std::string_view login, std::string_view password, std::string_view repeat);
  // "Rezygnacja", Esc.
  void cancel();

  const LoginView& view() const { return view_; }
  LoginView take_requests();

 private:
  void close(bool confirmed);
  void blocked();
  void clear_user(bool with_catalogue);
  bool first_password(std::string_view password, std::string_view repeat);
  void accept(std::string_view login, std::string_view password);
  void take_over_user();
  void take_over_catalogue();

  Context& cx_;
  std::function<std::string()> key_;
  std::optional<std::string> prefilled_;
  LoginView view_;
};

}  // namespace qel::shell::users
