/*
 * Tests a kind against a fixed list and reads a line's kind, finding the field's place once so
 * that later reads can skip decoding.
 */
#include "orders/turnover_kind.h"

#include <algorithm>
#include <iterator>

#include "platform/text/codepage.h"

namespace qel::orders {

bool is_outflow(std::string_view kind) {
  static constexpr std::string_view kOut[] = {"DS", "FF", "FV", "FR", "FB", "FE", "RW", "DW", "KM"};
  return std::find(std::begin(kOut), std::end(kOut), kind) != std::end(kOut);
}

KindField::KindField(const store::Table& t, int field) : field_(field) {
  raw_ = field >= 0 && t.text_slot(field, at_, len_);
}

std::string_view KindField::of(const store::Table& t, std::string& spare) const {
  if (field_ < 0) return {};
  if (raw_) {
    const std::string_view rec = t.raw();
    // A record too short for the slot is decoded below instead.
    if (at_ + len_ <= rec.size()) return text::alltrim_view(rec.substr(at_, len_));
  }
  // The result is a view into `spare`, which must outlive it.
  spare = t.get(field_).text();
  return text::alltrim_view(spare);
}

}  // namespace qel::orders
