/*
 * Makes the ROB cursor through make_set from one fixed list of fields.
 */
#include "trade/documents/settlement_rows.h"

#include "shell/lib/cursor_sets.h"

namespace qel::trade {

namespace {

// Each entry gives name, type, width and decimals. The width counts the decimal point, so N,12,2
// holds at most 999999999.99.
constexpr const char* kRobSettlement[] = {
    "INDEKS,N,8",       "ILOSC,N,12,2",   "NAZWA,C,50",     "NAZWA_BRD,C,50", "KOD_PROD,C,20",
    "CENAS,N,12,2",     "CENAZ,N,12,2",   "CENAT,N,12,2",   "WALUTA,C,3",     "CENAZ_OLD,N,12,2",
    "CENAT_OLD,N,12,2", "TARYFA,C,12",    "VAT,N,2",        "JEDN_MIARY,C,6", "CENAR,N,12,2",
    "LOKAL,C,10",       "N_ILOSC,N,12,2", "N_CENAR,N,12,2", "N_CENAT,N,12,2", "N_CENAZ,N,12,2",
    "N_VAT,N,2",        "TYP,C,1",        "WAGA,N,14,3",    "KOD,C,1",        "UWAGI,C,250",
    "INFO_1,C,60"};

}  // namespace

bool make_rob_settlement(Context& cx) {
  return shell::lib::make_set(cx, "ROB", kRobSettlement);
}

}  // namespace qel::trade
