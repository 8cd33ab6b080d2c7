#include "shell/users/ewis_has_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "data/console/has_windows.h"
#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/text_box.h"
#include "platform/vars/context_vars.h"
#include "platform/vars/var_store.h"
#include "shell/users/users_table.h"
#include "shell/users/wis_pass.h"

namespace qel::shell::users {

namespace {

constexpr int kWisUserWidth = 100;

void refuse(Context& cx, const char* text) {
  if (cx.dialogs) cx.dialogs->tell(text, "Nic z tego...");
}

}  // namespace

WisSave save_wis(Context& cx, const std::string& user, const std::string& password,
                 const std::string& repeat, const std::function<std::string()>& key) {
  const std::string u = text::alltrim(user), p = text::alltrim(password);
  if (p != text::alltrim(repeat)) {
    refuse(cx, "Podałeś dwa różne hasła...");
    return WisSave::Different;
  }
  if (u.empty() || p.empty()) {
    refuse(cx, "Wpisz coś, nie mogę zapisać takich danych...");
    return WisSave::Empty;
  }
  const std::string stored = crypt_wis(p, key ? key() : std::string());
  if (stored.empty() || !open_kody(cx) || !seek_login(cx, vars::var_trimmed(cx, "has_user")) ||
      !write_kody(cx, {{"WIS_USER", Value(u)}, {"WIS_PASS", Value(stored)}}))
    return WisSave::Failed;
  cx.vars->set("has_wis_user", Value(u));
  cx.vars->set("has_wis_pass", Value(p));
  return WisSave::Saved;
}

EwisHas::EwisHas(Context& cx, std::function<std::string()> key, QWidget* parent)
    : MalyForm(parent), cx_(cx), key_(std::move(key)) {
  setObjectName("ewis_has");
  setWindowTitle(QString::fromUtf8("Współpraca z EPC-WIS"));
  auto* who = new QLabel(QString::fromStdString(vars::var_trimmed(cx_, "has_imie") + " " +
                                                vars::var_trimmed(cx_, "has_nazwisko")),
                         this);
  who->setObjectName("lbl_user");
  user_ = new ui::TextBox(this);
  user_->setObjectName("pole_wis_user");
  user_->set_width_chars(kWisUserWidth);
  user_->set_value(vars::var_trimmed(cx_, "has_wis_user"));
  password_ = new ui::TextBox(this);
  password_->setObjectName("pole_wis_pass");
  password_->set_masked(true);
  password_->set_value(vars::var_trimmed(cx_, "has_wis_pass"));
  repeat_ = new ui::TextBox(this);
  repeat_->setObjectName("pole_wis_pass2");
  repeat_->set_masked(true);
  repeat_->set_value(vars::var_trimmed(cx_, "has_wis_pass"));
  // Longer passwords have no protected form that fits the field.
  password_->set_width_chars(static_cast<int>(max_wis_password() / 2));
  repeat_->set_width_chars(static_cast<int>(max_wis_password() / 2));
  auto* save = new QPushButton(QString::fromUtf8("Zapamiętaj"), this);
  save->setObjectName("bt_ok");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_cancel");
  connect(save, &QPushButton::clicked, this, [this] { zapamietaj(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  set_escape_closes(true);
  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel(QString::fromUtf8("Użytkownik"), this), 0, 0);
  g->addWidget(who, 0, 1);
  g->addWidget(new QLabel("Login", this), 1, 0);
  g->addWidget(user_, 1, 1);
  g->addWidget(new QLabel(QString::fromUtf8("Hasło"), this), 2, 0);
  g->addWidget(password_, 2, 1);
  g->addWidget(new QLabel(QString::fromUtf8("Powtórz hasło"), this), 3, 0);
  g->addWidget(repeat_, 3, 1);
  g->addWidget(save, 4, 0);
  g->addWidget(cancel, 4, 1);
  set_front_control(user_);
}

void EwisHas::zapamietaj() {
  if (save_wis(cx_, user_->value(), password_->value(), repeat_->value(), key_) == WisSave::Saved)
    accept();
}

bool ewis_has(Context& cx, std::function<std::string()> key) {
  if (!data::has_windows()) return false;
  EwisHas dialog(cx, std::move(key));
  return dialog.exec_modal() == QDialog::Accepted;
}

}  // namespace qel::shell::users
