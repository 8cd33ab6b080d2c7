/*
 * Adds one record through app_bl, fills it with the given fields and unlocks the table, while a
 * guard brings the caller's area back.
 */
#include "service/workshop/append_row.h"

#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"

namespace qel::service {

bool append_row(Context& cx, std::string_view alias, const store::Fields& fields) {
  store::Session& s = *cx.session;
  if (!store::is_open(s, alias)) return false;
  store::AreaGuard back(s);
  s.select(alias);
  // The record count is the test of success: if app_bl leaves it unchanged, replacing would
  // overwrite an existing record.
  const uint32_t before = s.reccount(alias);
  data::app_bl(cx);
  if (s.reccount(alias) == before) return false;
  const bool ok = s.replace(alias, fields);
  s.unlock(alias);
  return ok;
}

}  // namespace qel::service
