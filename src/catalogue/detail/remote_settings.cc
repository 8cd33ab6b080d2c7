/*
 * Reads, tests and saves the remote connection settings held in con_name, con_uid and con_pwd.
 * Sealing and opening the password go through procedures found by name in the registry, while the
 * test speaks ODBC directly and works only on the values it is given, leaving the variables
 * untouched.
 */
#include "catalogue/detail/remote_settings.h"

#include <sql.h>
#include <sqlext.h>

#include <atomic>
#include <vector>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "shell/users/wis_pass.h"
#include "trade/trade_env.h"

namespace qel::catalogue {
namespace {

// A registered procedure of the shell by name: the key lives with it.
std::string call_text(Context& cx, const char* name, const std::string& arg) {
  // An unregistered procedure and a result that is not text both come back as an empty string,
  // which save_remote_settings treats as a failure to seal.
  const Procedure* p = cx.registry().find(name);
  if (!p) return {};
  std::vector<Value> args{Value(arg)};
  const Value v = (*p)(cx, args);
  return v.is_text() ? v.text() : std::string();
}

// Shared by the whole process and atomic, so tests running at once would still get different
// numbers.
std::atomic<long> connections_opened{0};

}  // namespace

std::string remote_password(Context& cx) {
  const std::string stored = text::alltrim(trade::var_text(cx, "con_pwd"));
  if (!shell::users::is_protected_wis(stored)) return stored;
  return call_text(cx, "decrypt_wis", stored);
}

RemoteSettings remote_settings(Context& cx) {
  return {trade::var_text(cx, "con_name"), trade::var_text(cx, "con_uid"), remote_password(cx)};
}

size_t max_remote_password() {
  return shell::users::max_wis_password();
}

ConnectionCheck test_remote_connection(const RemoteSettings& r) {
  ConnectionCheck out;
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    // ODBC requires the version to be declared before a connection handle can be allocated from
    // the environment.
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
      const std::string cs = connection_string(r);
      // SQLDriverConnect takes a non-const buffer, hence the copy; SQL_NTS makes it read up to the
      // zero added here.
      std::vector<SQLCHAR> in(cs.begin(), cs.end());
      in.push_back(0);
      out.ok = SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, in.data(), SQL_NTS, nullptr, 0, nullptr,
                                              SQL_DRIVER_NOPROMPT));
      if (out.ok) SQLDisconnect(dbc);
      // Handles go in reverse order of creation: disconnect, connection, then environment, which
      // cannot be freed while a connection handle remains.
      SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
  }
  if (out.ok) out.handle = ++connections_opened;
  out.status = out.ok ? "połączenie jest dostępne (" + std::to_string(out.handle) + ")"
                      : "nie mogę nawiązać połączenia...";
  return out;
}

// The password is sealed before the first variable is set, so a refusal leaves all three as they
// were. An empty password skips sealing and is stored empty.
bool save_remote_settings(Context& cx, const RemoteSettings& r) {
  const std::string clear = text::alltrim(r.pwd);
  std::string sealed;
  if (!clear.empty()) {
    // A password over the limit leaves sealed empty and so meets the same refusal as a failed
    // crypt_wis. size() counts bytes, not characters.
    sealed =
        clear.size() > max_remote_password() ? std::string() : call_text(cx, "crypt_wis", clear);
    if (sealed.empty()) {
      if (cx.dialogs)
        cx.dialogs->tell("Nie mogę zabezpieczyć hasła - parametry nie zostały zapisane...",
                         "Nic z tego...", 4);
      return false;
    }
  }
  trade::set_var(cx, "con_name", Value(r.dsn));
  trade::set_var(cx, "con_uid", Value(r.uid));
  trade::set_var(cx, "con_pwd", Value(sealed));
  return shell::settings::write_group(cx, shell::settings::groups::kConPar);
}

}  // namespace qel::catalogue
