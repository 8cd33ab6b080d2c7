// The older fiscal receipts of the trade library and the settlement text:
// fak_fisk prints the lines of the sales document in entry (alias FAK),
// par_fisk one or two free items, both as frames of the thermal printer's
// "T" protocol (DC2 where the protocol wants it, ESC "P", body, check digits
// of cnv_fisk, ESC "\"), one frame per ldr line, to the queue std_dr_fisk or
// (fak_fisk only) the port std_tp_fisk names when it is not "W". Nothing is
// sent while std_fisk is 0.
//
// The letters std_ks8, std_ksm22 and std_ksm0 have no declared default: a
// missing one is taken as std_ks7, std_ks22 and std_ks0.
#pragma once
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "trade/trade_env.h"

namespace qel::trade {

struct FiscalItem {
  std::string text;  // 40 characters
  double gross = 0;
  std::string letter;
};

// The frames of one receipt, each a printout line, from the cancel frame to
// the final one.
std::vector<std::string> fiscal_frames(const std::string& header, const std::string& cashier,
                                       const std::vector<FiscalItem>& items);

// brn "B": the prices are gross; line_op the header text.
void fak_fisk(Context& cx, const std::string& brn, const std::string& line_op);
// The second item only when cf2 is neither 0 nor -999 and vf2 is not -999.
void par_fisk(Context& cx, const std::string& op1, double cf1, double vf1, const std::string& op2,
              double cf2, double vf2, const std::string& brn);

// The settlement of a document of value kwt, paid zpl and later dpl, due ter.
std::string stat_rozl(Context& cx, double kwt, double zpl, double dpl, Date ter);

}  // namespace qel::trade
