#include "shell/startup/register_startup.h"

#include <QApplication>

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/ui/window_registry.h"
#include "shell/startup/info_box_window.h"
#include "shell/startup/main_frame.h"
#include "shell/startup/splash_window.h"
#include "shell/startup/sys_dir_window.h"
#include "shell/startup/sys_menu.h"
#include "shell/startup/win_qel.h"

namespace qel::shell::startup {

namespace {

using A = const Args&;

bool windows_ready() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

void register_startup(Registry& r) {
  r.add("get_sys_dir", [](Context& cx, A a) { return Value(get_sys_dir(cx, a.text(0))); });
  r.add("sys_info", [](Context& cx, A) { return Value(sys_info(cx)); });
  r.add("info_prg", [](Context& cx, A a) { return Value(info_prg(cx, a.text(0))); });
  r.add("starter", [](Context& cx, A) { return Value(starter(cx)); });
  // The menu bar of the main frame, built again (the start-up builds it once).
  r.add("sys_menu", [](Context& cx, A) {
    auto* frame = cx.windows ? cx.windows->find_as<MainFrame>(kFrameHandle) : nullptr;
    if (!windows_ready() || !frame) return Value(false);
    sys_menu(cx, *frame->menuBar());
    return Value(true);
  });
  // The whole start-up in the current folder, with the switch given (tools only:
  // the program runs it from main()).
  r.add("win_qel", [](Context& cx, A a) {
    StartUp s{a.text(0), std::filesystem::current_path(), {}};
    return Value(win_qel(cx, s, nullptr));
  });
}

}  // namespace qel::shell::startup
