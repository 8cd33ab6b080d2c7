/*
 * Passes one registry to the registration functions of the picker's windows in turn, so that a
 * single call of register_picker makes them all known.
 */
#include "catalogue/picker/get_tow_window.h"
#include "catalogue/picker/product_group_windows.h"
#include "catalogue/picker/new_ind_window.h"
#include "catalogue/picker/pok_kart_window.h"
#include "catalogue/picker/zamien_window.h"
#include "catalogue/register_catalogue.h"
#include "platform/core/registry.h"

namespace qel::catalogue {

void register_picker(Registry& r) {
  register_get_tow(r);
  register_zamien(r);
  register_new_ind(r);
  register_pok_kart(r);
  register_group_windows(r);
}

}  // namespace qel::catalogue
