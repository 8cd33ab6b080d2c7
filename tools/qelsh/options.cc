#include "options.h"

namespace qel::qelsh {

const char* const kUsage =
    "usage: qelsh [-c 'statement; statement'] [-k] [-e | --handler | --no-handler]\n"
    "             [--answer yes|no|ok|cancel] [--reply text]\n"
    "Runs statements of the store's command interpreter in the current folder.\n"
    "Without -c, statements are read from standard input, one per line.\n"
    "The installation settings come from qel.ini beside qelsh, as the program's\n"
    "come from qel.ini beside it (drive c: is the folder c there unless mapped).\n"
    "Windows are built but never shown (Qt's offscreen platform): a modeless one\n"
    "stays open under its name, a modal one opened by its procedure closes as Esc\n"
    "would; o = CREATEOBJECT(\"class\") keeps one open to drive by dotted names\n"
    "(o.pole.Value = \"x\", o.bt_ok.Click(), ? get_users.Caption, o.Release()).\n"
    "-e, --handler: the global error handler P_ErrHandle reacts to failures, as in\n"
    "the program (on by itself for DO check_sys; --no-handler keeps it off).\n"
    "Exit status: 0, 1 after a failed statement or the program's fatal end,\n"
    "2 for a command line that cannot be used.\n";

namespace {

std::optional<ui::Answer> answer_named(const std::string& s) {
  if (s == "yes") return ui::Answer::Yes;
  if (s == "no") return ui::Answer::No;
  if (s == "ok") return ui::Answer::Ok;
  if (s == "cancel") return ui::Answer::Cancel;
  return std::nullopt;
}

}  // namespace

Options parse_options(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      size_t eq = a.find('=');
      if (eq != std::string::npos) return out = a.substr(eq + 1), true;
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "-c") {
      if (!value(v)) return o.error = "-c needs statements", o;
      o.command = v;
    } else if (a == "-k") {
      o.keep_going = true;
    } else if (a == "-e" || a == "--handler") {
      o.handler = true;
    } else if (a == "--no-handler") {
      o.handler = false;
    } else if (a == "-h" || a == "--help") {
      o.help = true;
    } else if (a.rfind("--answer", 0) == 0) {
      auto ans = value(v) ? answer_named(v) : std::nullopt;
      if (!ans) return o.error = "--answer takes yes, no, ok or cancel", o;
      o.answer = *ans;
    } else if (a.rfind("--reply", 0) == 0) {
      if (!value(v)) return o.error = "--reply needs a text", o;
      o.reply = v;
    } else {
      return o.error = "unknown option " + a, o;
    }
  }
  return o;
}

}  // namespace qel::qelsh
