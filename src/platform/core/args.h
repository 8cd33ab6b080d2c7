// How a procedure reads the arguments it was called with, by position. The
// platform passes every argument with its own kind and converts none; an
// argument left out arrives as .F. there, so procedures take an argument of
// another kind as not passed. Hence one rule: a missing argument and one of
// another kind give the reader's default (the kind's blank unless the
// procedure names another). Only a date and a date-time stand for each
// other (the date of a date-time, a date at midnight).
#pragma once
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/value.h"

namespace qel {

class Args {
 public:
  explicit Args(std::vector<Value>& v) : v_(v) {}

  // How many were passed (PCOUNT()).
  size_t size() const { return v_.size(); }
  bool has(size_t i) const { return i < v_.size(); }
  // The argument as passed; .NULL. when it was not.
  const Value& value(size_t i) const;

  std::string text(size_t i, std::string def = {}) const;
  // The same text without a copy ("" for a missing argument or one of
  // another kind), for procedures called on every row.
  // The readers called on every row are inline: a call of each costs more
  // than the reading.
  const std::string& text_ref(size_t i) const {
    return i < v_.size() ? v_[i].text() : value_detail::kNoText;
  }
  double number(size_t i, double def = 0) const {
    return i < v_.size() && v_[i].is_number() ? v_[i].number() : def;
  }
  // The number cut to a whole one (as INT() does), held within int.
  int whole(size_t i, int def = 0) const;
  bool logical(size_t i, bool def = false) const {
    return i < v_.size() && v_[i].is_logical() ? v_[i].logical() : def;
  }
  Date date(size_t i, Date def = {}) const {
    if (i >= v_.size()) return def;
    const Value& v = v_[i];
    return v.is_date() || v.is_datetime() ? v.date() : def;
  }
  DateTime datetime(size_t i, DateTime def = {}) const {
    if (i >= v_.size()) return def;
    const Value& v = v_[i];
    return v.is_date() || v.is_datetime() ? v.datetime() : def;
  }

 private:
  std::vector<Value>& v_;
};

}  // namespace qel
