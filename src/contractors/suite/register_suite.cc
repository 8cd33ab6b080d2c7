#include "contractors/register_contractors.h"

#include "contractors/suite/get_kli_window.h"
#include "contractors/suite/get_odb_window.h"
#include "contractors/suite/get_prac_window.h"
#include "platform/core/registry.h"

namespace qel::contractors {

// The suite's contractor, employee and vehicle-sales customer pickers.
void register_suite_pickers(Registry& r) {
  suite::register_get_kli(r);
  suite::register_get_prac(r);
  suite::register_get_odb(r);
}

}  // namespace qel::contractors
