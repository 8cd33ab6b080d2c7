// Reader of *.MEM files. The layout, as the VFP 9 files have it (each entry is
// a 32-byte header, an optional long-name record and the value; LE = little-
// endian; after the last entry one 0x1A, which older writers may leave out):
//   0-10  name, upper case, NUL padded; all NUL when the name is longer than
//         ten characters, and then a long-name record follows the header:
//         uint16 LE length + the name's bytes (no NUL)
//   11    type letter; the high bit may be set (other xBase writers), lower
//         case also announces the long-name record (there is no lower-case
//         NULL marker '0', so an empty name field is the sure sign)
//   16-17 C: length of the value with its closing NUL, uint16 LE;
//         N: width, decimals (display only: the double holds the value)
//   25    0x03 on top-level entries and array headers, 0 on array elements
//   value C: the bytes and a NUL      N: double LE      L: 1 byte 0/1
//         D: double, the Julian day number (0 = empty date)
//         T: double, Julian day + fraction of the day (0 = empty)
//         Y: int64 LE = value x 10000   Q: raw bytes, no NUL (16-17 = length)
//         0: .NULL., 1 byte holding the declared type letter
//         A: uint16 LE rows, uint16 LE cols (0 = one-dimensional), then
//            rows x cols full entries (row-major) carrying the array's name
//         H: long text (over 64 KB), laid out as C with a 32-bit length; where
//            the length sits is not documented: bytes 12-15 are tried, then 16-17.
// When a C value does not end in NUL, the length is tried once more as a
// big-endian uint32 at bytes 13-16, as one other reader takes it.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/text/codepage.h"
#include "platform/vars/mem_format.h"
#include "platform/vars/mem_layout.h"
#include "platform/vars/name_pattern.h"

namespace qel::vars {

namespace {

using text::CodePage;

constexpr double kLastDay = 5373484.0;  // 9999-12-31

uint16_t le16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint32_t be32(const unsigned char* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}
double le_double(const unsigned char* p) {
  uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | p[i];
  return std::bit_cast<double>(bits);
}

class Reader {
 public:
  explicit Reader(std::string_view b)
      : p_(reinterpret_cast<const unsigned char*>(b.data())), n_(b.size()) {}

  MemReadResult run() {
    MemReadResult r;
    while (pos_ < n_ && p_[pos_] != mem::kEnd) {
      NamedVariable nv;
      if (!entry(false, nv)) {
        r.error = error_;
        r.offset = pos_;
        return r;
      }
      r.vars.push_back(std::move(nv));
    }
    r.ok = true;
    return r;
  }

 private:
  bool fail(const char* why) {
    error_ = why;
    return false;
  }
  bool have(size_t k) const { return k <= n_ - pos_; }

  bool entry(bool element, NamedVariable& out) {
    if (!have(mem::kHeader)) return fail("entry header cut short");
    const unsigned char* h = p_ + pos_;
    pos_ += mem::kHeader;
    size_t short_len = 0;
    while (short_len < mem::kNameField && h[short_len] != 0) ++short_len;
    unsigned char type = h[mem::kTypeAt] & 0x7F;
    const bool lower = type >= 'a' && type <= 'z';
    if (lower) type = static_cast<unsigned char>(type - 'a' + 'A');
    std::string_view raw(reinterpret_cast<const char*>(h), short_len);
    if (short_len == 0 || lower) {
      if (!have(2)) return fail("long-name record cut short");
      size_t len = le16(p_ + pos_);
      pos_ += 2;
      if (len == 0 || !have(len)) return fail("long name cut short");
      raw = std::string_view(reinterpret_cast<const char*>(p_ + pos_), len);
      pos_ += len;
    }
    // A name is written back as it was read: one starting with the end mark
    // (0x1A) would end the file there, and no name holds a control character.
    for (char c : raw)
      if (static_cast<unsigned char>(c) < 0x20) return fail("name holds a control character");
    out.name = fold_name(text::to_utf8(raw, CodePage::Win1250));
    if (out.name.empty()) return fail("empty name");
    if (type == 'A') {
      if (element) return fail("array inside an array");
      return array(out);
    }
    Value v;
    if (!value(type, h, v)) return false;
    out.var = Variable(std::move(v));
    return true;
  }

