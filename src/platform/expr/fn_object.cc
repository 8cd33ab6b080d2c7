// CREATEOBJECT(class [, args…]): an object of a registered window class,
// its remaining arguments handed to its opening.
#include <array>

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

constexpr std::array kObject{
    Builtin{"createobject", fn_createobject, 1, kMany, 0},
};

}  // namespace

std::span<const Builtin> object_functions() {
  return kObject;
}

}  // namespace qel::expr
