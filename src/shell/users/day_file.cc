#include "shell/users/day_file.h"

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"
#include "shell/settings/folder_settings.h"

namespace qel::shell::users {

namespace {

constexpr const char* kLogsFolder = "c:\\tarmel\\logs";
constexpr const char* kVariable = "day_has_login";

}  // namespace

std::filesystem::path logs_folder(const Context& cx) {
  const std::filesystem::path f = settings::native_folder(cx, kLogsFolder);
  std::error_code ec;
  return !f.empty() && std::filesystem::is_directory(f, ec) ? f : std::filesystem::path();
}

std::filesystem::path day_file(Context& cx, const std::filesystem::path& folder) {
  return settings::file_in(folder, cx.clock().today().dtos() + ".has");
}

std::optional<std::string> read_day_login(Context& cx) {
  const std::filesystem::path folder = logs_folder(cx);
  if (folder.empty()) return std::nullopt;
  const std::filesystem::path file = day_file(cx, folder);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  // Read apart from the program's variables: only the one value is wanted.
  vars::VarStore day(&cx.errors());
  if (!day.restore(file)) return std::nullopt;
  const Value* v = day.find(kVariable);
  if (!v) return std::nullopt;
  return text::alltrim(v->text());
}

bool write_day_login(Context& cx, const std::string& login) {
  const std::filesystem::path folder = logs_folder(cx);
  if (folder.empty()) return false;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && text::lower(e.path().extension().string()) == ".has")
      std::filesystem::remove(e.path(), ec);
  vars::VarStore day(&cx.errors());
  day.declare(kVariable, Value(login));
  return day.save(day_file(cx, folder));
}

void erase_day_file(Context& cx) {
  const std::filesystem::path folder = logs_folder(cx);
  if (folder.empty()) return;
  std::error_code ec;
  std::filesystem::remove(day_file(cx, folder), ec);
}

}  // namespace qel::shell::users
