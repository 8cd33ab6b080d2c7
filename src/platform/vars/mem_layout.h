// Offsets and marks of one *.MEM entry header, shared by the reader and the
// writer so that a correction is made in one place (see mem_reader.cc).
#pragma once
#include <cstddef>
#include <cstdint>

namespace qel::vars::mem {

inline constexpr size_t kHeader = 32;      // bytes of one entry header
inline constexpr size_t kNameField = 11;   // bytes 0-10: short name, NUL padded
inline constexpr size_t kShortName = 10;   // longer names go to the long-name record
inline constexpr size_t kTypeAt = 11;      // type letter
inline constexpr size_t kHugeLenAt = 12;   // H only: uint32 LE length (unconfirmed)
inline constexpr size_t kLenAt = 16;       // C: uint16 LE length with NUL; N: width
inline constexpr size_t kDecAt = 17;       // N: decimals
inline constexpr size_t kMarkAt = 25;      // 0x03 top level and array header, 0 element
inline constexpr uint8_t kTopMark = 0x03;  // as the VFP 9 files have it (possibly a code page)
inline constexpr uint8_t kElementMark = 0x00;
inline constexpr uint8_t kEnd = 0x1A;           // after the last entry
inline constexpr size_t kMaxShortText = 65534;  // longer texts need the H entry
inline constexpr size_t kMaxLongName = 254;
inline constexpr size_t kMaxArrayCells = 65000;  // SAVE TO refuses larger arrays
inline constexpr double kMsPerDay = 86400000.0;

}  // namespace qel::vars::mem
