#include "platform/device/command_line.h"

namespace qel::device {
namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// The program name: up to the closing quote or the first blank.
size_t read_program(std::string_view s, size_t i, std::string& out) {
  bool quoted = false;
  for (; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && is_blank(c)) {
      break;
    } else {
      out += c;
    }
  }
  return i;
}

// One argument after the program name, with the backslash and quote rules.
size_t read_argument(std::string_view s, size_t i, std::string& out) {
  bool quoted = false;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\\') {
      size_t n = 0;
      while (i < s.size() && s[i] == '\\') ++n, ++i;
      if (i < s.size() && s[i] == '"') {
        out.append(n / 2, '\\');
        if (n % 2 == 1) {
          out += '"';
          ++i;
        }
      } else {
        out.append(n, '\\');
      }
    } else if (c == '"') {
      if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
        out += '"';
        i += 2;
      } else {
        quoted = !quoted;
        ++i;
      }
    } else if (!quoted && is_blank(c)) {
      break;
    } else {
      out += c;
      ++i;
    }
  }
  return i;
}

bool needs_quotes(const std::string& a) {
  return a.empty() || a.find_first_of(" \t\"") != std::string::npos;
}

void append_quoted(std::string& out, const std::string& a) {
  if (!needs_quotes(a)) {
    out += a;
    return;
  }
  out += '"';
  size_t backslashes = 0;
  for (char c : a) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled and the quote escaped.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');  // before the closing quote
  out += '"';
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view line) {
  std::vector<std::string> args;
  size_t i = 0;
  while (i < line.size() && is_blank(line[i])) ++i;
  if (i == line.size()) return args;
  args.emplace_back();
  i = read_program(line, i, args.back());
  while (true) {
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i == line.size()) break;
    args.emplace_back();
    i = read_argument(line, i, args.back());
  }
  return args;
}

std::string join_command_line(const std::vector<std::string>& args) {
  std::string out;
  for (size_t k = 0; k < args.size(); ++k) {
    if (k > 0) out += ' ';
    if (k == 0) {
      std::string name;
      for (char c : args[0])
        if (c != '"') name += c;
      out += needs_quotes(name) ? "\"" + name + "\"" : name;
    } else {
      append_quoted(out, args[k]);
    }
  }
  return out;
}

}  // namespace qel::device
