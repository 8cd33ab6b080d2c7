// How the library's lookups touch the caller's tables: they find a table by
// its alias, give back the selected work area (and, where the routine says
// so, the record position) when they return, and read fields that a table
// may lack as blank values.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/value.h"
#include "platform/store/area_guard.h"
#include "platform/store/session.h"

namespace qel::shell::lib {

using store::AreaGuard;

// Puts an alias back on its remembered record (or at its end) when it goes out of scope.
class RecordGuard {
 public:
  RecordGuard(store::Session& s, std::string alias);
  ~RecordGuard();
  RecordGuard(const RecordGuard&) = delete;
  RecordGuard& operator=(const RecordGuard&) = delete;

 private:
  store::Session& s_;
  std::string alias_;
  uint32_t recno_ = 0;
  bool at_end_ = true;
};

// Makes tag n the alias's order (0: leaves the order alone) and the earlier
// order current again when it goes out of scope; the record stays where it is.
class OrderGuard {
 public:
  OrderGuard(store::Session& s, store::WorkArea& wa, int tag);
  ~OrderGuard();
  OrderGuard(const OrderGuard&) = delete;
  OrderGuard& operator=(const OrderGuard&) = delete;
  // False when the tag is not there (reported).
  bool ok() const { return ok_; }

 private:
  store::Session& s_;
  store::WorkArea& wa_;
  int keep_;
  bool changed_ = false;
  bool ok_ = true;
};

// The open area of an alias; null when it is not open.
store::WorkArea* open_area(store::Session& s, std::string_view alias);

// A field of the alias's current record; `blank` when the table has no such field.
Value field_or(store::Session& s, std::string_view alias, std::string_view name,
               const Value& blank);
std::string field_text(store::Session& s, std::string_view alias, std::string_view name);
double field_number(store::Session& s, std::string_view alias, std::string_view name);

// A text as a key of the field: in capitals when asked, trimmed at the
// right and padded (or cut) to the field's width, so that a seek finds that
// text and no longer one that begins with it. Without such a field: the
// text as given.
std::string field_key(store::WorkArea& wa, std::string_view field, std::string_view text,
                      bool upper);

// SEEK key ORDER n: positions the alias on the first visible record whose
// key in tag n starts with `key` (n 0: in the current order) and leaves the
// alias's own order as it was. False when not found (the alias then stands
// at its end) or when the tag is missing (reported).
bool seek_in(store::Session& s, store::WorkArea& wa, const Value& key, int tag = 0);

}  // namespace qel::shell::lib
