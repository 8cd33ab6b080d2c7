#include "data/console/confirm_code.h"

#include <vector>

#include "data/run_state.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {
constexpr int kCodeTries = 10;
}

std::string console_code(Context& cx) {
  const Value* v = cx.vars ? cx.vars->find(kConsoleCodeSetting) : nullptr;
  return v && v->is_text() && !v->text().empty() ? v->text() : std::string(kConsoleCodeDefault);
}

bool code_matches(std::string_view typed, std::string_view code) {
  std::string t = text::upper(typed), c = text::upper(code);
  return t.compare(0, c.size(), c) == 0 && t.size() >= c.size();
}

bool ask_code(Context& cx, const std::string& ops, const std::string& code) {
  set_flag(cx, "glob_tak", false);
  if (const Procedure* p = cx.registry().find("tak_nie")) {
    std::vector<Value> args{Value(ops), Value(code)};
    (*p)(cx, args);
    return flag(cx, "glob_tak");
  }
  if (!cx.dialogs) return false;
  ui::InputRequest r;
  r.title = ops;
  r.prompt = "Jeśli chcesz to zrobić to musisz wpisać poniżej (bez błędów) specjalne hasło...";
  r.masked = true;
  // A wrong code leaves the dialog open for another try, without a word; the
  // tries are bounded so that a stand-in answering alike cannot hold the run.
  for (int tries = 0; tries < kCodeTries; ++tries) {
    auto typed = cx.dialogs->input_line(r);
    if (!typed) return false;
    if (!code_matches(*typed, code)) continue;
    set_flag(cx, "glob_tak", true);
    return true;
  }
  return false;
}

}  // namespace qel::data