  bool array(NamedVariable& out) {
    if (!have(4)) return fail("array dimensions cut short");
    const size_t rows = le16(p_ + pos_), cols = le16(p_ + pos_ + 2);
    pos_ += 4;
    const size_t cells = rows * (cols == 0 ? 1 : cols);
    // Every element takes at least a header and one byte: refuse counts the file cannot hold.
    if (rows == 0 || cells > mem::kMaxArrayCells || cells > (n_ - pos_) / (mem::kHeader + 1))
      return fail("array dimensions invalid");
    Array a(rows, cols);
    for (size_t i = 1; i <= cells; ++i) {
      NamedVariable el;
      if (!entry(true, el)) return false;
      a.set_item(i, std::move(*el.var.scalar()));
    }
    out.var = Variable(std::move(a));
    return true;
  }

  bool value(unsigned char type, const unsigned char* h, Value& v) {
    switch (type) {
      case 'C':
        return text_value(h, v);
      case 'H':
        return huge_value(h, v);
      case 'N': {
        if (!have(8)) return fail("number cut short");
        double d = le_double(p_ + pos_);
        pos_ += 8;
        v = Value(d, h[mem::kDecAt]);
        return true;
      }
      case 'D':
      case 'T':
        return date_value(type == 'T', v);
      case 'L':
        if (!have(1)) return fail("logical cut short");
        v = Value(p_[pos_++] != 0);
        return true;
      case 'Y': {
        if (!have(8)) return fail("currency cut short");
        int64_t units = static_cast<int64_t>(le32(p_ + pos_)) |
                        (static_cast<int64_t>(le32(p_ + pos_ + 4)) << 32);
        pos_ += 8;
        v = Value(static_cast<double>(units) / 10000.0, 4);
        return true;
      }
      case 'Q': {
        size_t len = le16(h + mem::kLenAt);
        if (!have(len)) return fail("binary value cut short");
        v = Value(text::to_utf8(bytes(pos_, len), CodePage::Win1250));
        pos_ += len;
        return true;
      }
      case '0':
        if (!have(1)) return fail("null marker cut short");
        ++pos_;  // the declared type: a .NULL. here has no type of its own
        v = Value();
        return true;
      default:
        return fail("unknown type letter");
    }
  }

  std::string_view bytes(size_t at, size_t len) const {
    return std::string_view(reinterpret_cast<const char*>(p_ + at), len);
  }

  // Takes `len` bytes ending in NUL; false (nothing consumed) when they do not.
  bool nul_ended(size_t len, Value& v) {
    if (len == 0 || !have(len) || p_[pos_ + len - 1] != 0) return false;
    v = Value(text::to_utf8(bytes(pos_, len - 1), CodePage::Win1250));
    pos_ += len;
    return true;
  }

  bool text_value(const unsigned char* h, Value& v) {
    if (nul_ended(le16(h + mem::kLenAt), v)) return true;
    if (nul_ended(be32(h + 13), v)) return true;
    return fail("text length invalid");
  }

  bool huge_value(const unsigned char* h, Value& v) {
    size_t len = le32(h + mem::kHugeLenAt);
    if (len == 0) len = le16(h + mem::kLenAt);
    if (nul_ended(len, v)) return true;
    if (len == 0 || !have(len)) return fail("long text cut short");
    v = Value(text::to_utf8(bytes(pos_, len), CodePage::Win1250));
    pos_ += len;
    return true;
  }

  bool date_value(bool with_time, Value& v) {
    if (!have(8)) return fail("date cut short");
    double d = le_double(p_ + pos_);
    pos_ += 8;
    if (!std::isfinite(d) || d < 0 || d > kLastDay + 1) return fail("date out of range");
    if (d < 1) {  // 0 is the empty value
      v = with_time ? Value(DateTime()) : Value(Date());
      return true;
    }
    if (!with_time) {
      v = Value(Date::from_jdn(static_cast<int32_t>(std::llround(d))));
      return true;
    }
    int64_t total = std::llround((d - std::floor(d)) * mem::kMsPerDay);
    int32_t day = static_cast<int32_t>(std::floor(d));
    if (total >= static_cast<int64_t>(mem::kMsPerDay)) {
      ++day;
      total -= static_cast<int64_t>(mem::kMsPerDay);
    }
    v = Value(DateTime(Date::from_jdn(day), static_cast<int32_t>(total)));
    return true;
  }

  const unsigned char* p_;
  size_t n_;
  size_t pos_ = 0;
  std::string error_;
};

}  // namespace

MemReadResult read_mem(std::string_view bytes) {
  MemReadResult r = Reader(bytes).run();
  if (!r.ok) r.vars.clear();
  return r;
}

}  // namespace qel::vars
