#include "data/pricelist/uzup_slots.h"

#include "platform/text/codepage.h"

namespace qel::data {

std::string put_slot(std::string_view uzup, UzupSlot slot, std::string_view value) {
  std::string u = text::pad_right(uzup, kUzupWidth);
  return text::left(u, slot.pos - 1) + text::pad_right(value, slot.width) +
         text::substr(u, slot.pos - 1 + slot.width);
}

}  // namespace qel::data
