/*
 * Puts the stored connection settings into form fields and passes the fields' current contents to
 * the test or to the saving. Nothing typed reaches the variables until zapisz, so values can be
 * tried first.
 */
#include "catalogue/detail/remote_settings_window.h"

#include <QLineEdit>
#include <QPushButton>

#include "catalogue/detail/remote_settings.h"
#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"
#include "platform/ui/utf8.h"
#include "trade/trade_env.h"
#include "ui_remote_settings_window.h"

namespace qel::catalogue {
namespace {

using ui::q;

std::string s_of(const QLineEdit* e) {
  return e->text().toStdString();
}

}  // namespace

RemoteSettingsWindow::RemoteSettingsWindow(Context& cx, QWidget* parent)
    : ui::Window(parent), cx_(cx), ui_(std::make_unique<Ui::RemoteSettingsWindow>()) {
  ui_->setupUi(this);
  set_escape_closes(true);
  // The window is modeless, so no caller waits to destroy it; it is released when it closes.
  set_release_on_close(true);
  const RemoteSettings r = remote_settings(cx_);
  ui_->pole_name->setText(q(r.dsn));
  ui_->pole_uid->setText(q(r.uid));
  // This limit counts characters, while saving counts the bytes of the UTF-8 text, so a password
  // with Polish letters can fit here and still be refused there.
  ui_->pole_pwd->setMaxLength(static_cast<int>(max_remote_password()));
  ui_->pole_pwd->setText(q(r.pwd));
  ui_->pole_status->setText(q("wciśnij 'test' aby sprawdzić status połączenia..."));
  connect(ui_->bt_test, &QPushButton::clicked, this, [this] { test(); });
  connect(ui_->bt_zapisz, &QPushButton::clicked, this, [this] { zapisz(); });
  connect(ui_->bt_rezygnacja, &QPushButton::clicked, this, [this] { reject(); });
  set_front_control(ui_->pole_name);
}

// Defined here, where the generated form class is complete, as the unique_ptr needs in order to
// delete it.
RemoteSettingsWindow::~RemoteSettingsWindow() = default;

// Only the data source name is required; an empty user or password is passed on as it stands.
void RemoteSettingsWindow::test() {
  if (ui_->pole_name->text().trimmed().isEmpty()) {
    if (cx_.dialogs)
      cx_.dialogs->tell(
          "Musisz najpierw zdefiniować połączenie do bazy MySQL zawierającej stany "
          "poszczególnych magazynów zdalnych...",
          "Nic z tego...", 4);
    return;
  }
  const ConnectionCheck c =
      test_remote_connection({s_of(ui_->pole_name), s_of(ui_->pole_uid), s_of(ui_->pole_pwd)});
  ui_->pole_status->setText(q(c.status));
  if (cx_.dialogs)
    cx_.dialogs->tell(std::string("Weryfikacja ") + (c.ok ? "pozytywna..." : "negatywna..."),
                      "Skończyłem...", 4);
}

// Saves without testing the connection first. A password that cannot be sealed is reported by
// save_remote_settings itself.
void RemoteSettingsWindow::zapisz() {
  save_remote_settings(cx_, {s_of(ui_->pole_name), s_of(ui_->pole_uid), s_of(ui_->pole_pwd)});
}

}  // namespace qel::catalogue
