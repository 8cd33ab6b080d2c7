// The PROPERTY memo of a container row: a run of entries, each
//   LE int32 length (these 4 bytes included), byte 0x01, BE uint16 id, value
// where text values end in NUL (counted), logicals are 1 byte and numbers
// 1, 2 or 4 bytes BE signed. Ids as the platform numbers them.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel::store::dbc {

enum PropertyId : uint16_t {
  kPath = 1,
  kComment = 7,
  kRuleExpression = 9,
  kRuleText = 10,
  kDefaultValue = 11,
  kChildTag = 13,
  kIsUnique = 17,
  kRelTable = 18,
  kRelTag = 19,
  kPrimaryKey = 20,
  kVersion = 24,
  kCaption = 56,
  kDbcEventFileName = 86,
  kDbcEvents = 87,
};

struct Property {
  uint16_t id = 0;
  std::string value;  // raw value bytes (text with its NUL)
};

// Entries in order; nullopt for bytes that do not parse as entries.
std::optional<std::vector<Property>> parse_properties(std::string_view memo);

// Entry builders.
std::string text_property(uint16_t id, std::string_view text);
std::string int_property(uint16_t id, int32_t v);  // 4-byte BE
std::string bool_property(uint16_t id, bool v);

// The text of property `id` ("" when absent).
std::string property_text(const std::vector<Property>& props, uint16_t id);

}  // namespace qel::store::dbc
