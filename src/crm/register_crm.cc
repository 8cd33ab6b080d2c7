/*
 * Enters the CRM windows and procedures in the registry, "crm2" directly and the others through
 * the register function of their own module.
 */
#include "crm/register_crm.h"

#include "crm/calendar/calendar_windows.h"
#include "crm/client/client_records_window.h"
#include "crm/desk/crm2_window.h"
#include "crm/details/details_window.h"
#include "crm/entry/task_entry_window.h"
#include "crm/filter/filter_window.h"
#include "crm/inbox/inbox_merge.h"
#include "crm/realise/realisation_window.h"
#include "crm/reminder/reminder_window.h"
#include "crm/schedule/day_schedule_window.h"
#include "platform/core/registry.h"
#include "platform/ui/window_class.h"

namespace qel::crm {

void register_crm(Registry& r) {
  using A = std::vector<Value>&;
  // The CRM window, with its day (a date, possibly empty), under crm_obj.
  r.add("crm2", [](Context& cx, A a) { return open_crm2(cx, a.empty() ? Date() : a[0].date()); });
  // The name "crm2" is registered twice: above as a procedure that goes through open_crm2, here as
  // a window class whose factory constructs the window itself. Both test `a.empty()` before
  // reading `a[0]`, so a call without arguments gets an empty date.
  ui::add_window_class(
      r, "crm2",
      [](Context& cx, A a) -> QWidget* {
        return new Crm2Window(cx, a.empty() ? Date() : a[0].date());
      },
      false);
  register_task_entry(r);
  register_realisation(r);
  register_details(r);
  register_filter(r);
  register_client_records(r);
  register_day_schedule(r);
  register_reminder(r);
  register_calendar(r);
}

}  // namespace qel::crm
