/*
 * Seeks, code searches and field access on a table named by its alias. The searches put the table
 * under a record guard and an order guard before moving it, so the caller's position survives.
 * Codes are sought as six-character text, while field values come back through shell::lib as text
 * or numbers.
 */
#include "contractors/suite/suite_table.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "shell/lib/areas.h"
#include "shell/lib/text.h"

namespace qel::contractors::suite {

namespace {

// The largest number that fits the six characters of code_key.
constexpr double kLastCode = 999999;

// Deleted records seen for the life of the guard.
class DeletedSeen {
 public:
  // The flag belongs to the whole session, so the former value is kept and put back on every way
  // out of the scope.
  explicit DeletedSeen(store::Session& s) : s_(s), keep_(s.deleted_hidden) {
    s.deleted_hidden = false;
  }
  ~DeletedSeen() { s_.deleted_hidden = keep_; }
  DeletedSeen(const DeletedSeen&) = delete;
  DeletedSeen& operator=(const DeletedSeen&) = delete;

 private:
  store::Session& s_;
  bool keep_;
};

}  // namespace

bool seek_tag(store::Session& s, const char* alias, int tag, const Value& key) {
  store::WorkArea* wa = s.area(s.area_of(alias));
  if (!wa || !s.set_order(*wa, tag)) return false;
  return s.seek(*wa, key);
}

std::string code_key(double code) {
  return text::str(code, 6);
}

double first_free_code(store::Session& s, const char* alias, double start) {
  store::WorkArea* wa = s.area(s.area_of(alias));
  if (!wa) return 0;
  shell::lib::RecordGuard back(s, alias);
  shell::lib::OrderGuard order(s, *wa, 1);
  if (!order.ok()) return 0;
  DeletedSeen all(s);
  // Seeks code by code and stops at the first gap: a start of 0 begins at 1, and 7.9 at 7.
  for (double code = std::max(1.0, std::floor(start)); code <= kLastCode; ++code)
    if (!s.seek(*wa, Value(code_key(code)))) return code;
  return 0;
}

double code_after_last(store::Session& s, const char* alias) {
  store::WorkArea* wa = s.area(s.area_of(alias));
  if (!wa) return 1;
  shell::lib::RecordGuard back(s, alias);
  shell::lib::OrderGuard order(s, *wa, 1);
  double last = 0;
  if (order.ok() && s.go_bottom(alias) && !s.eof(alias)) last = number_of(s, alias, "kod");
  // With last code 12 and 15 records the result is 16; an empty table gives 1.
  return std::max(last, static_cast<double>(s.reccount(alias))) + 1;
}

double nip_holder(store::Session& s, const char* alias, std::string_view nip, double except,
                  int tag) {
  store::WorkArea* wa = s.area(s.area_of(alias));
  if (!wa) return 0;
  const std::string wanted = text::alltrim(shell::lib::cnv_nip(nip));
  if (wanted.empty()) return 0;
  shell::lib::RecordGuard back(s, alias);
  shell::lib::OrderGuard order(s, *wa, tag);
  // The seek lands on the first record of equal numbers, and the loop below walks on while the
  // number stays the same.
  if (!order.ok() || !s.seek(*wa, Value(wanted))) return 0;
  // The record being completed may share its number with another one.
  for (; !s.eof(alias); s.skip(1, alias)) {
    if (text::alltrim(text_of(s, alias, "nip_0")) != wanted) break;
    const double kod = number_of(s, alias, "kod");
    if (kod != except) return kod;
  }
  return 0;
}

std::string text_of(store::Session& s, const char* alias, const char* field) {
  return shell::lib::field_text(s, alias, field);
}

double number_of(store::Session& s, const char* alias, const char* field) {
  return shell::lib::field_number(s, alias, field);
}

bool replace_present(store::Session& s, const char* alias,
                     const std::vector<std::pair<std::string, Value>>& values) {
  std::vector<std::pair<std::string, Value>> present;
  for (const auto& f : values)
    if (s.field(alias, f.first)) present.push_back(f);
  // When the table has none of the fields, nothing is written and the result is still true.
  return present.empty() || s.replace(alias, present);
}

}  // namespace qel::contractors::suite
