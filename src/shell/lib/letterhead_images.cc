#include "shell/lib/letterhead_images.h"

#include <system_error>

#include "platform/text/codepage.h"
#include "platform/vars/context_vars.h"
#include "shell/settings/folder_settings.h"

namespace qel::shell::lib {

namespace fs = std::filesystem;

fs::path setting_folder(Context& cx, const std::string& setting) {
  const std::string t = text::alltrim(setting);
  return t.empty() ? fs::path() : settings::native_folder(cx, t);
}

fs::path letterhead_folder(Context& cx, std::initializer_list<const char*> marks) {
  const int mg = static_cast<int>(vars::var_num(cx, "mag_akt", 1));
  if (mg >= 1 && mg <= 8) {
    const fs::path own = setting_folder(cx, vars::var_text(cx, "mb_logo_p" + std::to_string(mg)));
    std::error_code ec;
    for (const char* m : marks)
      if (!own.empty() && fs::exists(settings::file_in(own, m), ec)) return own;
  }
  return setting_folder(cx, vars::var_text(cx, "mb_logo_pth"));
}

std::vector<std::pair<std::string, Value>> letterhead_images(const fs::path& folder,
                                                             std::initializer_list<int> which) {
  std::vector<std::pair<std::string, Value>> v;
  for (int i : which) {
    fs::path f = settings::file_in(folder, "logo" + std::to_string(i) + ".jpg");
    std::error_code ec;
    if (!f.empty() && !fs::is_regular_file(f, ec)) f.clear();
    v.emplace_back("src_l" + std::to_string(i), Value(f.string()));
  }
  return v;
}

void set_letterhead_images(Context& cx) {
  for (auto& [name, value] : letterhead_images(letterhead_folder(cx)))
    vars::set_var(cx, name, std::move(value));
}

}  // namespace qel::shell::lib
