#include "options.h"

namespace qel::qelsh {

const char* const kUsage =
    "usage: qelsh [-c 'statement; statement'] [-k] [--answer yes|no|ok|cancel] [--reply text]\n"
    "Runs statements of the store's command interpreter in the current folder.\n"
    "Without -c, statements are read from standard input, one per line.\n";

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
