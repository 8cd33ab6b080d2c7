#include "shell/services/state.h"

#include <QApplication>

#include "platform/core/context.h"
#include "shell/services/text_viewer_window.h"

namespace qel::shell::services {

State::State(Context& cx)
    : programs(std::make_shared<device::PosixProgramRunner>(cx.errors())),
      printers(std::make_shared<device::QtPrinterList>()) {
  show_text_file = [&cx](const std::filesystem::path& file) {
    // Logic run without windows (tools, tests) has nothing to show it in.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) open_text_viewer(cx, file);
  };
}

State& state(Context& cx) {
  return cx.slot<State>();
}

}  // namespace qel::shell::services
