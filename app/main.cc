// The qel program: one optional start switch, "I" (rebuild the indexes and
// end) or "L" (start in the counter sale), either case. The folder it is
// started in holds WIN_QEL.MEM; the installation settings (qel.ini) lie
// beside the program. Exit status 1 after the fatal end of the error handler
// and when the program was built with a name registered twice.
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/runtime.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/ui/attach.h"
#include "platform/ui/window_registry.h"
#include "platform/vars/var_store.h"
#include "program/register_program.h"
#include "shell/startup/main_frame.h"
#include "shell/startup/translations.h"
#include "shell/startup/win_qel.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("qel");
  qel::shell::startup::load_polish_translations(app);
  // The program ends by its own commands (or the frame's close box), never
  // because the last window of the moment closed.
  QApplication::setQuitOnLastWindowClosed(false);
  namespace fs = std::filesystem;
  const fs::path program_dir = fs::path(QCoreApplication::applicationDirPath().toStdString());

  qel::Context cx;
  qel::ui::attach_qt(cx);
  qel::vars::attach_vars(cx);
  qel::store::attach_session(cx);
  try {
    qel::program::register_all(cx, program_dir);
  } catch (const qel::program::DuplicateName& e) {
    // A program so wired must not start: it says why and ends.
    std::fprintf(stderr, "qel: %s\n", e.what());
    const QString platform = QGuiApplication::platformName();
    if (platform != "offscreen" && platform != "minimal")
      QMessageBox::critical(nullptr, "QEL", QString::fromUtf8(e.what()));
    return 1;
  }
  bool fatal = false;
  qel::data::runtime(cx).quit = [&cx, &fatal] {
    // The fatal end and a repair's end switch the handler off before ending.
    fatal = !qel::data::runtime(cx).handler_on;
    QCoreApplication::exit(fatal ? 1 : 0);
  };

  qel::shell::startup::StartUp s;
  if (argc > 1) s.start_switch = argv[1];
  std::error_code ec;
  s.start_dir = fs::current_path(ec);
  s.installation_file = program_dir / "qel.ini";

  int status = 0;
  {
    qel::shell::startup::MainFrame frame;
    if (qel::shell::startup::win_qel(cx, s, &frame)) status = app.exec();
    if (cx.windows) cx.windows->close_all();
  }
  qel::data::close_all(cx);
  return fatal ? 1 : status;
}
