/*
 * Hands out numbers and spells them as text. Document counters are raised in NPR under a record
 * lock, register entry numbers are computed and used under one file lock, and a free goods index
 * is found by stepping through CN. get_fnum also leaves its number in glob_faktura and the row's
 * series text in glob_opis. While a posting is active, both forms of open_entry end in
 * post_append, so its journal can undo the entry.
 */
#include "trade/posting/numbering.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

#include "platform/text/format.h"
#include "platform/ui/dialog_service.h"
#include "platform/vars/var_store.h"
#include "trade/posting/new_record.h"
#include "trade/posting/posting_journal.h"

namespace qel::trade {
namespace {

constexpr std::array<std::string_view, 43> kKinds = {
    "FV",  "FVK", "FR",  "FRK", "FE",  "FEK", "NV",  "NVK", "NR",  "NRK", "PZ",
    "PZK", "PW",  "PWK", "RW",  "RWK", "MM",  "MMP", "MMM", "DW",  "DWK", "KM",
    "KMK", "WZ",  "WZK", "ZO",  "ZD",  "ZL",  "WD",  "WDK", "M1",  "M2",  "PT",
    "PTK", "ZW",  "ZWK", "FU",  "FUK", "FO",  "FOK", "FW",  "FWK", "ZC"};

constexpr double kLastIndex = 99999998;

void refuse_kind(Context& cx) {
  if (!cx.dialogs) return;
  ui::MessageRequest r;
  r.text = "Błędny typ dokumentu...";
  r.title = "Nie mogę nadać numeru";
  r.timeout_ms = 1000;
  cx.dialogs->message(r);
}

// The NUM_PAR row of warehouse mg, appended when missing under the table's
// lock, so stations starting together make one row between them.
bool find_counter_row(store::Session& s, int mg) {
  return find_or_append(s, "NPR", 1, Value(text::str(mg, 2)), {{"magazyn", Value(mg)}}) !=
         Keyed::Failed;
}

}  // namespace

bool is_counted_kind(std::string_view tp) {
  return std::find(kKinds.begin(), kKinds.end(), tp) != kKinds.end();
}

double get_fnum(Context& cx, int mg, std::string tp) {
  if (!is_counted_kind(tp)) {
    refuse_kind(cx);
    return -1;
  }
  // With std_fwsp at "T", FR shares the counter of FV and FRK that of FVK: after FV number 7 the
  // next FR gets 8.
  if (var_text(cx, "std_fwsp") == "T") {
    if (tp == "FR") tp = "FV";
    if (tp == "FRK") tp = "FVK";
  }
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  // The row found or appended here is the current one, and the record lock taken next covers that
  // row.
  if (!is_open(s, "NPR") || !find_counter_row(s, mg)) return -1;
  RecordLock lock(s, "NPR");
  if (!lock.held()) return -1;
  s.refresh_record("NPR");  // another station may have raised it
  const double n = num(s, "NPR", "num_" + tp) + 1;
  // Journaled inside a posting: an undone document gives its number back
  // while the counter still holds it.
  if (!post_replace(cx, "NPR", {{"num_" + tp, Value(n, 0)}})) return -1;
  // Set only once the raised counter is written, so a failed call leaves both variables as they
  // were.
  set_var(cx, "glob_faktura", Value(n, 0));
  set_var(cx, "glob_opis", Value(txt(s, "NPR", "num_o" + tp)));
  return n;
}

double fn_new_ind(Context& cx) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  // The search starts at 1 or higher, whatever ind_fir holds.
  double ind = std::max(1.0, var_num(cx, "ind_fir", 1));
  // With ind_fir at 5 and cards 5 and 6 in CN this stops at 7. Running past kLastIndex returns 0
  // and leaves ind_fir unchanged.
  while (seek_index(s, "CN", ind)) {
    if (++ind > kLastIndex) return 0;
  }
  // The free index itself is kept, not the one after it, so until a card takes it the next call
  // finds it again.
  set_var(cx, "ind_fir", Value(ind, 0));
  vars::VarStore one;
  one.declare("ind_fir", Value(ind, 0));
  one.save(cx.data_dir() / "IND_FIR.MEM");
  return ind;
}

