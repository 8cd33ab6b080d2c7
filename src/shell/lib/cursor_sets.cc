#include "shell/lib/cursor_sets.h"

#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"

namespace qel::shell::lib {

void close_set(Context& cx, const char* alias) {
  if (int a = cx.session->area_of(alias)) cx.session->close(a);
}

bool make_set(Context& cx, const char* alias, std::span<const char* const> lines) {
  store::Structure fields;
  for (const char* l : lines) {
    store::FieldDef f;
    if (!store::parse_field_line(l, f)) return false;
    fields.push_back(f);
  }
  return make_set(cx, alias, fields);
}

bool make_set(Context& cx, const char* alias, const store::Structure& fields) {
  close_set(cx, alias);
  store::AreaGuard guard(cx);
  cx.session->select(0);
  return cx.session->create_cursor(alias, fields);
}

}  // namespace qel::shell::lib
