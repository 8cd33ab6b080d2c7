// Document numbers and identity: the next number of a kind from the counters
// table NUM_PAR (alias NPR), the first free goods index, the register entry
// number and the document number text.
//
// Locks: get_fnum holds the record lock of its NUM_PAR row while it reads and
// raises the counter, and appends a missing row under the NUM_PAR file lock;
// open_entry holds the register's file lock while it computes the entry
// number and appends the entry, so two workstations never share a number.
// Each lock is waited for (about 5 s); past that the lock error is reported
// and get_fnum gives -1, open_entry 0, with nothing changed.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/date.h"
#include "trade/trade_env.h"

namespace qel::trade {

// Whether tp is one of the 43 kinds NUM_PAR counts.
bool is_counted_kind(std::string_view tp);

// Next number of kind tp in row mg (0: the common row). Sets glob_faktura and
// glob_opis. Inside a posting the raise is journaled: undone, the posting
// gives the number back unless the counter has moved on since. A kind outside the list shows
// "Błędny typ dokumentu..." for one second and gives -1 with nothing changed.
double get_fnum(Context& cx, int mg, std::string tp);

// First goods index at or above ind_fir without a CN card, saved as ind_fir
// in IND_FIR.MEM; 0 when none is free up to 99999998. It only looks: a card
// is made with its index by new_goods_card (trade/posting/new_record.h), which
// looks under CN's lock, so two stations never take one index.
double fn_new_ind(Context& cx);

// The register entry number of `alias` (REJ): the larger of the last visible
// entry's num_ewid and the record count, plus one.
double next_num_ewid(store::Session& s, std::string_view alias);

// Computes the entry number and appends the entry with it and `fields`, under
// the register's file lock. Returns the entry number, or 0 when it failed;
// the new entry is the current record of `alias`.
double open_entry(Context& cx, std::string_view alias, const Fields& fields);
// The fields of a register's entries found once for many entries.
struct EntryFields {
  EntryFields(store::Session& s, std::string_view alias, std::vector<std::string> names);
  store::WorkArea* wa;  // nullptr: the alias is not open
  std::string alias;
  std::vector<std::string> names;
  std::vector<int> at;  // each name's field number, -1: none
  int num_ewid;
};
// The same with fields k of `f`: outside a posting the entry is appended
// with its values by their numbers, inside one through its journal by
// their names (as is an entry naming a field the table lacks, reported).
double open_entry(Context& cx, const EntryFields& f,
                  const std::vector<std::pair<size_t, Value>>& values);

// "00007/24/_03": number to five digits (or `width`), the two-digit year,
// the series or four blanks, and "/" + suffix when there is one.
std::string number_text(double number, Date date, const std::string& series,
                        const std::string& suffix, int width = 5);
// The same with the year given as its two digits.
std::string number_text_year(double number, int year2, const std::string& series,
                             const std::string& suffix, int width = 5);

// Series of a stock document: glob_opis, or "_" and the two-digit warehouse when blank.
std::string stock_series(const std::string& opis, int mg);

// "HH:MM:SS" of a date-time.
std::string time_of_day(DateTime t);

}  // namespace qel::trade
