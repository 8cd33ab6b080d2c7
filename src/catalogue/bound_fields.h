// Fields of one alias looked up by name once, then read by position from
// whatever record is current: the catalogue's lists read them on every row.
// Reads as trade::val does: a blank value when the alias or the field is
// missing, the field's blank at the end of the table.
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/core/value.h"
#include "platform/store/session.h"

namespace qel::catalogue {

class BoundFields {
 public:
  BoundFields(store::Session& s, const std::string& alias, std::initializer_list<const char*> names)
      : s_(s), alias_(alias), wa_(s.area(s.area_of(alias))) {
    for (const char* n : names) {
      names_.push_back(n);
      at_.push_back(wa_ ? wa_->table->field_index(n) : -1);
    }
  }
  bool open() const { return wa_ != nullptr; }
  store::WorkArea* area() const { return wa_; }
  Value val(size_t k) const {
    if (at_[k] < 0) return Value();
    if (wa_->eof || wa_->table->recno() == 0) return s_.field(alias_, names_[k]).value_or(Value());
    return wa_->table->get(at_[k]);
  }
  double num(size_t k) const { return val(k).number(); }
  std::string txt(size_t k) const { return val(k).text(); }

 private:
  store::Session& s_;
  std::string alias_;
  store::WorkArea* wa_;
  std::vector<const char*> names_;
  std::vector<int> at_;
};

}  // namespace qel::catalogue
