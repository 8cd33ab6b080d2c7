#include "shell/users/register.h"

#include <QCoreApplication>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"
#include "shell/settings/installation.h"
#include "shell/users/credential.h"
#include "shell/users/ewis_has.h"
#include "shell/users/get_user_window.h"
#include "shell/users/get_users_window.h"
#include "shell/users/tak_nie.h"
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

}  // namespace

void register_users(Registry& r, std::filesystem::path installation_file) {
  const KeyFn key = key_of(std::move(installation_file));
  register_login(r, key);
  register_dialogs(r);
}

}  // namespace qel::shell::users
