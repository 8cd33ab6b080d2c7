// A field of an open table looked up by name once for a loop over many of
// its records: read off the loaded record, as store::val reads it.
#pragma once
#include <string>

#include "platform/store/field_access.h"
#include "platform/store/session.h"

namespace qel::stock {

class BoundField {
 public:
  BoundField(store::Session& s, const char* alias, const char* name)
      : s_(s),
        alias_(alias),
        name_(name),
        wa_(s.area(s.area_of(alias))),
        at_(wa_ ? wa_->table->field_index(name) : -1) {}

  Value value() const {
    if (at_ < 0 || wa_->eof || wa_->table->recno() == 0) return store::val(s_, alias_, name_);
    return wa_->table->get(at_);
  }
  double num() const { return value().number(); }
  std::string txt() const { return value().text(); }
  // The area bound (null when the alias was not open).
  store::WorkArea* area() const { return wa_; }

 private:
  store::Session& s_;
  const char* alias_;
  const char* name_;
  store::WorkArea* wa_;
  int at_;
};

}  // namespace qel::stock
