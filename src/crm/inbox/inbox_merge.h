// The inbox merge: the rows the suite's transfer program put into CRM_READ
// taken into CRM when the CRM window opens, and the caption that shows the
// transfer's last run.
//
// A row is matched to its record by the visit key and the registration
// moment (order 9); of two versions the one with the greater stamp_upd
// wins, in whichever order they come. Each row is applied under its own
// lock and marked merged before the lock goes, so that of stations merging
// at once each row is applied once; a missing record is appended under
// CRM's file lock and a new customer under the customer file's.
//
// Rows that cannot be trusted stay in the inbox, unmerged, with a line in
// the merge log: a stamp that is not 14 digits of a real moment or lies
// after tomorrow, an unknown status, a category outside 0-12, a client
// without a code for whom no free code is left. The log also notes every
// customer card the merge makes.
#pragma once
#include <string>
#include <vector>

namespace qel {
class Context;
}

namespace qel::crm {

struct MergeReport {
  int seen = 0;                  // new rows when the merge began
  int merged = 0;                // rows marked merged
  int applied = 0;               // rows whose version was written into CRM
  int refused = 0;               // rows left in the inbox
  int cards = 0;                 // customers made
  std::vector<std::string> log;  // the lines written to the merge log
};

// The merge log of the data folder.
inline constexpr const char* kMergeLog = "notes\\crm_read.log";

MergeReport merge_inbox(Context& cx);

// "Relacje z klientami", with the last run of the "CRM" transfer when TRN_STAT has its row.
std::string inbox_caption(Context& cx);

}  // namespace qel::crm
