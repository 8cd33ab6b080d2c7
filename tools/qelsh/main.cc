// qelsh: runs statements of the store's command interpreter with the current
// folder as the data folder. LIST, DISPLAY and ? print on standard output;
// boxes and failed statements print one line each on standard error.
// Windows are built on Qt's offscreen platform and never shown (see kUsage).
// Exit status: 0 when every statement ran, 1 after a failed one or the
// program's fatal end, 2 for a command line that cannot be used.
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "console_dialogs.h"
#include "options.h"
#include "platform/core/context.h"
#include "platform/interp/interpreter.h"
#include "platform/interp/reader.h"
#include "platform/interp/statement_text.h"
#include "platform/store/session.h"
#include "platform/ui/window_objects.h"
#include "platform/ui/window_registry.h"
#include "platform/ui/windowless.h"
#include "platform/vars/var_store.h"
#include "program_hooks.h"

namespace {

using qel::qelsh::Options;

// Lines of standard input; a line ending in ';' goes on in the next one.
std::vector<std::string> read_statements(std::istream& in) {
  std::vector<std::string> out;
  std::string line, pending;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t end = line.find_last_not_of(" \t");
    if (end != std::string::npos && line[end] == ';') {
      pending += line.substr(0, end) + " ";
      continue;
    }
    out.push_back(pending + line);
    pending.clear();
  }
  if (!pending.empty()) out.push_back(pending);
  return out;
}

void report_failure(const std::vector<qel::ErrorEvent>& events, const qel::ErrorEvent& last) {
  const std::vector<qel::ErrorEvent>& shown = events.empty() ? std::vector{last} : events;
  for (const qel::ErrorEvent& e : shown) {
    std::string line = "error " + std::to_string(e.number) + ": " + e.message;
    if (!e.statement.empty()) line += " [" + e.statement + "]";
    std::fprintf(stderr, "%s\n", line.c_str());
  }
  std::fflush(stderr);
}

// DO check_sys: the structure verification, whose repair paths need the handler.
bool runs_check_sys(const std::vector<std::string>& statements) {
  for (const std::string& s : statements) {
    qel::interp::Reader r(s);
    if (r.keyword("DO") && r.name() == "check_sys") return true;
  }
  return false;
}

// Queued work of the windows (closing, deferred deletion) done between statements.
void settle() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Qt's own remarks (offscreen platform, missing runtime folder) are no output of the statements.
void quiet_qt(QtMsgType type, const QMessageLogContext&, const QString& msg) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "qelsh: %s\n", msg.toLocal8Bit().constData());
}

int run(const Options& o, const std::filesystem::path& program_dir) {
  std::vector<std::string> statements =
      o.command ? qel::interp::split_statements(*o.command) : read_statements(std::cin);

  qel::Context cx;
  qel::vars::attach_vars(cx);
  qel::store::attach_session(cx);
  cx.windows = std::make_shared<qel::ui::WindowRegistry>();
  cx.dialogs = std::make_shared<qel::qelsh::ConsoleDialogs>(stderr, o.answer, o.reply);
  qel::qelsh::register_procedures(cx, program_dir);
  qel::qelsh::load_installation(cx, program_dir);
  qel::ui::attach_objects(cx);
  bool handler = false;
  if (o.handler.value_or(runs_check_sys(statements))) {
    handler = qel::qelsh::install_handler(cx);
    if (!handler) std::fprintf(stderr, "qelsh: this build has no global error handler\n");
  }
  bool ended = false, fatal = false;
  qel::qelsh::on_program_end(cx, [&](bool f) { ended = true, fatal = fatal || (f && handler); });

  std::vector<qel::ErrorEvent> events;
  qel::ErrorHandler previous = cx.errors().handler();
  cx.errors().set_handler([&](const qel::ErrorEvent& e) {
    events.push_back(e);
    return previous ? previous(e) : qel::ErrorAction::Continue;
  });

  int status = 0;
  {
    qel::interp::Interpreter interp(
        cx, [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); });
    for (const std::string& s : statements) {
      events.clear();
      bool ok = interp.run(s);
      std::fflush(stdout);
      settle();
      if (!ok) {
        status = 1;
        report_failure(events, cx.errors().last());
      }
      if (ended || (!ok && !o.keep_going)) break;
    }
    interp.end_line();
  }
  std::fflush(stdout);
  cx.windows->close_all();
  for (QWidget* w : cx.windows->open_windows()) w->close();
  settle();
  return fatal ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Options o = qel::qelsh::parse_options(args);
  if (o.help) {
    std::fputs(qel::qelsh::kUsage, stdout);
    return 0;
  }
  if (!o.error.empty()) {
    std::fprintf(stderr, "qelsh: %s\n%s", o.error.c_str(), qel::qelsh::kUsage);
    return 2;
  }
  std::error_code ec;
  std::filesystem::path self = std::filesystem::absolute(argv[0], ec).parent_path();
  // Windows are built but never shown, whatever display the shell has.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(quiet_qt);
  int qt_argc = 1;
  char* qt_argv[] = {argv[0], nullptr};
  QApplication app(qt_argc, qt_argv);
  qel::ui::set_windowless(true);
  try {
    return run(o, self);
  } catch (const std::logic_error& e) {
    // The program's registration refuses a name given twice.
    std::fprintf(stderr, "qelsh: %s\n", e.what());
    return 1;
  }
}
