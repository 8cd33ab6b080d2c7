#include "shell/lib/ftp_delete.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"

namespace qel::shell::lib {
namespace {

bool library_ready() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
  return ok;
}

void tell_no_library(Context& cx) {
  if (cx.dialogs) cx.dialogs->tell("Brak dostępu do biblioteki WinInet.Dll", "Nic z tego...", 4);
}

// The listing is not wanted: its bytes are dropped.
size_t drop(char*, size_t size, size_t n, void*) {
  return size * n;
}

std::string var_text(const Context& cx, const char* name) {
  return cx.vars ? text::alltrim(cx.vars->get(name).text()) : std::string();
}

}  // namespace

bool ftp_delete(Context& cx, const FtpTarget& t) {
  CURL* c = library_ready() ? curl_easy_init() : nullptr;
  if (!c) {
    tell_no_library(cx);
    return false;
  }
  std::string path = t.remote_file;
  while (!path.empty() && path.front() == '/') path.erase(0, 1);
  const std::string url = "ftp://" + t.host + "/";
  const std::string command = "DELE " + path;
  curl_slist* quote = curl_slist_append(nullptr, command.c_str());
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_USERNAME, t.user.c_str());
  curl_easy_setopt(c, CURLOPT_PASSWORD, t.password.c_str());
  curl_easy_setopt(c, CURLOPT_QUOTE, quote);
  curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, drop);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(t.timeout_s));
  curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(t.timeout_s));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  const CURLcode rc = curl_easy_perform(c);
  curl_slist_free_all(quote);
  curl_easy_cleanup(c);
  return rc == CURLE_OK;
}

bool del_ftp(Context& cx, std::string_view file) {
  std::string folder = var_text(cx, "con_fol");
  for (char& ch : folder)
    if (ch == '\\') ch = '/';
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return ftp_delete(
      cx, {var_text(cx, "con_name"), var_text(cx, "con_uid"),
           cx.vars ? cx.vars->get("con_pwd").text() : std::string(), folder + std::string(file)});
}

}  // namespace qel::shell::lib
