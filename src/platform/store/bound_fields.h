// Fields of one alias found by name once, then read and written by position
// on its current record: bulk loops read them on every row, where a lookup
// by name costs more than the read.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.h"
#include "platform/store/session.h"

namespace qel::store {

class BoundFields {
 public:
  // The alias must stay open in its area while this is used.
  BoundFields(Session& s, const std::string& alias, std::initializer_list<const char*> names);
  BoundFields(Session& s, const std::string& alias, std::vector<std::string> names);
  // Field k of `names` of the current record; blank at the end or when the
  // table has no such field.
  Value val(size_t k) const;
  double num(size_t k) const { return val(k).number(); }
  std::string txt(size_t k) const;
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
  // The assignments of the last call, kept for their room: a loop of
  // REPLACEs allocates none.
  mutable std::vector<std::pair<int, Value>> assign_;
};

}  // namespace qel::store
