// qelsh: runs statements of the store's command interpreter with the current
// folder as the data folder. LIST, DISPLAY and ? print on standard output;
// boxes and failed statements print one line each on standard error.
// Exit status: 0 when every statement ran, 1 after a failed one, 2 for a
// command line that cannot be used.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "console_dialogs.h"
#include "options.h"
#include "platform/core/context.h"
#include "platform/store/interp/interpreter.h"
#include "platform/store/interp/statement_text.h"
#include "platform/store/session.h"
#include "platform/vars/var_store.h"
#include "register_all.h"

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

int run(const Options& o, const std::filesystem::path& program_dir) {
  qel::Context cx;
  qel::vars::attach_vars(cx);
  qel::store::attach_session(cx);
  cx.dialogs = std::make_shared<qel::qelsh::ConsoleDialogs>(stderr, o.answer, o.reply);
  qel::qelsh::register_all(cx, program_dir);

  std::vector<qel::ErrorEvent> events;
  qel::ErrorHandler previous = cx.errors().handler();
  cx.errors().set_handler([&](const qel::ErrorEvent& e) {
    events.push_back(e);
    return previous ? previous(e) : qel::ErrorAction::Continue;
  });

  qel::interp::Interpreter interp(
      cx, [](std::string_view text) { std::fwrite(text.data(), 1, text.size(), stdout); });
  std::vector<std::string> statements =
      o.command ? qel::interp::split_statements(*o.command) : read_statements(std::cin);
  int status = 0;
  for (const std::string& s : statements) {
    events.clear();
    bool ok = interp.run(s);
    std::fflush(stdout);
    if (ok) continue;
    status = 1;
    report_failure(events, cx.errors().last());
    if (!o.keep_going) break;
  }
  interp.end_line();
  std::fflush(stdout);
  return status;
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
  return run(o, self);
}
