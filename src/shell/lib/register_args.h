// Reading the arguments of a registered function (internal to the library's
// registration): each accessor gives the default when the argument is
// missing and the kind's blank when it is of another kind.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/registry.h"
#include "platform/core/value.h"

namespace qel::shell::lib {

class Args {
 public:
  explicit Args(std::vector<Value>& v) : v_(v) {}

  size_t size() const { return v_.size(); }
  bool has(size_t i) const { return i < v_.size(); }
  std::string text(size_t i, std::string def = {}) const;
  double number(size_t i, double def = 0) const;
  int whole(size_t i, int def = 0) const { return static_cast<int>(number(i, def)); }
  bool logical(size_t i, bool def = false) const;
  // A date, or the date of a date-time.
  Date date(size_t i) const;
  // A date-time, or a date at midnight.
  DateTime datetime(size_t i) const;

 private:
  std::vector<Value>& v_;
};

// Registers `fn` under `name` with its arguments read through Args.
using LibFn = std::function<Value(Context&, const Args&)>;
void add(Registry& r, const char* name, LibFn fn);

}  // namespace qel::shell::lib
