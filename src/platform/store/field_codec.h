// Field values in record bytes, type by type:
//   C   text in the table's code page, space padded      V  C without padding (length bit)
//   N F fixed-point text, right aligned, blank = spaces   D  YYYYMMDD, blank = 8 spaces
//   L   T/F; a space or ? (blank, unknown) reads false    T  LE jdn + LE ms of the day, 0 = empty
//   I   LE int32   Y  LE int64 = value * 10000   B  LE double
//   M G W  block pointer: LE uint32 (VFP) or 10 digits, blank = spaces (older flavours)
//   Q   bytes without padding (length bit)
// Binary fields (flag 0x04) and G/W/Q are not converted between code pages.
// Nothing here touches a memo file: memo slots only hold pointers.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/core/value.h"
#include "platform/store/byte_order.h"
#include "platform/store/dbf_header.h"
#include "platform/text/codepage.h"

namespace qel::store {

struct RecordLayout {
  const DbfHeader& header;
  text::CodePage cp;
};

// Bytes of a blank record as an append writes it (delete flag ' ').
void blank_record(const DbfHeader& h, char* rec);

// The value of an N/F field's bytes: blanks (or NULs) around, an optional
// sign, digits with a point; what is no number reads as far as it is one,
// and nothing of it (asterisks of a value that did not fit) as 0.
double number_of_text(std::string_view bytes);
// The same for a field of `dec` decimals, quicker for the form written here.
double number_of_field(std::string_view bytes, int dec);

Value decode_field(const RecordLayout& l, const FieldSlot& f, const char* rec);
// The same value into `out`: a text goes into the room `out` already has,
// so a field read row after row into one value allocates nothing.
void decode_field_into(const RecordLayout& l, const FieldSlot& f, const char* rec, Value& out);
// A field whose value is a number read from its bytes alone (N F I Y B, not
// nullable): a loop reading it line after line takes the number straight
// from the record (record_number), no value made for it.
inline bool reads_as_number(const FieldSlot& f) {
  if (f.null_bit >= 0 || f.memo) return false;
  const char t = f.def.type;
  return t == 'N' || t == 'F' || t == 'I' || t == 'Y' || t == 'B';
}
// The number such a field of `rec` holds, as decode_field gives it.
inline double record_number(const FieldSlot& f, const char* rec) {
  const char* p = rec + f.offset;
  const char t = f.def.type;
  const auto figures = [&] { return number_of_field({p, static_cast<size_t>(f.def.len)}, f.def.dec); };
  if (t == 'N' || t == 'F') return figures();  // most number fields: tried first
  switch (t) {
    case 'I':
      return static_cast<double>(static_cast<int32_t>(get_le32(p)));
    case 'Y':
      return static_cast<double>(static_cast<int64_t>(get_le64(p))) / 10000.0;
    case 'B': {
      const uint64_t u = get_le64(p);
      double d;
      std::memcpy(&d, &u, 8);
      return d;
    }
    default:
      return figures();
  }
}
// The decimals of that number's value: a currency has 4, an integer none.
inline int number_decimals(const FieldSlot& f) {
  return f.def.type == 'Y' ? 4 : f.def.type == 'I' ? 0 : f.def.dec;
}
// 0 on success, else the error number (39 does not fit, 9 wrong kind of
// value); the record bytes are then unspecified (callers work on a copy).
int encode_field(const RecordLayout& l, const FieldSlot& f, const Value& v, char* rec);

bool field_is_null(const DbfHeader& h, const FieldSlot& f, const char* rec);
void set_field_null(const DbfHeader& h, const FieldSlot& f, char* rec, bool null);

// The memo's block number: 0 for none; a 10-byte pointer that is no number
// gives one past any file (kBadMemoPointer), so that reading it reports damage.
inline constexpr uint32_t kBadMemoPointer = UINT32_MAX;
uint32_t memo_pointer(const FieldSlot& f, const char* rec);
void set_memo_pointer(const FieldSlot& f, char* rec, uint32_t block);

}  // namespace qel::store
