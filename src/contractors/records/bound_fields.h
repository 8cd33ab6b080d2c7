// Fields of one alias found by name once, then read and written by position
// on its current record: the bulk loops of the lists read them on every row.
#pragma once
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/value.h"
#include "platform/store/session.h"

namespace qel::contractors {

class BoundFields {
 public:
  // The alias must stay open in its area while this is used.
  BoundFields(store::Session& s, const std::string& alias,
              std::initializer_list<const char*> names);
  BoundFields(store::Session& s, const std::string& alias, std::vector<std::string> names);
  // Field k of `names` of the current record; blank at the end or when the
  // table has no such field.
  Value val(size_t k) const;
  double num(size_t k) const { return val(k).number(); }
  std::string txt(size_t k) const { return val(k).text(); }
  // REPLACE of fields k of the current record, as Session::replace does it
  // (the record lock taken when none is held, a name not in the table
  // reported and nothing changed).
  bool replace(std::vector<std::pair<size_t, Value>> values) const;

 private:
  store::Session& s_;
  std::string alias_;
  store::WorkArea* wa_;
  std::vector<std::string> names_;
  std::vector<int> at_;
};

}  // namespace qel::contractors
