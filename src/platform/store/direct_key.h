// Index keys of the common forms computed from the record's bytes: a text
// field, UPPER(), SUBSTR() with constant bounds, STR() of a whole-number
// field at any width (a number too wide for it is the evaluator's),
// DTOS()/DTOC() of a date, TTOC() and TTOC(,1) of a date-time (no nullable
// field), and "+" joining them. Every key goes through here at each append
// and rebuild; the evaluator would decode each field to text and encode the
// result back into the code page.
//
// A record whose bytes the shortcut cannot vouch for (a byte the code page
// does not map both ways, a number or date not written in the plain form)
// is left to the evaluator, so the keys are always the evaluator's.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/expr/expression.h"
#include "platform/store/table.h"

namespace qel::store {

class DirectKey {
 public:
  // nullopt when `key` is not of these forms over fields of `t`.
  static std::optional<DirectKey> compile(const expr::Expression& key, const Table& t);

  // The key's bytes (in the table's code page, before cutting to the key
  // length) for the record `raw`; false when the evaluator must decide.
  bool compute(std::string_view raw, std::string& out) const;

 private:
  enum class Kind { Text, Upper, Str, Dtos, Dtoc };
  struct Part {
    Kind kind = Kind::Text;
    size_t offset = 0, len = 0;  // bytes of the record
    size_t width = 0;            // Str, Dtoc of a date-time: the result's width
  };
  std::vector<Part> parts_;
  const unsigned char* upper_ = nullptr;  // the code page's capitals; 0 where unsure
  const bool* safe_ = nullptr;            // bytes the code page maps both ways
  size_t record_len_ = 0;
  size_t out_len_ = 0;  // bytes of every key
  mutable uint64_t good_date_ = 0;  // a date's bytes last found a real day (0: none)
  friend class DirectKeyBuilder;
};

}  // namespace qel::store
