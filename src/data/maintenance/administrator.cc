#include "data/maintenance/check_sys.h"
#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/text/codepage.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"

namespace qel::data {

namespace {

// Without the dialog: test_moto, or the identifier typed into an input line.
bool ask_identifier(Context& cx) {
  if (cx.vars && cx.vars->get("test_moto").logical()) return true;
  if (!cx.dialogs) return false;
  ui::InputRequest r;
  r.title = "Logowanie";
  r.prompt = "Identyfikator administratora";
  r.masked = true;
  r.upper = true;
  r.max_length = 4;
  auto typed = cx.dialogs->input_line(r);
  if (!typed) return false;
  std::string id = text::pad_right(text::upper(*typed), 4);
  Runtime& rt = runtime(cx);
  if (rt.admin_check) return rt.admin_check(id);
  std::string haslo = cx.vars ? cx.vars->get("line_haslo").text() : std::string();
  return id == text::pad_right(text::upper(haslo), 4);
}

}  // namespace

bool administrator_granted(Context& cx) {
  const Procedure* dialog = cx.registry().find("has_og");
  if (!dialog) return ask_identifier(cx);
  if (!cx.vars) vars::attach_vars(cx);
  cx.vars->declare("is_ok", Value(""));
  std::vector<Value> none;
  (*dialog)(cx, none);  // it answers only through is_ok
  return cx.vars->get("is_ok").text() == "X";
}

}  // namespace qel::data
