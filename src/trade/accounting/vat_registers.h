// The VAT registers: gen_rejzak writes the month's register files REJ_SPR,
// REJ_ZAK and REJ_ADR for the accounting system (plain DBF, code page 852,
// written aside and renamed in, all three or none); rej_spr and rej_zak
// print the sales and the purchase register of a period with per-rate
// totals nt_<rate> / vt_<rate> through the layouts rej_spr and rej_zak.
//
// Every taxed rate has its column: a sales header's net and VAT per rate
// come from its lines (VAT of a rate on the rate's net total), a purchase's
// from the register KST; no rate is left out of the files or the totals.
// The date-and-time time_rej is written as the run's date (the plain form
// has no such type).
#pragma once
#include <filesystem>
#include <string>

#include "trade/trade_env.h"

namespace qel {
class Registry;
}

namespace qel::trade {

void gen_rejzak(Context& cx, int month, int year);

// Fill the work tables and the totals; false when the work table is in use
// (the message shown). The printouts then go to a chosen printer or a PDF.
bool fill_rej_spr(Context& cx, Date from, Date to, int option);
bool fill_rej_zak(Context& cx, Date from, Date to, int option, int scope,
                  const std::string& period_kind);
void rej_spr(Context& cx, Date from, Date to, int option);
void rej_zak(Context& cx, Date from, Date to, int option, int scope,
             const std::string& period_kind);
bool rej_spr_pdf(Context& cx, Date from, Date to, int option, const std::filesystem::path& pdf);
bool rej_zak_pdf(Context& cx, Date from, Date to, int option, int scope,
                 const std::string& period_kind, const std::filesystem::path& pdf);

// A contractor text for the layouts: kind "O" customer, "D" supplier, else
// worker; what "O" "[code] names", "T" tel_2, "K" bank lines, else the NIP.
std::string rej_kli(Context& cx, const std::string& kind, double code, const std::string& what);

void register_vat_registers(Registry& r);

}  // namespace qel::trade
