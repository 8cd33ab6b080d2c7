#include "shell/services/ftp.h"

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "shell/services/state.h"
#include "shell/settings/folder_settings.h"

namespace qel::shell::services {
namespace {

constexpr const char* kTitle = "Nic z tego...";
constexpr int kBoxSeconds = 4;

void box(Context& cx, const std::string& text) {
  if (cx.dialogs) cx.dialogs->tell(text, kTitle, kBoxSeconds);
}

ui::Notice status(Context& cx, const std::string& text, int ms = 0) {
  return cx.dialogs ? cx.dialogs->notice(text, ms) : ui::Notice();
}

void trim(FtpServer& s) {
  s.host = text::alltrim(s.host);
  s.user = text::alltrim(s.user);
  s.password = text::alltrim(s.password);
}

// A local file as the caller names it ("c:\dane\x.txt" or a native path).
std::filesystem::path local_path(const Context& cx, const std::string& name) {
  return settings::native_folder(cx, name);
}

}  // namespace

bool plain_file_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool ftp_get(Context& cx, FtpServer server, std::string remote, std::string local, int type) {
  trim(server);
  remote = text::alltrim(remote);
  local = text::alltrim(local);
  if (!FtpConnection::library_ready()) {
    box(cx, "Brak dostępu do biblioteki WinInet.Dll...");
    return false;
  }
  auto c = FtpConnection::open(server);
  if (!c) {
    box(cx, "Brak połączenia z serwerem: " + server.host);
    return false;
  }
  ui::Notice line = status(cx, "Transfer pliku: " + remote + " do: " + local + "...");
  const std::filesystem::path target = local_path(cx, local);
  const bool ok = !target.empty() && c->get(remote, target, type);
  line.close();
  if (ok)
    status(cx, "Gotowe...", 1000);
  else
    status(cx, "Nie można pobrać wskazanego pliku...", 2000);
  return ok;
}

std::shared_ptr<FtpConnection> connect2ftp(Context& cx, FtpServer server) {
  if (!FtpConnection::library_ready()) {
    box(cx, "Brak dostępu do biblioteki WinInet.Dll");
    return nullptr;
  }
  auto c = FtpConnection::open(server);
  if (!c) box(cx, "Brak dostępu do serwera: " + server.host);
  return c;
}

bool ftp_put(Context& cx, FtpServer server, std::string local, std::string remote, int type) {
  trim(server);
  local = text::alltrim(local);
  remote = text::alltrim(remote);
  auto c = connect2ftp(cx, server);
  if (!c) return false;
  ui::Notice line = status(cx, "transfer danych, czekaj....");
  const std::filesystem::path source = local_path(cx, local);
  const bool ok = !source.empty() && c->put(source, remote, type);
  line.close();
  if (ok)
    status(cx, local + " transfer zakończony.", 2000);
  else
    status(cx, "Serwer nie przyjął pliku: " + remote, 2000);
  return ok;
}

bool ftp_create_dir(Context& cx, const FtpServer& server, const std::string& folder) {
  if (!FtpConnection::library_ready()) {
    box(cx, "Brak dostępu do biblioteki WinInet.DLL...");
    return false;
  }
  auto c = FtpConnection::open(server);
  if (!c) {
    box(cx, "Brak dostępu do serwera FTP...");
    return false;
  }
  return c->make_dir(folder);
}

void downloads(Context& cx, std::string_view file, std::string_view local_folder) {
  bool ok = false;
  const std::shared_ptr<FtpConnection> c = state(cx).ftp_session;
  if (!plain_file_name(file)) {
    cx.errors().raise(err::kInvalidPath, "Niedozwolona nazwa pliku z serwera: " + std::string(file),
                      "downloads", "internet");
  } else if (c) {
    const std::filesystem::path folder = local_path(cx, std::string(local_folder));
    std::string remote = c->current();
    if (remote.empty() || remote.back() != '/') remote += '/';
    ok = !folder.empty() &&
         c->get(remote + std::string(file), folder / std::string(file), kFtpAscii);
  }
  if (cx.vars) cx.vars->set("llsuccess", Value(ok));
}

}  // namespace qel::shell::services
