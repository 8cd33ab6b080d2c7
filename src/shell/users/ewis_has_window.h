// ewis_has, the dialog "Współpraca z EPC-WIS": the logged-in user keeps the
// parts-catalogue login and password. "Zapamiętaj" takes the login and the
// password typed twice, all trimmed, and writes WIS_USER and the protected
// form of the password (wis_pass.h) into the user's KODY record; the
// catalogue values of this run (has_wis_user, has_wis_pass) follow.
#pragma once
#include <functional>
#include <string>

#include "shell/users/maly_form.h"

namespace qel {
class Context;
}
namespace qel::ui {
class TextBox;
}

namespace qel::shell::users {

enum class WisSave { Saved, Different, Empty, Failed };

// The saving of "Zapamiętaj", with its message when refused.
WisSave save_wis(Context& cx, const std::string& user, const std::string& password,
                 const std::string& repeat, const std::function<std::string()>& key);

class EwisHas : public MalyForm {
  Q_OBJECT

 public:
  EwisHas(Context& cx, std::function<std::string()> key, QWidget* parent = nullptr);
  ui::TextBox* user_box() const { return user_; }
  ui::TextBox* password_box() const { return password_; }
  ui::TextBox* repeat_box() const { return repeat_; }
  void zapamietaj();

 private:
  Context& cx_;
  std::function<std::string()> key_;
  ui::TextBox* user_;
  ui::TextBox* password_;
  ui::TextBox* repeat_;
};

// The dialog shown modally; false without windows.
bool ewis_has(Context& cx, std::function<std::string()> key);

}  // namespace qel::shell::users
