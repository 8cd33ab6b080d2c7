#include "shell/session/stop_file.h"

#include <cctype>
#include <string>

#include "platform/core/context.h"
#include "platform/store/os/os_file.h"
#include "platform/text/format.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folder_settings.h"

namespace qel::shell::session {

namespace {

constexpr uint64_t kLongest = 126;  // longer files read as 0

// The drive letter of the data folder as the settings name it ("d:\dane").
char data_drive(const Context& cx) {
  if (!cx.vars) return 'c';
  const std::string dir = cx.vars->get("sys_dir").text();
  if (dir.size() >= 2 && dir[1] == ':' && std::isalpha(static_cast<unsigned char>(dir[0])))
    return static_cast<char>(std::tolower(static_cast<unsigned char>(dir[0])));
  return 'c';
}

}  // namespace

std::filesystem::path drive_root(const Context& cx) {
  return settings::native_folder(cx, std::string(1, data_drive(cx)) + ":\\");
}

std::filesystem::path find_stop_file(const Context& cx, std::string_view code) {
  const std::string name = "STOP." + std::string(code);
  std::error_code ec;
  for (const auto& folder : {cx.data_dir(), drive_root(cx)}) {
    const auto p = settings::file_in(folder, name);
    if (!p.empty() && std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

int read_stop_minutes(const std::filesystem::path& file) {
  store::OsFile f;
  if (f.open(file, store::OsFile::Access::Read) != store::OsFile::OpenResult::Ok) return kUnread;
  const uint64_t size = f.size();
  if (size < 1 || size > kLongest) return 0;
  char head[2] = {' ', ' '};
  const long got = f.read_some_at(0, head, 2);
  if (got < 0) return kUnread;
  return static_cast<int>(text::val(std::string_view(head, static_cast<size_t>(got))));
}

bool write_stop_minutes(const std::filesystem::path& file, std::string_view two) {
  store::OsFile f;
  if (f.open(file, store::OsFile::Access::ReadWrite) != store::OsFile::OpenResult::Ok) return false;
  const bool ok = f.write_at(0, two.data(), two.size()) && f.sync();
  f.close();
  return ok;
}

std::string minutes_text(int n) {
  return text::str(n, 2);
}

}  // namespace qel::shell::session
