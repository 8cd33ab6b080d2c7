#include "platform/expr/objects.h"

#include "platform/core/context.h"
#include "platform/core/registry.h"
#include "platform/expr/env.h"

namespace qel::expr {

namespace {

// The registry is the one table every layer reaches through the context;
// the space rides in it under a name the language cannot call (':').
constexpr const char* kEntry = "object:space";

struct Entry {
  std::shared_ptr<ObjectSpace> space;
  Value operator()(Context&, std::vector<Value>&) const { return Value(); }
};

}  // namespace

void install_objects(Registry& registry, std::shared_ptr<ObjectSpace> space) {
  registry.add(kEntry, Entry{std::move(space)});
}

ObjectSpace* objects(Context& cx) {
  const Procedure* p = cx.registry().find(kEntry);
  const Entry* e = p ? p->target<Entry>() : nullptr;
  return e ? e->space.get() : nullptr;
}

char type_letter(Context& cx, const Value& v) {
  ObjectSpace* os = v.is_text() ? objects(cx) : nullptr;
  return os && os->is_reference(v.text()) ? 'O' : v.type_letter();
}

bool object_head(Env& env, std::string_view name, std::string& head) {
  ObjectSpace* os = objects(env.context());
  if (!os) return false;
  if (std::optional<Value> v = env.variable(name)) {
    if (!v->is_text() || !os->is_reference(v->text())) return false;
    head = v->text();
    return true;
  }
  if (!os->names_object(name)) return false;
  head = std::string(name);
  return true;
}

}  // namespace qel::expr
