/*
 * Fills the given registry by calling eleven register functions in turn. Two of them,
 * register_card_pages and register_suite_pickers, are declared in this subsystem's own header; the
 * others come from the picker and card headers included here.
 */
#include "contractors/register_contractors.h"

#include "contractors/pickers/categories_window.h"
#include "contractors/pickers/doks_kln_window.h"
#include "contractors/pickers/get_knot_window.h"
#include "contractors/pickers/get_ktnt_window.h"
#include "contractors/pickers/get_ktr_window.h"
#include "contractors/card/info_odb_window.h"
#include "contractors/card/open_lines.h"
#include "contractors/pickers/contractor_small_windows.h"
#include "contractors/card/zal_odb_window.h"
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
