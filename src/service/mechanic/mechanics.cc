/*
 * Reads the staff table SPRAC for the mechanic picker and for the PIN check. The list is copied
 * out in one scan, while PinCheck looks its code up once in the constructor and compares every
 * later entry with the PIN it kept.
 */
#include "service/mechanic/mechanics.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "trade/trade_env.h"

namespace qel::service {

namespace {

using trade::num;
using trade::txt;

constexpr const char* kNoWay = "Nic z tego...";

}  // namespace

std::vector<Mechanic> mechanics(Context& cx, bool* open) {
  std::vector<Mechanic> out;
  store::Session& s = *cx.session;
  const bool is_open = trade::is_open(s, "SPRAC");
  // Lets a caller tell a closed table from one without mechanics, as both give an empty list.
  if (open) *open = is_open;
  if (!is_open) {
    if (cx.dialogs) cx.dialogs->tell("Brak dostępu do kartoteki mechaników...", kNoWay, 4);
    return out;
  }
  store::WorkArea* wa = s.area("SPRAC");
  s.set_order(*wa, 0);
  s.scan(*wa, [&] {
    const std::string r = text::alltrim(txt(s, "SPRAC", "rodzaj"));
    if (r == "M" || r == "U" || r == "K")
      out.push_back({num(s, "SPRAC", "kod"), text::alltrim(txt(s, "SPRAC", "nazwisko")),
                     text::alltrim(txt(s, "SPRAC", "imie"))});
    return true;
  });
  return out;
}

PinCheck::PinCheck(Context& cx, double code) : cx_(cx) {
  store::Session& s = *cx.session;
  who_ = trade::int_text(code) + " ";
  // The key is the code formatted to six characters, so 42 is sought as four blanks and "42". For
  // code 0, a closed table or no match, pin_ stays -1.
  if (trade::is_open(s, "SPRAC") && code != 0 &&
      trade::seek_in(s, "SPRAC", 1, Value(text::str(code, 6)))) {
    pin_ = num(s, "SPRAC", "pin");
    who_ +=
        text::alltrim(txt(s, "SPRAC", "nazwisko")) + " " + text::alltrim(txt(s, "SPRAC", "imie"));
  } else {
    who_ += "nieznany";
  }
}

PinAnswer PinCheck::enter(const std::string& typed) {
  const double v = text::val(text::alltrim(typed));
  // The test pin_ > 0 shuts out the -1 of an unknown code, so typing -1 is refused as well.
  if (v != 0 && pin_ > 0 && v == pin_) {
    accepted_ = true;
    return PinAnswer::Accepted;
  }
  std::string msg = "Podałeś błędny kod PIN...";
  if (pin_ < 0)
    msg += "\nTak naprawdę to nie masz zdefiniowanego PIN-u a to się robi w programie VUD...";
  if (cx_.dialogs) cx_.dialogs->tell(msg, kNoWay, 4);
  return PinAnswer::Refused;
}

}  // namespace qel::service
