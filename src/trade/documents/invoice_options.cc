/*
 * Joins ap_name and ap_ver into a caption and hands it to the window class as its single argument.
 */
#include "trade/documents/invoice_options.h"

#include "trade/documents/lookup_pickers.h"

namespace qel::trade {

std::string invoice_options_caption(Context& cx) {
  return var_text(cx, "ap_name", "Tarmel-QEL") + " " + var_text(cx, "ap_ver", "v.2.72e") +
         "   Parametry faktur";
}

bool opcje_fak(Context& cx) {
  return show_class(cx, "opcje_fak", {Value(invoice_options_caption(cx))});
}

}  // namespace qel::trade
