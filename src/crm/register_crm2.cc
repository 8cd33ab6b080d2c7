/*
 * Passes one registry to the register functions of the vehicle-sales CRM modules, which enter
 * their own windows and procedures.
 */
#include "crm/register_crm2.h"

#include "crm/card/client_card_window.h"
#include "crm/contacts/contact_persons_window.h"
#include "crm/export/crm_export_window.h"
#include "crm/folders/crm_folders_window.h"
#include "crm/group/client_group_window.h"
#include "crm/letter/thanks_letter_window.h"
#include "crm/pickers/employee_picker_window.h"
#include "crm/pictures/picture_viewer_window.h"
#include "crm/vehicle/drive_schedule_window.h"
#include "crm/vehicle/resignation_window.h"
#include "crm/vehicle/sales_event_window.h"
#include "crm/vehicle/thanks_task_window.h"
#include "crm/vehicle/vehicle_picker_window.h"
#include "platform/core/registry.h"

namespace qel::crm {

// No names are set here; they belong to the modules called. A further module needs its header
// above and its call in this list, or this function leaves its names out of the registry.
void register_crm2(Registry& r) {
  register_contact_persons(r);
  register_crm_export(r);
  register_resignation(r);
  register_drive_schedule(r);
  register_client_card(r);
  register_crm_folders(r);
  register_employee_picker(r);
  register_picture_viewer(r);
  register_client_group(r);
  register_vehicle_picker(r);
  register_thanks_task(r);
  register_thanks_letter(r);
  register_sales_event(r);
}

}  // namespace qel::crm
