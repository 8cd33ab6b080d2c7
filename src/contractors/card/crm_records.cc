/*
 * Copies one customer's CRM records into the cursor TCR and opens crm_one on them.
 * show_crm_records checks that CRM is open, has build_crm_records fill the cursor, then runs the
 * window; the cursor, known by its name, is what passes between them.
 */
#include "contractors/card/crm_records.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "shell/lib/areas.h"
#include "shell/lib/not_built.h"
#include "shell/services/crm_routines.h"
#include "trade/trade_env.h"

namespace qel::contractors {

namespace {
constexpr const char* kRows = "TCR";
}

bool build_crm_records(Context& cx, double code, CrmFilter f) {
  store::Session& s = *cx.session;
  store::WorkArea* crm = shell::lib::open_area(s, "CRM");
  if (!crm) return false;
  store::AreaGuard keep(s);
  const store::Structure st = crm->table->fields();
  // A TCR left from an earlier call is closed first, so the new cursor starts empty.
  if (const int a = s.area_of(kRows)) s.close(a);
  s.select(0);
  if (!s.create_cursor(kRows, st)) return false;
  trade::set_var(cx, "glob_tcrm", Value("VUD"));
  {
    shell::lib::RecordGuard back(s, "CRM");
    shell::lib::OrderGuard order(s, *crm, 3);
    if (!order.ok()) return false;
    for (const char* status : {"AKT", "NEW", "OLD"}) {
      // The key is the status and the code in six places: AKT and 123 give "AKT   123". A status
      // without a match is skipped, and the walk ends at the first record of another status or
      // customer.
      const std::string key = std::string(status) + text::str(code, 6);
      if (!s.seek(*crm, Value(key))) continue;
      for (; !s.eof("CRM") && trade::txt(s, "CRM", "status") == status &&
             trade::num(s, "CRM", "kontrahent") == code;
           s.skip(1, "CRM"))
        shell::services::czyt_crm(cx, "CRM", kRows);
    }
  }
  if (!f.mine && !f.this_sys) return true;
  const double prac = trade::var_num(cx, "has_prac");
  store::WorkArea* rows = s.area(kRows);
  // With both filters on, a row has to pass both. Rows are deleted from the cursor, so CRM itself
  // is untouched.
  s.scan(*rows, [&] {
    if ((f.mine && trade::num(s, kRows, "pracownik") != prac) ||
        (f.this_sys && text::alltrim(trade::txt(s, kRows, "przeznacz")) != "QEL"))
      s.delete_record(kRows);
    return true;
  });
  s.go_top(kRows);
  return true;
}

bool show_crm_records(Context& cx, double code, const std::string& title, CrmFilter f) {
  if (!cx.session->area_of("CRM")) {
    if (cx.dialogs)
      cx.dialogs->tell("Brak dostępu do kartoteki CRM...", "Jest jakiś problem...", 4);
    return false;
  }
  if (!build_crm_records(cx, code, f)) return false;
  shell::lib::run_or_tell(cx, "crm_one",
                          {Value("O"), Value(title), Value(""), Value(code, 0), Value(0)});
  return true;
}

}  // namespace qel::contractors
