/*
 * Turns field lines into a table structure and opens a tagged work cursor from it, closing an
 * older cursor of the same alias first so that a list can be rebuilt by a second call.
 */
#include "catalogue/picker/picker_work_cursor.h"

#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"

namespace qel::catalogue {

store::Structure structure_of(std::initializer_list<const char*> lines) {
  store::Structure st;
  for (const char* l : lines) {
    store::FieldDef d;
    // A line that does not parse is left out, and the fields after it move up one place.
    if (store::parse_field_line(l, d)) st.push_back(d);
  }
  return st;
}

bool make_cursor(Context& cx, const std::string& alias, const store::Structure& fields,
                 std::initializer_list<std::pair<const char*, const char*>> tags) {
  store::Session& s = *cx.session;
  store::AreaGuard guard(s);
  close_alias(cx, alias);
  s.select(0);
  if (!s.create_cursor(alias, fields)) return false;
  store::WorkArea* wa = s.area(alias);
  if (!wa) return false;
  for (const auto& [tag, key] : tags)
    if (!s.index_on(*wa, tag, key)) return false;
  if (tags.size() > 0) s.set_order(*wa, 1);
  return true;
}

void close_alias(Context& cx, const std::string& alias) {
  if (!cx.session) return;
  if (const int n = cx.session->area_of(alias)) cx.session->close(n);
}

}  // namespace qel::catalogue
