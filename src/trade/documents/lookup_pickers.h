// The three modal pickers of the lookups: a contractor (znajdz_kli), a
// document category (znajdz_kat) and the reason of a correction (pyt_uw).
// The dialogs are window classes that the windowing layers register under
// "class:<name>" (ui::class_entry); the procedures prepare what the class
// reads, show it by that name and leave its results in glob_* variables.
#pragma once
#include <string>
#include <vector>

#include "trade/trade_env.h"

namespace qel::trade {

// Shows the class by that name with the arguments; without it the user is
// told that this part is not built yet, and false.
bool show_class(Context& cx, const std::string& name, std::vector<Value> args);

// The contractor picker get_kli over customers ("O"), suppliers ("D") or
// employees (anything else), its table at the first record; caption
// "Znajdź odbiorcę" / "dostawcę" / "pracownika". Leaves that table current.
void znajdz_kli(Context& cx, const std::string& kto);

// The category picker get_kat for a document kind and a range ("S", "W" or
// ""); afterwards HIB_DEK is current and unfiltered.
void znajdz_kat(Context& cx, const std::string& tp, const std::string& zk);

// The class pyt_uw captioned "Podaj podstawę korekty" with the proposed
// text; the text confirmed, or an empty text (cancelled, closed, or no
// window to show), also in glob_uw.
std::string pyt_uw(Context& cx, const std::string& propo);

}  // namespace qel::trade
