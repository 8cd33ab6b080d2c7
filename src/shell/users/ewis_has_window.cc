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

void refuse(Context& cx, const std::string& text) {
  if (cx.dialogs) cx.dialogs->tell(text, "Nic z tego...", 4);
}

ui::TextBox* wis_box(QWidget* parent, const char* name, bool masked) {
  auto* b = new ui::TextBox(parent);
  b->setObjectName(name);
  b->set_width_chars(kWisTypedWidth);
  b->set_masked(masked);
  return b;
}

}  // namespace

WisSave save_wis(Context& cx, const std::string& user, const std::string& password,
                 const std::string& repeat, const std::function<std::string()>& key) {
  const std::string u = text::alltrim(user), p = text::alltrim(password);
  // The typed values serve this run at once, a refused entry included.
  cx.vars->set("has_wis_user", Value(u));
  cx.vars->set("has_wis_pass", Value(p));
  if (p != text::alltrim(repeat)) {
    refuse(cx, "Podałeś dwa różne hasła...");
    return WisSave::Different;
  }
  if (u.empty() || p.empty()) {
    refuse(cx, "Wpisz coś, nie mogę zapisać takich danych...");
    return WisSave::Empty;
  }
  if (!open_kody(cx) || !seek_login(cx, vars::var_trimmed(cx, "has_user")))
    return WisSave::NoRecord;
  const std::string stored = crypt_wis(text::left(p, kWisStoredChars), key ? key() : "");
  if (stored.empty()) {
    refuse(cx,
           "Nie mogę bezpiecznie zapisać tego hasła (brak klucza instalacji albo hasło "
           "zbyt długie)...");
    return WisSave::Failed;
  }
  if (!write_kody(
          cx, {{"WIS_USER", Value(text::left(u, kWisStoredChars))}, {"WIS_PASS", Value(stored)}})) {
    refuse(cx, "Nie udało się zapisać danych logowania do EPC-WIS...");
    return WisSave::Failed;
  }
  return WisSave::Saved;
}

EwisHas::EwisHas(Context& cx, std::function<std::string()> key, QWidget* parent)
    : MalyForm(parent, {.close_box = false, .always_on_top = true}), cx_(cx), key_(std::move(key)) {
  setObjectName("ewis_has");
  setWindowTitle(QString::fromUtf8("Współpraca z EPC-WIS"));
  who_ = wis_box(this, "pole_user", false);
  who_->setReadOnly(true);
  who_->setFocusPolicy(Qt::NoFocus);
  who_->set_value(vars::var_trimmed(cx_, "has_imie") + " " +
                  vars::var_trimmed(cx_, "has_nazwisko") + "  (" +
                  vars::var_trimmed(cx_, "has_user") + ")");
  user_ = wis_box(this, "pole_wis_user", false);
  user_->set_value(vars::var_trimmed(cx_, "has_wis_user"));
  password_ = wis_box(this, "pole_wis_pass", true);
  password_->set_value(vars::var_trimmed(cx_, "has_wis_pass"));
  // Empty: keeping the password needs it typed again.
  repeat_ = wis_box(this, "pole_wis_pass2", true);
  auto* save = new QPushButton(QString::fromUtf8("Zapamiętaj"), this);
  save->setObjectName("bt_ok");
  auto* cancel = new QPushButton("Rezygnacja", this);
  cancel->setObjectName("bt_cancel");
  connect(save, &QPushButton::clicked, this, [this] { zapamietaj(); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  set_escape_closes(true);
  auto* g = new QGridLayout(this);
  g->addWidget(new QLabel(QString::fromUtf8("Użytkownik"), this), 0, 0);
  g->addWidget(who_, 0, 1);
  auto* heading = new QLabel(QString::fromUtf8("Podaj swój login i hasło do EPC-WIS"), this);
  heading->setObjectName("lbl_head");
  g->addWidget(heading, 1, 0, 1, 2);
  g->addWidget(new QLabel("- login", this), 2, 0);
  g->addWidget(user_, 2, 1);
  g->addWidget(new QLabel(QString::fromUtf8("- hasło"), this), 3, 0);
  g->addWidget(password_, 3, 1);
  g->addWidget(new QLabel(QString::fromUtf8("- powtórz hasło"), this), 4, 0);
  g->addWidget(repeat_, 4, 1);
  g->addWidget(save, 5, 0);
  g->addWidget(cancel, 5, 1);
  set_front_control(user_);
}

void EwisHas::zapamietaj() {
  switch (save_wis(cx_, user_->value(), password_->value(), repeat_->value(), key_)) {
    case WisSave::Different:
      password_->set_value("");
      repeat_->set_value("");
      password_->setFocus();
      return;
    case WisSave::Empty:
      user_->setFocus();
      return;
    case WisSave::Failed:
      return;
    case WisSave::Saved:
    case WisSave::NoRecord:
      accept();
      return;
  }
}

bool ewis_has(Context& cx, std::function<std::string()> key) {
  if (!data::has_windows()) return false;
  EwisHas dialog(cx, std::move(key));
  return dialog.exec_modal() == QDialog::Accepted;
}

}  // namespace qel::shell::users
