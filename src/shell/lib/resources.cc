#include "shell/lib/resources.h"

#include <QCoreApplication>
#include <vector>

#include "platform/core/context.h"
#include "platform/text/codepage.h"
#include "platform/vars/var_store.h"

namespace qel::shell::lib {

std::filesystem::path resource_folder(const Context& cx, const Resource& r) {
  if (cx.vars && !r.setting.empty()) {
    const std::string set = text::alltrim(cx.vars->get(r.setting).text());
    if (!set.empty()) return std::filesystem::path(set) / r.sub;
  }
  std::vector<std::filesystem::path> tries;
  if (QCoreApplication::instance()) {
    const std::filesystem::path app = QCoreApplication::applicationDirPath().toStdString();
    tries = {app / r.top / r.sub, app / ".." / r.top / r.sub,
             app / ".." / "share" / "qel" / r.top / r.sub};
  }
  tries.push_back(std::filesystem::path(QEL_SOURCE_DIR) / r.top / r.sub);
  for (const auto& t : tries)
    if (r.holds(t)) return t.lexically_normal();
  return {};
}

}  // namespace qel::shell::lib
