// The kind of a turnover line (RODZAJ: "FV", "PZ" ...), read per line by the
// analyses that walk a card's lines: taken from the record's bytes where the
// field lies there as text (every kind is ASCII), decoded otherwise.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/store/table.h"

namespace qel::orders {

// Kinds of turnover that take goods out.
bool is_outflow(std::string_view kind);

class KindField {
 public:
  // `field`: the kind's field number in `t` (-1: none, every kind blank).
  KindField(const store::Table& t, int field);
  // The loaded record's kind, trimmed; `spare` holds a decoded one.
  std::string_view of(const store::Table& t, std::string& spare) const;

 private:
  int field_;
  size_t at_ = 0, len_ = 0;
  bool raw_ = false;
};

}  // namespace qel::orders
