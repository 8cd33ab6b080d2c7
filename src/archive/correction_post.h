// The registration of a prepared correction ("rejestruj korektę"): a new
// register entry linked to the corrected one, its turnover lines (single or
// old/new pairs), the stock postings and the sales or purchase header.
//
// Locks: one document posting (the warehouse's MG, DSP, OBR and REJ file
// locks and its journal) holds from the re-reading checks to the last
// write; the number comes from get_fnum, the entry from open_entry, each
// line's stock from upd_mg. A correction is posted whole or not at all.
#pragma once
#include <string>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::archive {

class DocumentView;

// What the window gives besides the rows.
struct CorrectionForm {
  std::string reason;     // "Przyczyna"
  std::string source_no;  // PZ: the supplier's correction document
  Date source_dt;
  std::string remarks;   // pole_uw
  std::string odbiera;   // the receiving person
  std::string currency;  // the header's currency code and rate
  double rate = 0;
};

// Why a registration was refused (the message has been shown).
enum class Refusal { None, Reason, Source, Nothing, Rates, Taken, Lock };

// Registers the correction of the view's rows; the view then shows it.
Refusal register_correction(Context& cx, DocumentView& v, const CorrectionForm& form);

// The number text of a correction: six digits, year, series or four blanks, suffix.
std::string correction_number_text(double number, int year2, const std::string& series,
                                   const std::string& suffix);

}  // namespace qel::archive
