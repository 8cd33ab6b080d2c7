/*
 * Fills and closes work cursors shaped like TAB_KUR, so a window can list chosen rows without
 * touching the shared table.
 */
#include "prices/rate_cursor.h"

#include "platform/core/context.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"

namespace qel::prices {

// A work cursor of TAB_KUR's fields holding `rows`.
// A work cursor of TAB_KUR's fields holding `rows`.
void fill_rate_cursor(Context& cx, const char* alias, const std::vector<RateEntry>& rows) {
  store::Session& s = *cx.session;
  store::WorkArea* tk = s.area(s.area_of("TAB_KUR"));
  // TAB_KUR lends its field list, so it must be open; otherwise no cursor is made or changed.
  if (!tk) return;
  store::AreaGuard back(s);
  if (!s.area_of(alias)) {
    s.select(0);
    s.create_cursor(alias, tk->table->fields());
  }
  // An existing cursor is emptied and refilled, not made again, so the alias keeps its work area.
  s.zap(alias);
  for (const RateEntry& e : rows) {
    s.append_blank(alias);
    s.replace(alias, {{"waluta", Value(e.waluta)},
                      {"data", Value(e.data)},
                      {"tabela", Value(e.tabela)},
                      {"kurs_kd", Value(e.kurs_kd, 8)},
                      {"kurs_sd", Value(e.kurs_sd, 8)},
                      {"kurs_sr", Value(e.kurs_sr, 8)},
                      {"kurs_kp", Value(e.kurs_kp, 8)},
                      {"kurs_sp", Value(e.kurs_sp, 8)}});
  }
  s.go_top(alias);
}

void close_rate_cursor(Context& cx, const char* alias) {
  // area_of gives 0 for an alias that is not open, so a second close does nothing.
  if (int a = cx.session->area_of(alias)) cx.session->close(a);
}

}  // namespace qel::prices
