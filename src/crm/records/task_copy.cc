#include "crm/records/task_copy.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "shell/lib/areas.h"
#include "trade/trade_env.h"

namespace qel::crm {

bool copy_task(Context& cx, std::string_view source, std::string_view target) {
  if (!cx.session) return false;
  store::Session& s = *cx.session;
  store::WorkArea* from = shell::lib::open_area(s, source);
  store::WorkArea* to = shell::lib::open_area(s, target);
  if (!from || !to || s.eof(source)) return false;
  trade::Fields values;
  for (const auto& f : from->table->fields()) {
    if (f.name == "REKORD" || f.name == "TYP_CRM") continue;
    if (to->table->field_index(f.name) < 0) continue;
    if (auto v = s.field(source, f.name)) values.emplace_back(f.name, *v);
  }
  values.emplace_back("rekord", Value(static_cast<int64_t>(s.recno(source))));
  values.emplace_back("typ_crm", Value(trade::var_text(cx, "glob_tcrm")));
  const bool ok = s.append_blank(target) && s.replace(target, values);
  s.unlock(target);
  s.select(source);
  return ok;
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
    if (f.name == "REKORD" || f.name == "TYP_CRM" || to->table->field_index(f.name) < 0) continue;
    if (auto v = s.field("CRM", f.name)) values.emplace_back(f.name, *v);
  }
  const bool ok = s.replace(target, values);
  s.unlock(target);
  return ok;
}

}  // namespace qel::crm
