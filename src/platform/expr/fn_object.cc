// CREATEOBJECT(class [, args…]): an object of a registered window class,
// its remaining arguments handed to its opening.
// NEWOBJECT(class [, library [, application [, args…]]]): the same, the
// class looked for first in the library ("<library>.<class>", the library
// named without folder and extension), then among the system's classes.
#include <array>
#include <cctype>
#include <string>

#include "platform/core/context.h"
#include "platform/core/registry.h"

#include "platform/expr/builtins.h"
#include "platform/expr/objects.h"
#include "platform/expr/text_util.h"

namespace qel::expr {

namespace {

bool fn_createobject(Call& c) {
  const std::string* name = c.text(0);
  if (!name) return false;
  ObjectSpace* os = objects(c.env.context());
  if (!os)
    return c.fail(err::kClassNotFound,
                  "Nie znaleziono definicji klasy '" + name_upper(*name) + "'.");
  std::vector<Value> args(c.args.begin() + 1, c.args.end());
  return os->create(*name, args, c.out, c.why);
}

std::string library_of(std::string_view module) {
  std::string m(module);
  const size_t slash = m.find_last_of("\\/");
  if (slash != std::string::npos) m = m.substr(slash + 1);
  const size_t dot = m.rfind('.');
  if (dot != std::string::npos) m = m.substr(0, dot);
  for (char& ch : m) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  while (!m.empty() && m.back() == ' ') m.pop_back();
  return m;
}

bool fn_newobject(Call& c) {
  const std::string* name = c.text(0);
  if (!name) return false;
  ObjectSpace* os = objects(c.env.context());
  if (!os)
    return c.fail(err::kClassNotFound,
                  "Nie znaleziono definicji klasy '" + name_upper(*name) + "'.");
  std::string cls = *name;
  if (c.args.size() > 1 && c.args[1].is_text()) {
    const std::string lib = library_of(c.args[1].text());
    if (!lib.empty() && c.env.context().registry().find("class:" + lib + "." + *name))
      cls = lib + "." + name_lower(*name);
  }
  std::vector<Value> args;
  if (c.args.size() > 3) args.assign(c.args.begin() + 3, c.args.end());
  return os->create(cls, args, c.out, c.why);
}

constexpr std::array kObject{
    Builtin{"createobject", fn_createobject, 1, kMany, 0},
    Builtin{"newobject", fn_newobject, 1, kMany, 0},
};

}  // namespace

std::span<const Builtin> object_functions() {
  return kObject;
}

}  // namespace qel::expr
