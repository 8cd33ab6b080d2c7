// The invoice parameters of the older invoicing (opcje_fak): shows the
// window class opcje_fak, captioned with the application's name and version
// and "   Parametry faktur"; the class writes STD.MEM and NUM_PAR.MEM.
#pragma once

#include "trade/trade_env.h"

namespace qel::trade {

// The caption "Tarmel-QEL v.2.72e   Parametry faktur" from ap_name and ap_ver.
std::string invoice_options_caption(Context& cx);

// False when no windowing layer registered the class.
bool opcje_fak(Context& cx);

}  // namespace qel::trade
