// Why a compile or an evaluation failed: the error number and its message.
// Kept inside the module until the top-level call reports it once, so that
// TYPE() can try an expression without reporting anything.
#pragma once
#include <string>
#include <utility>

#include "platform/core/error.h"

namespace qel::expr {

struct Failure {
  int number = 0;
  std::string message;  // empty: the default text of the number

  bool set(int n, std::string msg = {}) {
    if (number == 0) {  // the first cause is the one worth telling
      number = n;
      message = std::move(msg);
    }
    return false;
  }
  explicit operator bool() const { return number != 0; }
  std::string text() const { return message.empty() ? error_text(number) : message; }
};

}  // namespace qel::expr
