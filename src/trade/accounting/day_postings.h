// Postings for the accounting system: for each day one file of debit and
// credit lines per kind (sales FS, purchases FZ, cash FK + the last character
// of hib_kod + YMMDD + ".HIB"), beside them the chart files DEF_KNT and
// DEF_ADR of contractor accounts. Every file is a plain DBF (0x03) with its
// texts in code page 852 and that page's mark (0x64).
//
// The marks live apart from the documents' own records, so that the shared
// headers keep the structure other installations read: HIB_ZNAK holds the
// export date, the removal date and the source mark of sales headers ("S")
// and cash operations ("K"), keyed by the document's identity; the purchase
// register KST keeps its own; HIB_KLS the revenue class of a sales line;
// HIB_KTR the cards posted in the current run.
//
// Sound forms: VAT is taken at every taxed rate (24 … 2); a document is
// marked only after its day's file is written whole (written aside, then
// linked in under its name, which never replaces a file); a day whose file
// still lies in the folder is left alone, its documents unmarked, and the
// closing message names it. A contractor code above 9999 with the analytic
// part "0000" gets the 6-digit form (201-0000-010000).
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "trade/trade_env.h"

namespace qel {
class Registry;
}

namespace qel::trade {

// Documents read under one hold of the reads: between two slices the
// export sees other stations' changes. A day's marks go under one hold of
// the marks table's lock, after the day's file: other stations see a day's
// marks whole or none.
inline constexpr uint32_t kExportSlice = 256;

// What one export run counts across its day loops.
struct ExportRun {
  Date today;
  int files = 0;
  bool skipped = false;         // a document already posted was passed over
  bool refused = false;         // a part could not run (told): no "nothing new" then
  std::vector<Date> kept_days;  // a day whose file was already there
  // The contractor cards in HIB_KTR (kind, code), read at the first card.
  std::set<std::pair<std::string, double>> cards;
  bool cards_read = false;
};

// The account of a contractor: kind "O" customer, "D" supplier, "P" worker.
std::string def_knt(Context& cx, const std::string& kind, double code);

// "FS" / "FZ" / "FK" + the last character of hib_kod + YMMDD + ".HIB".
std::string posting_file_name(Context& cx, const std::string& prefix, Date day);

void deks_hib(Context& cx, Date from, Date to, double no_from, double no_to, bool sales,
              bool purchases, bool cash);
// The day loops; HIB must be open (deks_hib opens it). The folder is the
// kind's folder, the kind letter is not used.
void dekrs(Context& cx, ExportRun& run, Date from, Date to, const std::string& folder);
void dekrz(Context& cx, ExportRun& run, Date from, Date to, double no_from, double no_to,
           const std::string& folder);
void dekrk(Context& cx, ExportRun& run, Date from, Date to, const std::string& folder);

// Removal of the marks of one export day; each gives the count removed.
int dekrs2(Context& cx, Date day);
int dekrz2(Context& cx, Date day);
int dekrk2(Context& cx, Date day);
void deks_hib2(Context& cx, Date day, bool sales, bool purchases, bool cash);

// The chart files alone, with every card of the kinds asked.
void def_hib(Context& cx, bool customers, bool suppliers, bool workers);

// A table of the main database under its alias for the time of a call; one
// already open is used as it is and left open.
class MainTable {
 public:
  MainTable(Context& cx, std::string alias, const char* file, bool exclusive);
  ~MainTable();
  MainTable(const MainTable&) = delete;
  MainTable& operator=(const MainTable&) = delete;
  bool ok() const { return ok_; }
  // Opened here, and so closed at the end.
  bool opened() const { return own_; }

 private:
  store::Session& s_;
  std::string alias_;
  bool ok_ = false;
  bool own_ = false;
};

// A sales document's identity as its lines carry it: entry number, date and
// registration time.
std::string sales_line_key(double num_ewid, Date d, DateTime registered);

// The number with leading zeros ("007").
std::string zero_filled(double n, int width);

// Every procedure above under its name.
void register_accounting_export(Registry& r);

}  // namespace qel::trade
