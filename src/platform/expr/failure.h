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
  std::string message;    // empty: the default text of the number
  bool reported = false;  // told already where it happened (a damaged file read)

  bool set(int n, std::string msg = {}) {
    if (number == 0) {  // the first cause is the one worth telling
      number = n;
      message = std::move(msg);
    }
    return false;
  }
  // A failure the store reported by itself: the expression fails with it,
  // without telling it twice.
  bool already_reported(const ErrorEvent& e) {
    if (number == 0) {
      number = e.number;
      message = e.message;
      reported = true;
    }
    return false;
  }
  explicit operator bool() const { return number != 0; }
  std::string text() const { return message.empty() ? error_text(number) : message; }
};

}  // namespace qel::expr
