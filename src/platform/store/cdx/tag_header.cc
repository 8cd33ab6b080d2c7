#include "platform/store/cdx/tag_header.h"

#include <cstring>

#include "platform/store/byte_order.h"
#include "platform/store/cdx/cdx_node.h"

namespace qel::cdx {

namespace {

using store::get_be32;
using store::get_le16;
using store::get_le32;
using store::put_be32;
using store::put_le16;
using store::put_le32;

const char* cp(const uint8_t* p) {
  return reinterpret_cast<const char*>(p);
}
char* cp(uint8_t* p) {
  return reinterpret_cast<char*>(p);
}

// An expression in the pool: up to its NUL, within its stated length.
bool pool_text(const uint8_t* pool, int pos, int len, std::string& out) {
  out.clear();
  if (len == 0) return true;
  if (pos < 0 || len < 0 || pos + len > kExprPool) return false;
  const char* p = cp(pool + pos);
  out.assign(p, strnlen(p, static_cast<size_t>(len)));
  return true;
}

}  // namespace

bool decode_tag_header(const uint8_t* b, TagHeader& out) {
  out.root = get_le32(cp(b));
  out.free_list = get_le32(cp(b + 4));
  out.counter = get_be32(cp(b + 8));
  out.key_len = get_le16(cp(b + 12));
  out.options = b[14];
  out.descending = get_le16(cp(b + 502)) != 0;
  if (out.key_len < 1 || out.key_len > kMaxKeyLength) return false;
  return pool_text(b + 512, get_le16(cp(b + 508)), get_le16(cp(b + 510)), out.key_expr) &&
         pool_text(b + 512, get_le16(cp(b + 504)), get_le16(cp(b + 506)), out.for_expr);
}

bool encode_tag_header(const TagHeader& h, uint8_t* b) {
  const size_t key_len = h.key_expr.size() + 1, for_len = h.for_expr.size() + 1;
  if (key_len + for_len > kExprPool) return false;
  std::memset(b, 0, kHeaderSize);
  put_le32(cp(b), h.root);
  put_le32(cp(b + 4), h.free_list);
  put_be32(cp(b + 8), h.counter);
  put_le16(cp(b + 12), static_cast<uint16_t>(h.key_len));
  b[14] = h.options;
  b[15] = 1;
  put_le16(cp(b + 502), h.descending ? 1 : 0);
  put_le16(cp(b + 504), static_cast<uint16_t>(key_len));
  put_le16(cp(b + 506), static_cast<uint16_t>(for_len));
  put_le16(cp(b + 508), 0);
  put_le16(cp(b + 510), static_cast<uint16_t>(key_len));
  std::memcpy(b + 512, h.key_expr.data(), h.key_expr.size());
  std::memcpy(b + 512 + key_len, h.for_expr.data(), h.for_expr.size());
  return true;
}

}  // namespace qel::cdx
