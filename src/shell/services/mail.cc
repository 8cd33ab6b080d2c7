#include "shell/services/mail.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/core/context.h"
#include "platform/core/error.h"
#include "shell/services/state.h"

namespace qel::shell::services {
namespace {

// xdg-email's exit code when it finds no mail client on the desktop.
constexpr int kNoMailClient = 3;

bool runnable(const std::string& p) {
  std::error_code ec;
  return access(p.c_str(), X_OK) == 0 && !std::filesystem::is_directory(p, ec);
}

bool program_there(const std::string& name) {
  if (name.empty()) return false;
  if (name.find('/') != std::string::npos) return runnable(name);
  const char* env = std::getenv("PATH");
  const std::string dirs = env ? env : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
    if (runnable(dir + "/" + name)) return true;
    start = end + 1;
  }
  return false;
}

// An address that looks like an option is given as a mailto: address.
std::string address_argument(const std::string& a) {
  return !a.empty() && a[0] == '-' ? "mailto:" + a : a;
}

void no_mail_program(Context& cx) {
  cx.errors().raise(err::kMailClient, error_text(err::kMailClient), "SEND MAIL", "s_mail");
}

}  // namespace

std::vector<std::string> mail_arguments(const std::string& program, const MailMessage& m) {
  std::vector<std::string> a = {program, "--utf8"};
  for (const std::string& c : m.cc)
    if (!c.empty()) a.insert(a.end(), {"--cc", c});
  a.insert(a.end(), {"--subject", m.subject});
  if (!m.body.empty()) a.insert(a.end(), {"--body", m.body});
  for (const auto& f : m.attachments) a.insert(a.end(), {"--attach", f.string()});
  for (const std::string& t : m.to)
    if (!t.empty()) a.push_back(address_argument(t));
  return a;
}

bool send_mail(Context& cx, const MailMessage& m) {
  State& st = state(cx);
  for (const auto& f : m.attachments) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(f, ec)) {
      cx.errors().raise(err::kFileNotFound, "Brak pliku: " + f.string(), "SEND MAIL", "s_mail");
      return false;
    }
  }
  if (!program_there(st.mail_program)) {
    no_mail_program(cx);
    return false;
  }
  device::Command c;
  c.argv = mail_arguments(st.mail_program, m);
  const device::RunResult r = st.programs->run(c, st.mail_timeout_ms);
  if (!r.started) return false;
  if (r.finished && r.exit_code == 0) return true;
  if (r.finished && r.exit_code == kNoMailClient) {
    no_mail_program(cx);
  } else {
    cx.errors().raise(err::kWriteError, "Program pocztowy nie przyjął wiadomości.", "SEND MAIL",
                      "s_mail");
  }
  return false;
}

}  // namespace qel::shell::services
