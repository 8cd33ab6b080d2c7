#include "shell/users/register_users.h"

#include <QCoreApplication>
#include <QPlainTextEdit>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "shell/settings/installation.h"
#include "shell/users/comm_line_window.h"
#include "shell/users/credential.h"
#include "shell/users/ewis_has_window.h"
#include "shell/users/get_user_window.h"
#include "shell/users/get_users_window.h"
#include "shell/users/hist_zam_window.h"
#include "shell/users/short_info_window.h"
#include "shell/users/tak_nie_window.h"
#include "shell/users/wis_pass.h"

namespace qel::shell::users {

namespace {

using A = const Args&;
using KeyFn = std::function<std::string()>;

KeyFn key_of(std::filesystem::path file) {
  return [file = std::move(file)]() -> std::string {
    std::filesystem::path f = file;
    if (f.empty() && QCoreApplication::instance())
      f = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
          std::string(settings::kInstallationFile);
    return f.empty() ? std::string() : settings::installation_key(f);
  };
}

void register_login(Registry& r, const KeyFn& key) {
  r.add("get_user", [key](Context& cx, A) { return Value(get_user(cx, key)); });
  // The form as an object (CREATEOBJECT("get_user")), driven through its controls.
  ui::add_window_class(r, "get_user", [key](Context& cx, std::vector<Value>&) -> QWidget* {
    return new GetUserWindow(cx, key);
  });
  r.add("decr_pas", [](Context&, A a) { return Value(decr_pas(a.text(0), a.text(1))); });
  r.add("crypt_wis", [key](Context&, A a) {
    return Value(a.text(0).empty() ? std::string() : crypt_wis(a.text(0), key()));
  });
  r.add("decrypt_wis", [key](Context&, A a) {
    return Value(is_protected_wis(a.text(0)) ? decrypt_wis(a.text(0), key())
                                             : decrypt_wis(a.text(0), {}));
  });
  r.add("ewis_has", [key](Context& cx, A) { return Value(ewis_has(cx, key)); });
}

void register_dialogs(Registry& r) {
  r.add("tak_nie", [](Context& cx, A a) { return Value(tak_nie(cx, a.text(0), a.text(1))); });
  r.add("SYS_KODY", [](Context& cx, A a) { return Value(sys_kody(cx, a.text(0))); });
}

std::string text_arg(const std::vector<Value>& args, size_t i) {
  return i < args.size() ? args[i].text() : std::string();
}

// Windows their procedures open, as classes too (CREATEOBJECT, DO name).
void register_window_classes(Registry& r) {
  using W = std::vector<Value>&;
  // Argument 1: the caption's suffix (SYS_KODY's). No window when KODY cannot be opened.
  ui::add_window_class(r, "get_users", [](Context& cx, W a) -> QWidget* {
    auto* w = new GetUsersWindow(cx, text_arg(a, 0));
    if (w->opened()) return w;
    delete w;
    return nullptr;
  });
  ui::add_window_class(r, "comm_line", [](Context& cx, W) { return new CommLineForm(cx); });
  ui::add_window_class(r, "hist_zam", [](Context&, W) { return new HistZam(); });
  // Argument 1: the text shown.
  ui::add_window_class(r, "short_info", [](Context& cx, W a) {
    auto* w = new ShortInfo(cx);
    w->text_box()->setPlainText(QString::fromStdString(text_arg(a, 0)));
    return w;
  });
}

}  // namespace

void register_users(Registry& r, std::filesystem::path installation_file) {
  const KeyFn key = key_of(std::move(installation_file));
  register_login(r, key);
  register_dialogs(r);
  register_window_classes(r);
}

}  // namespace qel::shell::users
