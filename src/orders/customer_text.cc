/*
 * Finds a customer's card in ODB by its code and joins the trimmed name lines and tax number into
 * one text.
 */
#include "orders/customer_text.h"

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "trade/trade_env.h"

namespace qel::orders {

std::string customer_description(Context& cx, double kod) {
  store::Session& s = *cx.session;
  trade::AreaGuard guard(cx);
  if (!trade::is_open(s, "ODB") || !trade::seek_in(s, "ODB", 1, Value(text::str(kod, 6))))
    return "";
  // Blank name lines still leave their space and line break in the text.
  auto f = [&](const char* n) { return text::alltrim(trade::txt(s, "ODB", n)); };
  return f("nazwa_1") + " " + f("nazwa_2") + "\n" + f("nazwa_3") + " " + f("nazwa_4") +
         "\nNIP: " + f("nip");
}

}  // namespace qel::orders
