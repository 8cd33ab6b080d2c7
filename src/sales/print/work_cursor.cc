/*
 * Creates and closes named work cursors. work_cursor parses every field line before it creates
 * anything, so one bad line returns false, yet by then the old cursor under that alias is already
 * closed.
 */
#include "sales/print/work_cursor.h"

#include "platform/store/field.h"
#include "trade/trade_env.h"

namespace qel::sales {

bool work_cursor(Context& cx, const std::string& alias, std::initializer_list<const char*> fields) {
  store::Session& s = *cx.session;
  close_cursor(cx, alias);
  trade::AreaGuard guard(cx);
  s.select(0);
  store::Structure st;
  for (const char* line : fields) {
    store::FieldDef d;
    if (!store::parse_field_line(line, d)) return false;
    st.push_back(d);
  }
  return s.create_cursor(alias, st);
}

void close_cursor(Context& cx, const std::string& alias) {
  if (const int a = cx.session->area_of(alias)) cx.session->close(a);
}

}  // namespace qel::sales
