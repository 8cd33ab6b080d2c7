// "Pokaż zapisy CRM": the customer's customer-relation tasks copied into
// the cursor TCR (the fields of CRM) by status AKT, NEW, OLD in turn, each in
// due-date order, then narrowed to the user's own tasks or to this system's
// when asked; crm_one shows them. The customer file keeps its record.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::contractors {

struct CrmFilter {
  bool mine = false;      // "tylko moje": pracownik = has_prac
  bool this_sys = false;  // "tylko QEL": przeznacz = "QEL"
};

// False (with the message) when CRM is not open. Otherwise TCR holds the
// rows and crm_one was opened with the title text.
bool show_crm_records(Context& cx, double code, const std::string& title, CrmFilter f);
// Only the cursor, for show_crm_records and its tests.
bool build_crm_records(Context& cx, double code, CrmFilter f);

}  // namespace qel::contractors
