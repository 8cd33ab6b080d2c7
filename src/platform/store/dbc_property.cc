#include "platform/store/dbc_property.h"

#include "platform/store/byte_order.h"

namespace qel::store::dbc {

namespace {
constexpr size_t kEntryHead = 7;  // length, 0x01, id

std::string entry(uint16_t id, std::string_view value) {
  std::string e(kEntryHead, '\0');
  put_le32(e.data(), static_cast<uint32_t>(kEntryHead + value.size()));
  e[4] = 0x01;
  put_be16(e.data() + 5, id);
  e.append(value);
  return e;
}
}  // namespace

std::optional<std::vector<Property>> parse_properties(std::string_view memo) {
  std::vector<Property> out;
  size_t pos = 0;
  while (pos < memo.size()) {
    if (memo.size() - pos < kEntryHead) return std::nullopt;
    uint32_t len = get_le32(memo.data() + pos);
    if (len < kEntryHead || len > memo.size() - pos) return std::nullopt;
    Property p;
    p.id = get_be16(memo.data() + pos + 5);
    p.value.assign(memo.substr(pos + kEntryHead, len - kEntryHead));
    out.push_back(std::move(p));
    pos += len;
  }
  return out;
}

std::string text_property(uint16_t id, std::string_view text) {
  std::string v(text);
  v.push_back('\0');
  return entry(id, v);
}

std::string int_property(uint16_t id, int32_t v) {
  char b[4];
  put_be32(b, static_cast<uint32_t>(v));
  return entry(id, std::string_view(b, 4));
}

std::string bool_property(uint16_t id, bool v) {
  char b = v ? 1 : 0;
  return entry(id, std::string_view(&b, 1));
}

std::string property_text(const std::vector<Property>& props, uint16_t id) {
  for (const auto& p : props) {
    if (p.id != id) continue;
    std::string v = p.value;
    if (!v.empty() && v.back() == '\0') v.pop_back();
    return v;
  }
  return {};
}

}  // namespace qel::store::dbc
