/*
 * Passes one registry through the register functions of this subsystem's windows and pickers, one
 * after another. It keeps no state of its own, and a further register function takes effect
 * through here once its call is added to the list.
 */
#include "contractors/register.h"

#include "contractors/categories_window.h"
#include "contractors/doks_kln_window.h"
#include "contractors/get_knot_window.h"
#include "contractors/get_ktnt_window.h"
#include "contractors/get_ktr_window.h"
#include "contractors/info_odb_window.h"
#include "contractors/open_lines.h"
#include "contractors/small_windows.h"
#include "contractors/zal_odb_window.h"
#include "platform/core/registry.h"

namespace qel::contractors {

void register_contractors(Registry& r) {
  register_get_ktr(r);
  register_get_knot(r);
  register_get_ktnt(r);
  register_info_odb(r);
  register_small_windows(r);
  register_doks_kln(r);
  register_get_ktrg(r);
  register_zam_kl(r);
  register_zal_odb(r);
  register_card_pages(r);
  register_suite_pickers(r);
}

}  // namespace qel::contractors
