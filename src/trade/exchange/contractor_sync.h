// Synchronisation of the contractor tables between installations through
// shared folders: syn_exp copies the customer, supplier and staff tables
// (ODB, DST, PRAC) whole as ODBIORCY.DBF, DOSTAWCY.DBF and PRAC.DBF into the
// stp_se_* folders; syn_imp merges such tables found in the stp_si_* folders
// into the own ones, a newer record winning (syn_imp2); synchro runs them as
// stp_syn says and writes the stp_* group with the run's time to STP.MEM.
//
// Safe forms: an export is written aside and renamed over the earlier copy,
// so that a reader never meets half a table. An import claims a file by
// renaming it before it opens it, so no two stations read one file; every
// record is read and checked (field kinds, numbers, dates, widths against
// the own fields) before the first write; a file that does not pass is put
// back under its name and named in a message at the end. A merged file keeps
// "_" as the first character of its extension. The merge runs under the own
// table's file lock, so two stations never append one code twice, and files
// that an import killed midway had claimed go back under their names at the
// next import of that table (which holds the same lock).
#pragma once
#include <string>

#include "trade/trade_env.h"

namespace qel::trade {

void synchro(Context& cx);
void syn_exp(Context& cx);
void syn_imp(Context& cx);

enum class MergeResult { Merged, Refused, NotDone };

// Merges the table open as ROBS into the own table `src` ("ODB", "DST",
// "PRAC"). Refused: a record did not pass its check and nothing was written;
// NotDone: a table is not open or the own one could not be locked.
MergeResult syn_imp2(Context& cx, const std::string& src);

}  // namespace qel::trade
