/*
 * Clears both the alias and the target area before creating the cursor, then selects the caller's
 * area again even when creation fails.
 */
#include "service/tables/work_cursor.h"

#include "platform/store/session.h"

namespace qel::service {

bool work_cursor(store::Session& s, const std::string& alias, const store::Structure& fields,
                 int area) {
  const int back = s.current();
  // The alias may be open in another area than the target, so closing the target alone would not
  // free the name.
  if (int a = s.area_of(alias)) s.close(a);
  s.close(area);
  s.select(area);
  const bool ok = s.create_cursor(alias, fields);
  s.select(back);
  return ok;
}

}  // namespace qel::service
