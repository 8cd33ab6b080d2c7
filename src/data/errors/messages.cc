#include "data/errors/messages.h"

#include "platform/core/context.h"
#include "platform/ui/dialog_service.h"

namespace qel::data {

void blokada(Context& cx) {
  if (cx.dialogs) cx.dialogs->tell("Wciśnij ENTER ...", "OPCJA CHWILOWO NIEDOSTĘPNA !!!", 5);
}

std::string err_fix_text(int errnum, const std::string& msg) {
  if (errnum == 108) return "File cannot be locked.\nTry again later...";
  if (errnum == 109 || errnum == 130) return "Record cannot be locked.\nTry again later.";
  return msg + " See your system administrator.";
}

void err_fix(Context& cx, int errnum, const std::string& msg) {
  if (cx.dialogs) cx.dialogs->tell(err_fix_text(errnum, msg), "Error!", 0, ui::Icon::Exclamation);
}

}  // namespace qel::data
