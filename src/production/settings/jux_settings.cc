/*
 * Translates between the jux_ variables and JuxForm: stored letters become three flags and an
 * option number, and go back the same way on saving. The rights check is separate, so a caller
 * must ask may_set_jux before it saves.
 */
#include "production/settings/jux_settings.h"

#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"
#include "shell/settings/groups.h"
#include "shell/settings/loader.h"
#include "trade/trade_env.h"

namespace qel::production {

namespace st = shell::settings;

JuxForm read_jux_settings(Context& cx) {
  st::read_group(cx, st::groups::kJux);
  JuxForm f;
  f.pole_pth = trade::var_text(cx, "jux_pth");
  const std::string typ = trade::var_text(cx, "jux_typ");
  // Exactly one flag comes out true; an empty or unknown letter counts as S.
  f.ch_w = typ == "W";
  f.ch_i = !f.ch_w && typ == "I";
  f.ch_s = !f.ch_w && !f.ch_i;
  f.opc_wer = trade::var_text(cx, "jux_typ2") == "I" ? 1 : 2;
  return f;
}

bool may_set_jux(Context& cx) {
  const std::string rights = trade::var_text(cx, "has_status");
  if (rights.find('A') != std::string::npos || rights.find('D') != std::string::npos) return true;
  // Without a dialog service the refusal is silent, but still false.
  if (cx.dialogs)
    cx.dialogs->tell(
        "Parametry współpracy może zmieniać jedynie użytkownik z prawem 'A' lub 'D'...",
        "Nic z tego...", 4);
  return false;
}

void save_jux_settings(Context& cx, const JuxForm& f) {
  trade::set_var(cx, "jux_pth", Value(f.pole_pth));
  // W wins over I, and no flag at all gives S.
  trade::set_var(cx, "jux_typ", Value(f.ch_w ? "W" : f.ch_i ? "I" : "S"));
  trade::set_var(cx, "jux_typ2", Value(f.opc_wer == 2 ? "S" : "I"));
  st::write_group(cx, st::groups::kJux);
}

}  // namespace qel::production
