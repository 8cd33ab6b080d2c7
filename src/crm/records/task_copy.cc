/*
 * Copies CRM records between work areas: copy_task adds one through czyt_crm, and refresh_copy
 * rewrites an existing copy from the CRM record its rekord field names.
 */
#include "crm/records/task_copy.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "shell/lib/areas.h"
#include "shell/services/crm_routines.h"
#include "trade/trade_env.h"

namespace qel::crm {

bool copy_task(Context& cx, std::string_view source, std::string_view target) {
  if (!cx.session) return false;
  store::Session& s = *cx.session;
  if (!shell::lib::open_area(s, source) || !shell::lib::open_area(s, target) || s.eof(source))
    return false;
  // The record count tells whether a copy was added: 7 before and 8 after gives true.
  const uint32_t before = s.reccount(target);
  shell::services::czyt_crm(cx, source, target);
  return s.reccount(target) > before;
}

bool refresh_copy(Context& cx, std::string_view target) {
  if (!cx.session) return false;
  store::Session& s = *cx.session;
  store::WorkArea* crm = shell::lib::open_area(s, "CRM");
  store::WorkArea* to = shell::lib::open_area(s, target);
  if (!crm || !to || s.eof(target)) return false;
  const double rec = trade::num(s, target, "rekord");
  if (rec < 1 || rec > s.reccount("CRM")) return false;
  shell::lib::RecordGuard back(s, "CRM");
  if (!s.go(static_cast<uint32_t>(rec), "CRM")) return false;
  trade::Fields values;
  for (const auto& f : crm->table->fields()) {
    // The copy keeps its own REKORD, the link back to CRM, and its TYP_CRM; fields the target
    // lacks are skipped.
    if (f.name == "REKORD" || f.name == "TYP_CRM" || to->table->field_index(f.name) < 0) continue;
    if (auto v = s.field("CRM", f.name)) values.emplace_back(f.name, *v);
  }
  const bool ok = s.replace(target, values);
  // Released even when the replace failed.
  s.unlock(target);
  return ok;
}

}  // namespace qel::crm
