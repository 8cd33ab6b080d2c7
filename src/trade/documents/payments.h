// The payments of one document in a modal list (pok_wpl), the user's name
// shown in it (def_user) and the description of a stock-document kind
// (def_dok). The list is the legacy class lista_wpl over a work table
// "wpl_" + the user's code in the data folder, which lives only while the
// list is shown.
#pragma once
#include <string>

#include "platform/core/date.h"
#include "trade/trade_env.h"

namespace qel::trade {

// The name def_user gives a code that KODY does not hold.
inline constexpr const char* kUnknownUser = "(nieznany użytkownik)";

// The payments of WPL matching warehouse mg, number ne, document date dd
// and document time tm (trimmed); the caption from KST (src "KST") or FAKT,
// positioned by the caller.
void pok_wpl(Context& cx, const std::string& src, double mg, double ne, Date dd,
             const std::string& tm);
// The caption pok_wpl gives the list.
std::string payments_caption(Context& cx, const std::string& src);

std::string def_user(Context& cx, const std::string& code);
std::string def_dok(const std::string& kind);

}  // namespace qel::trade
