// Stock and list lookups for grid columns and buttons: the stock text of a
// goods item, goods names by index, the order a line came from, the unpaid
// rest of a registered document and a contractor's note. They return a text,
// a placeholder when a row is missing, and report no error.
//
// Locks: none; they read shared tables only.
#pragma once
#include <string>

#include "platform/core/date.h"
#include "trade/trade_env.h"

namespace qel::trade {

// tp_co "D", "S", "K" the stock text ("K" adds "*" for stock in other
// branches), "L" location, "Z" order type, "M" minimum / maximum. Sets
// glob_stan, glob_stan_dp, glob_smin, glob_smax, glob_cenas and glob_cenar.
std::string test_stan(Context& cx, double ind, const std::string& tp_co);

// nazwa ("N"), jedn_miary ("JM") or kod_prod ("KP") of the goods; CN's
// record is put back.
std::string rej_tow(Context& cx, double ind, const std::string& tp);
// nazwa ("N"), kod_prod ("O") or jedn_miary ("JM"); "???" for another code;
// CN stays on the sought record.
std::string pok_ind(Context& cx, double ind, const std::string& co);

// The order header of entry ne, date dt and time gd of warehouse mag_akt:
// kto "O" customer orders, else supplier orders; tp "N" its number text
// "   12/07/ABC", "Z" the customer's reference zam_ktr.
std::string rej_zam(Context& cx, const std::string& kto, const std::string& tp, double ne, Date dt,
                    const std::string& gd);

// The unpaid rest of the current REJ entry's sales or purchase header, two
// decimals, empty when settled. Leaves REJ current.
std::string stn_rozl(Context& cx);

// The note file of a contractor ("O" customer, "D" supplier): notes\O_0012.TXT.
std::string note_file(const std::string& tp, double kd);
// Its whole text, empty when there is none.
std::string fun_not(Context& cx, const std::string& tp, double kd);

}  // namespace qel::trade
