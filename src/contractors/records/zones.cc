/*
 * Saves and deletes zones in the STF area, asking the user where something would be lost.
 * save_zone seeks the code first and then either appends a record or writes over the one found;
 * delete_zone works on whatever record is current.
 */
#include "contractors/records/zones.h"

#include "data/tables/append.h"
#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {
constexpr const char* kZones = "STF";
}

ZoneSave save_zone(Context& cx, double code, const std::string& name, const std::string& opis,
                   bool is_new) {
  store::Session& s = *cx.session;
  store::WorkArea* wa = shell::lib::open_area(s, kZones);
  if (!wa || code <= 0) return ZoneSave::Ignored;
  store::AreaGuard keep(s);
  s.set_order(*wa, 1);
  if (!s.seek(*wa, Value(text::str(code, 3)))) {
    // app_bl is given no alias, so the zone area has to be the selected one; `keep` stands guard
    // over the caller's selection.
    s.select(kZones);
    data::app_bl(cx);
    // Still at the end means that no record was added.
    if (s.eof(kZones)) return ZoneSave::Kept;
    // The code is written to a new record only; a record found by its code already has it.
    s.replace(kZones, {{"kod", Value(code, 0)}});
  } else if (is_new &&
             (!cx.dialogs ||
              !cx.dialogs->ask_yes_no("Taki kod strefy już istnieje, nadpisać?", "Uwaga!!!"))) {
    return ZoneSave::Kept;
  }
  s.replace(kZones,
            {{"nazwa", Value(text::left(name, 40))}, {"opis", Value(text::left(opis, 40))}});
  s.unlock(kZones);
  return ZoneSave::Saved;
}

bool delete_zone(Context& cx) {
  store::Session& s = *cx.session;
  // Without dialogs nobody can confirm, so nothing is deleted.
  if (!s.area_of(kZones) || s.eof(kZones) || !cx.dialogs) return false;
  const std::string title = "Strefa: " + text::str(trade::num(s, kZones, "kod"), 3) + " - " +
                            text::alltrim(trade::txt(s, kZones, "nazwa")) + " " +
                            text::alltrim(trade::txt(s, kZones, "opis"));
  if (!cx.dialogs->ask_yes_no("Czy rzeczywiście skasować tę strefę?!", title)) return false;
  const bool ok = s.delete_record(kZones);
  s.unlock(kZones);
  return ok;
}

}  // namespace qel::contractors
