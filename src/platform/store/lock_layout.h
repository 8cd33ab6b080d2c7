// Where the store puts its byte-range locks: the offsets of the platform's
// own lock scheme, so that our locks and the sibling programs' locks on a
// shared folder exclude each other. Every lock is an exclusive 1-byte lock
// unless said otherwise. Written down only here.
//
// clang-format off
//   what               table without structural CDX       table with structural CDX (flag 0x01)
//   -----------------  ---------------------------------  ---------------------------------------
//   header / append    0x40000000                         0x7FFFFFFE
//   record n           0x40000000 + record offset         0x7FFFFFFE - n
//                      (headerLen + (n-1) * recordLen)
//   whole table        0x40000001, 0x3FFFFFFD bytes       0x77FFFFFF, 0x07FFFFFF bytes
//                                                         (up to the base)
//   CDX read/write     0x7FFFFFFE in the .cdx             the same
//   FPT "next free"    offset 0 of the .fpt, 1 byte       the same
//   open mode          0x7FFFFFFF: a read lock = opened shared, a write lock = opened exclusive
// clang-format on
//
// The FPT lock follows other xBase engines on POSIX; what the original
// platform does there is not known. The open-mode byte stands in for the
// DENY modes that POSIX lacks. It lies past every range above (the
// whole-table range ends at 0x7FFFFFFD, the header lock is 0x7FFFFFFE), so
// no record or table lock ever touches it; other xBase engines on POSIX use
// the same byte for the same purpose.
#pragma once
#include <cstdint>

namespace qel::store::locks {

inline constexpr uint64_t kPlainBase = 0x40000000;
inline constexpr uint64_t kPlainFileLen = 0x3FFFFFFD;
inline constexpr uint64_t kCdxBase = 0x7FFFFFFE;
inline constexpr uint64_t kCdxFileLen = 0x07FFFFFF;
inline constexpr uint64_t kIndexLock = 0x7FFFFFFE;
inline constexpr uint64_t kMemoHeaderLock = 0;
inline constexpr uint64_t kOpenModeByte = 0x7FFFFFFF;

struct Range {
  uint64_t off;
  uint64_t len;
};

inline constexpr Range header(bool has_cdx) {
  return {has_cdx ? kCdxBase : kPlainBase, 1};
}

inline constexpr Range record(bool has_cdx, uint32_t recno, uint32_t header_len,
                              uint32_t record_len) {
  if (has_cdx) return {kCdxBase - recno, 1};
  return {kPlainBase + header_len + uint64_t{recno - 1} * record_len, 1};
}

inline constexpr Range whole_table(bool has_cdx) {
  if (has_cdx) return {kCdxBase - kCdxFileLen, kCdxFileLen};
  return {kPlainBase + 1, kPlainFileLen};
}

}  // namespace qel::store::locks
