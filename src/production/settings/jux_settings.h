// The production co-operation settings of JUX.MEM (jux_pth, jux_typ,
// jux_typ2) without their window: read for showing and saved from a form.
#pragma once
#include <string>

namespace qel {
class Context;
}

namespace qel::production {

struct JuxForm {
  std::string pole_pth;
  bool ch_s = true, ch_w = false, ch_i = false;
  int opc_wer = 1;  // 1 "IAP", 2 "SMP"
};

// JUX.MEM restored, then the settings as the window shows them.
JuxForm read_jux_settings(Context& cx);

// Whether the user's rights hold "A" or "D"; tells the user when not.
bool may_set_jux(Context& cx);

// "Zapisz": the variables set from the form and every jux_* saved to JUX.MEM.
void save_jux_settings(Context& cx, const JuxForm& f);

}  // namespace qel::production
