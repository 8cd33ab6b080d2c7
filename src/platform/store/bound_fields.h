// Fields of one alias found by name once, then read and written by position
// on its current record: bulk loops read them on every row, where a lookup
// by name costs more than the read.
#pragma once
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/value.h"
#include "platform/store/session.h"

namespace qel::store {

// APPEND BLANK and a REPLACE of `assign` (field numbers) as one change, as
// Session::append_with leaves it: where the table takes its record whole,
// the record is made here once, goes out in one write and is keyed once;
// otherwise (a memo, a value that does not fit, on_append set) it is
// Session::append_with itself.
bool append_values(Session& s, WorkArea& wa, const std::vector<std::pair<int, Value>>& assign);

// Records of one table appended to another, each field of the first going
// to the field of its name in the second, as an append_values of every
// field's value would write it: a text field of the same definition on
// both sides is copied as its bytes where they are what its value would be
// written as (ASCII, or a binary field), any other goes by its value.
class RecordCopy {
 public:
  // Both tables stay open in their areas while this is used.
  RecordCopy(const Table& from, WorkArea& to);
  // Whether every field of `from` has a field of its name in `to`.
  bool complete() const { return complete_; }
  // Where field i of `from` goes in `to` (-1: nowhere).
  int to(size_t i) const { return to_[i]; }
  // Appends to `to` the fields of `rec` (a whole record of `from`, as its
  // raw()), then `extra` (fields of `to`) over them; a field of `extra`
  // takes the place of the copied one, as in one REPLACE list.
  bool append(Session& s, std::string_view rec, const std::vector<std::pair<int, Value>>& extra);

 private:
  struct Run {  // fields copied as bytes: [from_off, from_off + len) to to_off
    size_t from_off, to_off, len;
    size_t first, last;  // the fields of `from` it holds
    bool ascii;          // copied only when no byte has its high bit set
  };
  bool fallback(Session& s, std::string_view rec, const std::vector<std::pair<int, Value>>& extra);
  const Table& from_;
  WorkArea& wa_;
  std::vector<int> to_;
  std::vector<Run> runs_;
  std::vector<size_t> by_value_;  // fields of `from` that go by value
  bool complete_ = true;
  std::string image_;
  std::vector<std::pair<int, Value>> assign_;
};

class DbfTable;
struct FieldSlot;

class BoundFields {
 public:
  // The alias must stay open in its area while this is used.
  BoundFields(Session& s, const std::string& alias, std::initializer_list<const char*> names);
  BoundFields(Session& s, const std::string& alias, std::vector<std::string> names);
  // Field k of `names` of the current record; blank at the end or when the
  // table has no such field.
  Value val(size_t k) const;
  double num(size_t k) const;
  std::string txt(size_t k) const;
  // txt(k) without a copy where it can be had so: the record's own bytes
  // (a plain text field of ASCII bytes), else txt(k) kept in `room`. The
  // view lasts while the record stays current and `room` is not changed.
  std::string_view text_view(size_t k, std::string& room) const;
  // The alias is open; its area; field k's number in the table (-1: none).
  bool open() const { return wa_ != nullptr; }
  WorkArea* area() const { return wa_; }
  int at(size_t k) const { return at_[k]; }
  // REPLACE of fields k of the current record, as Session::replace does it
  // (the record lock taken when none is held, a name not in the table
  // reported and nothing changed).
  bool replace(std::vector<std::pair<size_t, Value>> values) const;
  // APPEND BLANK and that REPLACE as one change: the record written once
  // with its values, each tag keyed once. A name not in the table: the
  // blank record is appended and the REPLACE reports it, as the two
  // commands do.
  bool append(std::vector<std::pair<size_t, Value>> values) const;

 private:
  Session& s_;
  std::string alias_;
  WorkArea* wa_;
  std::vector<std::string> names_;
  std::vector<int> at_;
  // The table bound, and each field's slot where its number is read
  // straight from the record bytes (nullptr: through its value).
  const Table* table_ = nullptr;
  const DbfTable* dbf_ = nullptr;
  size_t rec_len_ = 0;  // its record's length
  std::vector<const FieldSlot*> numbers_;
  std::vector<const FieldSlot*> texts_;  // the same for a plain text field's bytes
  bool ascii_bytes(size_t k, std::string_view& out) const;
  [[gnu::noinline]] double num_by_value(size_t k) const;
  // The assignments of the last call, kept for their room: a loop of
  // REPLACEs allocates none.
  mutable std::vector<std::pair<int, Value>> assign_;
  mutable Value got_;  // the last number read, its room kept
};

}  // namespace qel::store
