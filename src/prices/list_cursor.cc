/*
 * Makes, empties and closes work cursors found by alias, so that a cursor still open is reused and
 * not created again.
 */
#include "prices/list_cursor.h"

#include "platform/store/area_guard.h"
#include "platform/store/session.h"

namespace qel::prices {

store::FieldDef fd(const std::string& name, char type, int len, int dec) {
  store::FieldDef f;
  f.name = name;
  f.type = type;
  f.len = len;
  f.dec = dec;
  return f;
}

void fresh_cursor(Context& cx, const char* alias, const store::Structure& f) {
  store::Session& s = *cx.session;
  store::AreaGuard back(s);
  if (!s.area_of(alias)) {
    s.select(0);
    s.create_cursor(alias, f);
  }
  s.zap(alias);
}

void close_alias(Context& cx, const char* alias) {
  // Area 0 means the alias is not open, and then nothing is closed.
  if (int a = cx.session->area_of(alias)) cx.session->close(a);
}

}  // namespace qel::prices
