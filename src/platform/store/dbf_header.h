// The DBF file header: the 32 fixed bytes, the field descriptors, the 0x0D
// terminator and (VFP) the 263-byte container backlink. Parsing checks what
// the store relies on; with `strict` it also checks what a well-made file
// has (the header consistency check that OpenOptions can switch off).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/field.h"
#include "platform/store/table.h"

namespace qel::store {

namespace dbf {
inline constexpr uint8_t kFoxBase = 0x02;
inline constexpr uint8_t kDBase3 = 0x03;
inline constexpr uint8_t kVfp = 0x30;
inline constexpr uint8_t kVfpAutoinc = 0x31;
inline constexpr uint8_t kVfpVarying = 0x32;
inline constexpr uint8_t kDBase3Memo = 0x83;
inline constexpr uint8_t kFox2Memo = 0xF5;
inline constexpr uint8_t kFoxBaseMemo = 0xFB;

inline constexpr uint8_t kFlagCdx = 0x01;
inline constexpr uint8_t kFlagMemo = 0x02;
inline constexpr uint8_t kFlagDbc = 0x04;

inline constexpr uint8_t kFieldSystem = 0x01;
inline constexpr uint8_t kFieldNullable = 0x02;
inline constexpr uint8_t kFieldBinary = 0x04;
inline constexpr uint8_t kFieldAutoinc = 0x08;

inline constexpr size_t kFixedSize = 32;
inline constexpr size_t kDescriptorSize = 32;
inline constexpr size_t kBacklinkSize = 263;
inline constexpr char kEofMark = 0x1A;

inline bool is_vfp(uint8_t type) {
  return type >= kVfp && type <= kVfpVarying;
}
bool known_type(uint8_t type);
}  // namespace dbf

enum class MemoKind { None, Fpt, Dbt };

// A field as laid out in the record.
struct FieldSlot {
  FieldDef def;
  uint32_t offset = 0;        // from the start of the record (delete flag = 0)
  int null_bit = -1;          // bit in _NullFlags when nullable
  int length_bit = -1;        // V/Q: bit set when the value is shorter than the field
  bool memo = false;          // M G W: the slot holds a block pointer
  uint32_t autoinc_next = 0;  // as read from the descriptor (type 0x31)
  uint8_t autoinc_step = 0;
};

struct DbfHeader {
  uint8_t type = dbf::kVfp;
  uint8_t year = 0, month = 0, day = 0;  // last update as stored
  uint32_t count = 0;
  uint16_t header_len = 0;
  uint16_t record_len = 0;
  uint8_t flags = 0;              // byte 28 (VFP only; 0 elsewhere)
  uint8_t cp_mark = 0;            // byte 29
  std::vector<FieldSlot> fields;  // visible fields, without _NullFlags
  int null_offset = -1;           // offset of _NullFlags in the record
  int null_len = 0;
  std::string backlink;  // VFP: path of the owning container ("" = free table)

  bool vfp() const { return dbf::is_vfp(type); }
  bool has_memo_fields() const;
  MemoKind memo_kind() const;
  // Descriptor count in the file (visible fields and _NullFlags).
  size_t descriptor_count() const { return fields.size() + (null_offset >= 0 ? 1 : 0); }
};

// Outcome of parsing, as the error it reports.
enum class HeaderFault { None, NotATable, Damaged };

// `bytes` holds at least the first 32 bytes; the whole header when it is
// that long. `strict`: the consistency check (header length by the field
// count, record length = fields + 1, VFP field offsets, field lengths).
HeaderFault parse_header(std::string_view bytes, bool strict, DbfHeader& out);

// The most bytes of records a writer holding the table lock appends in one
// write, before the count that covers them.
constexpr uint64_t kAppendRunBytes = uint64_t{64} << 10;
// The record count against the file size: a missing or extra 0x1A and one
// partly or wholly written record past the count are tolerated (an append
// cut off before it raised the count).
bool count_fits_size(const DbfHeader& h, uint64_t file_size);
// Whole records the file holds.
uint32_t records_in_size(const DbfHeader& h, uint64_t file_size);

// Lays out a new table: field slots, _NullFlags, lengths, type byte and
// flags. False (with `why`) for a structure the format cannot hold.
bool layout_new_table(const Structure& fields, const CreateOptions& opts, DbfHeader& out,
                      std::string& why);

// The whole header area (header_len bytes), as it goes to the file.
std::string build_header(const DbfHeader& h);
// The 7 bytes 1..7 (update date and record count), rewritten on every append.
void put_date_and_count(const DbfHeader& h, char out[7]);
// Year byte as the flavour stores it (VFP: year % 100; others: year - 1900).
uint8_t stored_year(uint8_t type, int year);

}  // namespace qel::store
