// The 1024-byte header of a tag (and, at offset 0, of the whole file):
//   0 root node, 4 free-node list (file header only; 0 = none), 8 change counter
//   (file header only), 12 key length, 14 options, 15 signature 1,
//   502 descending flag, 504/506 FOR expression position/length, 508/510 key
//   expression position/length (lengths count the NUL), 512: expression pool.
// The change counter is read and written big-endian as other engines do; it
// is only ever compared for change, so its byte order matters to nobody else.
#pragma once
#include <cstdint>
#include <string>

namespace qel::cdx {

namespace opt {
inline constexpr uint8_t kUnique = 0x01;
inline constexpr uint8_t kFor = 0x08;
inline constexpr uint8_t kCompact = 0x20;
inline constexpr uint8_t kCompound = 0x40;
inline constexpr uint8_t kStructure = 0x80;  // the tag of tags
}  // namespace opt

inline constexpr int kExprPool = 512;

// Bytes 64..71 of the file header (reserved in the format: other engines
// write zeros and read nothing there) carry our mark while an exclusive
// handle holds changes not yet written. Found at open, it means the writer
// stopped before writing them: the tags are behind the table.
inline constexpr int kUnwrittenMarkAt = 64;
inline constexpr char kUnwrittenMark[8] = {'Q', 'E', 'L', 'P', 'E', 'N', 'D', '1'};

struct TagHeader {
  uint32_t root = 0;
  uint32_t free_list = 0;
  uint32_t counter = 0;
  int key_len = 10;
  uint8_t options = opt::kCompact | opt::kCompound;
  bool descending = false;
  std::string key_expr;  // bytes as stored (code page of the table)
  std::string for_expr;
};

// False when the header cannot be one: key length 0 or above the maximum,
// expressions outside the pool.
bool decode_tag_header(const uint8_t* bytes1024, TagHeader& out);
// False when the expressions do not fit the pool.
bool encode_tag_header(const TagHeader& h, uint8_t* bytes1024);

}  // namespace qel::cdx
