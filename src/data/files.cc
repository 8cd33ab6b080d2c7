#include "data/files.h"

#include <cctype>
#include <string>

#include "platform/core/context.h"
#include "platform/store/paths.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"

namespace qel::data {

std::string drive_variable(char drive) {
  return std::string("qel_drive_") +
         static_cast<char>(std::tolower(static_cast<unsigned char>(drive)));
}

std::filesystem::path data_file(const Context& cx, std::string_view name) {
  // A settings path on a drive ("c:\import") lies in the folder that drive stands for.
  if (name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0])) &&
      cx.vars) {
    const Value* folder = cx.vars->find(drive_variable(name[0]));
    const std::string root = folder ? text::alltrim(folder->text()) : std::string();
    if (!root.empty()) {
      std::string rest(name.substr(2));
      for (char& c : rest)
        if (c == '\\') c = '/';
      rest.erase(0, rest.find_first_not_of('/'));
      return store::find_case_insensitive((std::filesystem::path(root) / rest).lexically_normal());
    }
  }
  return store::find_case_insensitive(store::native_path(cx.data_dir(), std::string(name)));
}

bool data_file_exists(const Context& cx, std::string_view name) {
  std::error_code ec;
  return !name.empty() && std::filesystem::exists(data_file(cx, name), ec);
}

}  // namespace qel::data
