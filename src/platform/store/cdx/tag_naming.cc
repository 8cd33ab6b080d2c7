#include "platform/store/cdx/tag_naming.h"

#include "platform/store/cdx/cdx_node.h"

namespace qel::cdx {

namespace {
constexpr size_t kNameBytes = 10;
}

std::string canonical_name(std::string_view name) {
  return text::upper(text::alltrim(name));
}

bool normalise_spec(const TagSpec& spec, text::CodePage cp, TagInfo& out) {
  out = TagInfo{};
  static_cast<TagSpec&>(out) = spec;
  out.name = canonical_name(spec.name);
  const std::string name_bytes = text::from_utf8(out.name, cp);
  if (name_bytes.empty() || name_bytes.size() > kNameBytes) return false;
  const int fixed = fixed_key_length(spec.kind);
  if (fixed == 0) {
    if (spec.key_len < 1 || spec.key_len > kMaxKeyLength) return false;
  } else if (spec.key_len == 0) {
    out.key_len = fixed;
  } else if (spec.key_len != fixed && spec.key_len != fixed + 1) {
    return false;
  }
  const size_t pool =
      text::from_utf8(spec.key_expr, cp).size() + 1 + text::from_utf8(spec.for_expr, cp).size() + 1;
  if (pool > static_cast<size_t>(kExprPool)) return false;
  out.options = opt::kCompact | opt::kCompound | (spec.unique ? opt::kUnique : 0) |
                (spec.for_expr.empty() ? 0 : opt::kFor);
  return true;
}

TagHeader header_for(const TagInfo& info, uint32_t root, text::CodePage cp, bool compound) {
  TagHeader h;
  h.root = root;
  h.key_len = info.key_len;
  h.options = compound ? info.options : static_cast<uint8_t>(info.options & ~opt::kCompound);
  h.descending = info.descending;
  h.key_expr = text::from_utf8(info.key_expr, cp);
  h.for_expr = text::from_utf8(info.for_expr, cp);
  return h;
}

TagInfo info_from(const std::string& name, uint32_t header_offset, const TagHeader& h,
                  text::CodePage cp) {
  TagInfo i;
  i.name = name;
  i.key_expr = text::to_utf8(h.key_expr, cp);
  i.for_expr = text::to_utf8(h.for_expr, cp);
  i.kind = KeyKind::Character;
  i.key_len = h.key_len;
  i.descending = h.descending;
  i.unique = h.options & opt::kUnique;
  i.header = header_offset;
  i.options = h.options;
  return i;
}

std::string name_key(const std::string& upper_name, text::CodePage cp) {
  std::string k = text::from_utf8(upper_name, cp).substr(0, kNameBytes);
  k.resize(kNameBytes, ' ');
  return k;
}

std::string name_of_key(std::string_view key, text::CodePage cp) {
  size_t n = key.size();
  while (n > 0 && (key[n - 1] == ' ' || key[n - 1] == '\0')) --n;
  return canonical_name(text::to_utf8(key.substr(0, n), cp));
}

}  // namespace qel::cdx
