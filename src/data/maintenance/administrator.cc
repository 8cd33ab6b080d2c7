#include "data/console/has_og_window.h"
#include "data/maintenance/check_sys.h"
#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/vars/var_store.h"

namespace qel::data {

bool administrator_granted(Context& cx) {
  const Procedure* dialog = cx.registry().find("has_og");
  // Without the dialog: test_moto, or the identifier typed into an input line.
  if (!dialog) return ask_identifier_line(cx);
  if (!cx.vars) vars::attach_vars(cx);
  cx.vars->declare("is_ok", Value(""));
  std::vector<Value> none;
  (*dialog)(cx, none);  // it answers only through is_ok
  return cx.vars->get("is_ok").text() == "X";
}

}  // namespace qel::data