double next_num_ewid(store::Session& s, std::string_view alias) {
  store::WorkArea* wa = s.area(s.area_of(alias));
  if (!wa) return 0;
  const int order = s.order_number(*wa);
  // Without an index order the bottom is the last record in the file, not the one with the highest
  // key; the caller's order is put back below.
  s.set_order(*wa, 0);
  s.go_bottom(alias);
  const double last = s.eof(alias) ? 0 : num(s, alias, "num_ewid");
  if (order != 0) s.set_order(*wa, order);
  // A last number of 40 among 45 records gives 46, a last number of 50 gives 51, and an empty
  // table gives 1.
  return std::max(last, static_cast<double>(s.reccount(alias))) + 1;
}

double open_entry(Context& cx, std::string_view alias, const Fields& fields) {
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  if (!is_open(s, alias)) return 0;
  FileLock lock(s, alias);
  if (!lock.held()) return 0;
  const double ne = next_num_ewid(s, alias);
  if (ne <= 0) return 0;
  Fields all = fields;
  all.emplace_back("num_ewid", Value(ne, 0));
  // Inside a posting its journal names the entry with its values.
  return post_append(cx, alias, all) ? ne : 0;
}

// A name the table lacks gets -1 instead of failing here; open_entry then goes by name for a value
// that uses it. With the alias not open, every number is -1.
EntryFields::EntryFields(store::Session& s, std::string_view a, std::vector<std::string> n)
    : wa(s.area(s.area_of(a))), alias(a), names(std::move(n)) {
  at.reserve(names.size());
  for (const std::string& name : names) at.push_back(wa ? wa->table->field_index(name) : -1);
  num_ewid = wa ? wa->table->field_index("num_ewid") : -1;
}

double open_entry(Context& cx, const EntryFields& f,
                  const std::vector<std::pair<size_t, Value>>& values) {
  bool by_number = f.wa && f.num_ewid >= 0 && !active_posting(cx);
  // Each k is a place in f.names, not a field number; one unknown field sends the whole entry by
  // name.
  for (const auto& [k, v] : values) by_number = by_number && f.at[k] >= 0;
  if (!by_number) {
    // By name: the journal names what it undoes, and a missing field is
    // reported as REPLACE reports it.
    Fields named;
    named.reserve(values.size());
    for (const auto& [k, v] : values) named.emplace_back(f.names[k], v);
    return open_entry(cx, f.alias, named);
  }
  AreaGuard guard(cx);
  store::Session& s = *cx.session;
  if (s.area(s.area_of(f.alias)) != f.wa) return 0;  // closed or opened again since
  FileLock lock(s, f.alias);
  if (!lock.held()) return 0;
  const double ne = next_num_ewid(s, f.alias);
  if (ne <= 0) return 0;
  std::vector<std::pair<int, Value>> assign;
  assign.reserve(values.size() + 1);
  for (const auto& [k, v] : values) assign.emplace_back(f.at[k], v);
  const Value number(ne, 0);
  assign.emplace_back(f.num_ewid, number);
  return s.append_with(*f.wa, assign) ? ne : 0;
}

std::string number_text_year(double number, int year2, const std::string& series,
                             const std::string& suffix, int width) {
  char head[32];
  // The fraction of the number is dropped, and the year is brought to 0..99 even when negative:
  // 2024 gives 24, -1 gives 99.
  std::snprintf(head, sizeof head, "%0*lld/%02d", width, static_cast<long long>(number),
                ((year2 % 100) + 100) % 100);
  std::string out = head;
  const bool blank = series.find_first_not_of(' ') == std::string::npos;
  // Four blanks without a slash take the room of a series such as "/_03", so a suffix starts in
  // the same column either way.
  out += blank ? std::string(4, ' ') : "/" + series;
  const bool no_suffix = suffix.find_first_not_of(' ') == std::string::npos;
  if (!no_suffix) out += "/" + suffix;
  return out;
}

std::string number_text(double number, Date date, const std::string& series,
                        const std::string& suffix, int width) {
  // An empty date is spelled as year 00.
  return number_text_year(number, date.empty() ? 0 : date.year() % 100, series, suffix, width);
}

std::string stock_series(const std::string& opis, int mg) {
  if (opis.find_first_not_of(' ') != std::string::npos) return opis;
  char buf[8];
  std::snprintf(buf, sizeof buf, "_%02d", mg % 100);
  return buf;
}

std::string time_of_day(DateTime t) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour(), t.minute(), t.second());
  return buf;
}

}  // namespace qel::trade
