#include "shell/session/module_windows.h"

#include <QWidget>
#include <string>

#include "data/run_state.h"
#include "platform/core/context.h"
#include "platform/core/error.h"
#include "platform/text/codepage.h"
#include "platform/ui/window_registry.h"
#include "shell/lib/not_built.h"
#include "shell/settings/loader.h"

namespace qel::shell::session {

bool call_procedure(Context& cx, std::string_view name, std::vector<Value> args) {
  if (!cx.registry().has(std::string(name))) {
    lib::run_or_tell(cx, name);
    return false;
  }
  const Value r = lib::run_or_tell(cx, name, std::move(args));
  return !r.is_logical() || r.logical();
}

bool focus_open_window(Context& cx, std::string_view handle) {
  if (!cx.windows) return false;
  QWidget* w = cx.windows->find(std::string(handle));
  if (!w) return false;
  cx.windows->bring_to_front(std::string(handle));
  if (auto* end = w->findChild<QWidget*>(QStringLiteral("bt_end"))) end->setFocus();
  return true;
}

bool log_in(Context& cx) {
  // Its result says nothing: the user variables tell who is logged in.
  if (!cx.registry().has("get_user")) return call_procedure(cx, "get_user");
  call_procedure(cx, "get_user", {Value(data::text_var(cx, "ap_name"))});
  return !(text::alltrim(data::text_var(cx, "has_imie")).empty() &&
           text::alltrim(data::text_var(cx, "has_nazwisko")).empty());
}

void preset_warehouse(Context& cx) {
  for (int n = 2; n <= 99; ++n) {
    if (settings::marker_exists(cx, "M" + std::to_string(n) + ".MEM")) {
      data::set_number_var(cx, "mag_akt", n);
      return;
    }
  }
}

}  // namespace qel::shell::session
