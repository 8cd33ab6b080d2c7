// ewis_has, the dialog "Współpraca z EPC-WIS": the logged-in user keeps the
// parts-catalogue login and password. "Zapamiętaj" takes the login and the
// password typed twice, all trimmed: they serve this run at once
// (has_wis_user, has_wis_pass), and when both checks pass WIS_USER and the
// protected form of the password (wis_pass.h), never the password itself,
// go into the user's KODY record.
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

// Saved and NoRecord close the dialog; the others keep it open.
enum class WisSave { Saved, Different, Empty, NoRecord, Failed };

// What a field takes, and what of it KODY keeps.
inline constexpr int kWisTypedWidth = 200;
inline constexpr size_t kWisStoredChars = 100;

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
  ui::TextBox* who_box() const { return who_; }
  void zapamietaj();

 private:
  Context& cx_;
  std::function<std::string()> key_;
  ui::TextBox* who_;
  ui::TextBox* user_;
  ui::TextBox* password_;
  ui::TextBox* repeat_;
};

// The dialog shown modally; false without windows.
bool ewis_has(Context& cx, std::function<std::string()> key);

}  // namespace qel::shell::users
