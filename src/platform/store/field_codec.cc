#include "platform/store/field_codec.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/store/byte_order.h"
#include "platform/text/fixed_slot.h"
#include "platform/text/format.h"
#include "platform/text/utf8.h"

namespace qel::store {

namespace {

bool binary(const FieldSlot& f) {
  return f.def.binary() || f.def.type == 'G' || f.def.type == 'W' || f.def.type == 'Q';
}

bool bit(const DbfHeader& h, int b, const char* rec) {
  if (b < 0 || h.null_offset < 0) return false;
  return (static_cast<unsigned char>(rec[h.null_offset + b / 8]) >> (b % 8)) & 1;
}

void set_bit(const DbfHeader& h, int b, char* rec, bool on) {
  if (b < 0 || h.null_offset < 0) return;
  char& c = rec[h.null_offset + b / 8];
  c = static_cast<char>(on ? (c | (1 << (b % 8))) : (c & ~(1 << (b % 8))));
}

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// [-]digits[.digits] whose digits make an integer m <= 2^53 with at most 22
// after the point: m and 10^d are both exact doubles, so m / 10^d is the
// correctly rounded value, bit for bit what from_chars gives. Anything else
// (an exponent, junk, too many digits) is left to from_chars.
bool exact_decimal(const char* p, const char* e, double& out) {
  const bool neg = p < e && *p == '-';
  if (neg) ++p;
  uint64_t m = 0;
  int frac = -1;  // digits after the point; -1 before it
  bool any = false;
  for (; p < e; ++p) {
    const unsigned d = static_cast<unsigned>(*p - '0');
    if (d < 10) {
      if (m >= 100'000'000'000'000'000ULL) return false;
      m = m * 10 + d;
      any = true;
      if (frac >= 0 && ++frac > 22) return false;
    } else if (*p == '.' && frac < 0) {
      frac = 0;
    } else {
      return false;
    }
  }
  if (!any || m > (uint64_t{1} << 53)) return false;
  double v = static_cast<double>(m);
  if (frac > 0) v /= kPow10[frac];
  out = neg ? -v : v;
  return true;
}

int digit2(const char* p) {
  if (p[0] < '0' || p[0] > '9' || p[1] < '0' || p[1] > '9') return -1;
  return (p[0] - '0') * 10 + (p[1] - '0');
}

Date parse_date(const char* p) {
  int hi = digit2(p), lo = digit2(p + 2), m = digit2(p + 4), d = digit2(p + 6);
  if (hi < 0 || lo < 0 || m < 0 || d < 0) return Date();
  return Date::from_ymd(hi * 100 + lo, m, d).value_or(Date());
}

void put_date(Date d, char* p) {
  if (d.empty()) return void(std::memset(p, ' ', 8));
  int y, m, dd;
  d.ymd(y, m, dd);
  const int parts[4] = {y / 100, y % 100, m, dd};
  for (int i = 0; i < 4; ++i) {
    p[2 * i] = static_cast<char>('0' + parts[i] / 10);
    p[2 * i + 1] = static_cast<char>('0' + parts[i] % 10);
  }
}

std::string text_of(const RecordLayout& l, const FieldSlot& f, const char* p, size_t n) {
  // Plain ASCII, most of any field, is the same text in every code page.
  if (binary(f) || text::utf8::ascii(p, n)) return std::string(p, n);
  return text::to_utf8(std::string_view(p, n), l.cp);
}

void text_into(const RecordLayout& l, const FieldSlot& f, const char* p, size_t n, Value& out) {
  // Plain ASCII, most of any field, is the same text in every code page.
  if (binary(f) || text::utf8::ascii(p, n)) return out.set_text(std::string_view(p, n));
  text::to_utf8_into(std::string_view(p, n), l.cp, out.text_room());
}

// Text into a slot: converted, cut or padded to the slot. V/Q keep their
// real length in the last byte and say so with the length bit.
void put_text(const RecordLayout& l, const FieldSlot& f, const std::string& utf8, char* rec) {
  // Plain ASCII is the same in every code page: copied without a converted copy.
  std::string converted;
  std::string_view bytes = utf8;
  if (!binary(f) && !text::utf8::ascii(utf8.data(), utf8.size())) {
    converted = text::from_utf8(utf8, l.cp);
    bytes = converted;
  }
  char* p = rec + f.offset;
  size_t len = static_cast<size_t>(f.def.len);
  if (f.length_bit >= 0) {
    bool shorter = bytes.size() < len;
    std::memset(p, 0, len);
    std::memcpy(p, bytes.data(), std::min(bytes.size(), len));
    if (shorter) p[len - 1] = static_cast<char>(bytes.size());
    set_bit(l.header, f.length_bit, rec, shorter);
    return;
  }
  size_t n = std::min(bytes.size(), len);
  std::memcpy(p, bytes.data(), n);
  std::memset(p + n, ' ', len - n);
}

constexpr uint32_t kTens[] = {1,      10,      100,      1000,      10000,
                              100000, 1000000, 10000000, 100000000, 1000000000};

// The last eight bytes of a whole number's slot of 0 to 7 decimals, blanks
// where its figures before the point go.
constexpr char kTails[8][9] = {"        ", "      .0", "     .00", "    .000",
                               "   .0000", "  .00000", " .000000", ".0000000"};

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A whole number of 32 bits (most numbers written: goods, counts, record
// numbers, quantities) spelled right-aligned without the rounding of
// fixed_into: the same bytes it writes. False where the text does not fit
// the slot or the value is not such a number, nothing written then: left
// to fixed_into.
inline bool put_whole(double v, int width, int dec, char* p) {
  if (!(v > -2147483648.0 && v < 2147483648.0) || static_cast<unsigned>(dec) > 18) return false;
  const auto iv = static_cast<int32_t>(v);
  if (static_cast<double>(iv) != v) return false;
  uint32_t m = iv < 0 ? 0u - static_cast<uint32_t>(iv) : static_cast<uint32_t>(iv);
  // Room for the figures before the point: a uint32 has at most 10.
  const int room = width - (dec ? dec + 1 : 0) - (iv < 0);
  if (room < 1 || (room < 10 && m >= kTens[room])) return false;
  const auto w = static_cast<size_t>(width);
  char* q = p + w;
  if (w >= 8 && dec < 8) {
    // Blanks eight at a time, the point and the zeros with the last eight.
    for (size_t k = 0; k + 8 < w; k += 8) std::memcpy(p + k, "        ", 8);
    std::memcpy(p + w - 8, kTails[dec], 8);
    q -= dec ? dec + 1 : 0;
  } else {
    std::memset(p, ' ', w);
    for (int k = 0; k < dec; ++k) *--q = '0';
    if (dec > 0) *--q = '.';
  }
  for (; m >= 100; m /= 100) {
    q -= 2;
    std::memcpy(q, kPairs + 2 * (m % 100), 2);
  }
  if (m >= 10) {
    q -= 2;
    std::memcpy(q, kPairs + 2 * m, 2);
  } else {
    *--q = static_cast<char>('0' + m);
  }
  if (iv < 0) *--q = '-';
  return true;
}

int put_number(const FieldSlot& f, double v, char* p) {
  switch (f.def.type) {
    case 'I': {
      // A whole number in range, the common case, needs no rounding.
      if (v >= INT32_MIN && v <= INT32_MAX && v == static_cast<double>(static_cast<int32_t>(v))) {
        put_le32(p, static_cast<uint32_t>(static_cast<int32_t>(v)));
        return 0;
      }
      double r = text::round_half(v, 0);
      if (!(r >= INT32_MIN && r <= INT32_MAX)) return err::kNumericOverflow;
      put_le32(p, static_cast<uint32_t>(static_cast<int32_t>(r)));
      return 0;
    }
    case 'Y': {
      double r = text::round_half(v * 10000.0, 0);
      if (!(r >= -9.2233720368547758e18 && r < 9.2233720368547758e18)) return err::kNumericOverflow;
      put_le64(p, static_cast<uint64_t>(static_cast<int64_t>(r)));
      return 0;
    }
    case 'B': {
      uint64_t u;
      std::memcpy(&u, &v, 8);
      put_le64(p, u);
      return 0;
    }
    default:
      if (put_whole(v, f.def.len, f.def.dec, p)) return 0;
      return text::fixed_into(v, f.def.len, f.def.dec, p) ? 0 : err::kNumericOverflow;
  }
}

constexpr uint64_t kBlanks = 0x2020202020202020ULL;

// The n bytes before `e` (1 <= n <= 8) in the top of a word, blanks under
// them: two loads that overlap, the first shifted under the second.
inline uint64_t right_word(const char* e, size_t n) {
  if (n >= 8) return load_word64(e - 8);
  const auto k = static_cast<unsigned>(8 - n);
  const uint64_t under = kBlanks >> (8 * n);
  if (n >= 4)
    return (uint64_t{load_word32(e - 4)} << 32) |
           ((uint64_t{load_word32(e - n)} << (8 * k)) & 0xFFFF'FFFFULL) | under;
  if (n >= 2)
    return (uint64_t{load_word16(e - 2)} << 48) |
           ((uint64_t{load_word16(e - n)} << (8 * k)) & 0xFFFF'FFFF'FFFFULL) | under;
  return (uint64_t{static_cast<uint8_t>(e[-1])} << 56) | under;
}

// The bytes of a word below byte k (k 0..8): kBelow[k].
constexpr uint64_t kBelow[] = {0,
                               0xFFULL,
                               0xFFFFULL,
                               0xFF'FFFFULL,
                               0xFFFF'FFFFULL,
                               0xFF'FFFF'FFFFULL,
                               0xFFFF'FFFF'FFFFULL,
                               0xFF'FFFF'FFFF'FFFFULL,
                               ~0ULL};

// Whether the first h bytes from p (h <= 16, p + 8 inside the field when
// h > 0) are blanks.
inline bool blank_head(const char* p, size_t h) {
  if (h == 0) return true;
  if (h > 8) {
    if (load_word64(p) != kBlanks) return false;
    p += 8, h -= 8;
  }
  return ((load_word64(p) ^ kBlanks) & kBelow[h]) == 0;
}

// The last eight places of a field of d decimals (d <= 7): the decimals,
// the point before them and the places before it.
struct Places {
  uint64_t decimals, point, before;
};
constexpr Places places(unsigned d) {
  return d == 0 ? Places{0, 0, ~0ULL}
                : Places{~kBelow[8 - d], kBelow[8 - d] & ~kBelow[7 - d], kBelow[7 - d]};
}
constexpr Places kPlaces[] = {places(0), places(1), places(2), places(3),
                              places(4), places(5), places(6), places(7)};
constexpr uint64_t kPoints = 0x2E2E2E2E2E2E2E2EULL;

// The field's figures as plain_field reads them where all of them (the
// point taken out) lie in its last eight places and the decimals are at most
// seven: one word of blanks, an optional '-' and digits, read at once. The
// figures make m < 10^8, so m / 10^d is again the correctly rounded value.
// false for what plain_field is left.
bool eight_figures(const char* p, size_t len, int dec, double& out) {
  if constexpr (std::endian::native != std::endian::little) return false;
  const auto d = static_cast<unsigned>(dec);
  if (d > 7) return false;
  const Places& at = kPlaces[d];
  uint64_t w;
  if (d == 0) {
    if (len > 24) return false;
    if (len < 8) {
      w = right_word(p + len, len);
    } else {
      if (!blank_head(p, len - 8)) return false;
      w = load_word64(p + len - 8);
    }
  } else {
    if (len > 25 || d + 1 >= len) return false;
    // The last eight places, the point taken out: the places before it
    // move up into its place, the place before the eight comes under them.
    uint64_t under;
    if (len < 9) {
      w = right_word(p + len, len);
      under = ' ';
    } else {
      if (!blank_head(p, len - 9)) return false;
      w = load_word64(p + len - 8);
      under = static_cast<uint8_t>(p[len - 9]);
    }
    if ((w ^ kPoints) & at.point) return false;
    w = (w & at.decimals) | ((w & at.before) << 8) | under;
  }
  const uint64_t x = w ^ kBlanks;
  // A figure before the decimals (a blank among them is none).
  if (!(x & ~at.decimals)) {
    if (x != 0 || d) return false;
    out = 0.0;  // blanks only
    return true;
  }
  unsigned k = static_cast<unsigned>(__builtin_ctzll(x)) & 56;  // bits before the first figure
  const bool neg = ((w >> k) & 0xFF) == '-';
  if (neg) {
    if (k == 56) return false;  // a '-' and no digit
    k += 8;
  }
  // Each digit its value, the blanks and the sign before the first digit 0;
  // any other byte gives a value past 9.
  w = (w ^ 0x3030303030303030ULL) & ~((uint64_t{1} << k) - 1);
  if (((w + 0x7676767676767676ULL) | w) & 0x8080808080808080ULL) return false;
  // Pairs, fours, then all eight digits, the first the most significant.
  w = (w * 2561) >> 8;
  w = ((w & 0x00FF00FF00FF00FFULL) * 6553601) >> 16;
  w = ((w & 0x0000FFFF0000FFFFULL) * 42949672960001ULL) >> 32;
  double v = static_cast<double>(w);
  if (d) v /= kPow10[d];
  out = neg ? -v : v;
  return true;
}

// The field as this store writes it: blanks, an optional '-', digits, and
// with decimals the point where the field has it and `dec` digits; or only
// blanks (a field never set, 0). The value is m / 10^dec with both exact, so
// the correctly rounded one, bit for bit what from_chars gives. false for
// any other form, left to the general reading.
bool plain_field(const char* p, size_t len, int dec, double& out) {
  if (static_cast<unsigned>(dec) > 18 || (dec && static_cast<size_t>(dec) >= len)) return false;
  const char* const e = p + len;
  const char* q = p;
  for (; e - q >= 8; q += 8) {  // the blanks, eight at a time
    if (const uint64_t x = get_le64(q) ^ kBlanks) {
      q += __builtin_ctzll(x) >> 3;
      goto figure;
    }
  }
  while (q < e && *q == ' ') ++q;
  if (q == e) {
    out = 0.0;
    return true;
  }
figure:
  const bool neg = *q == '-';
  q += neg;
  const char* const point = dec ? e - dec - 1 : e;
  if (q >= point || (point - q) + dec > 19) return false;  // at most 19 digits: no overflow
  uint64_t m = 0;
  for (; q < point; ++q) {
    const unsigned d = static_cast<unsigned char>(*q) - unsigned{'0'};
    if (d > 9) return false;
    m = m * 10 + d;
  }
  if (dec) {
    if (*q != '.') return false;
    for (++q; q < e; ++q) {
      const unsigned d = static_cast<unsigned char>(*q) - unsigned{'0'};
      if (d > 9) return false;
      m = m * 10 + d;
    }
  }
  if (m > (uint64_t{1} << 53)) return false;
  double v = static_cast<double>(m);
  if (dec) v /= kPow10[dec];
  out = neg ? -v : v;
  return true;
}

}  // namespace

double number_of_text(std::string_view bytes) {
  const char* p = bytes.data();
  size_t a = 0, b = bytes.size();
  while (a < b && (p[a] == ' ' || p[a] == '\0')) ++a;
  while (b > a && (p[b - 1] == ' ' || p[b - 1] == '\0')) --b;
  if (a < b && p[a] == '+') ++a;
  double v = 0;
  if (a < b && !exact_decimal(p + a, p + b, v))
    std::from_chars(p + a, p + b, v);  // asterisks and junk leave 0
  return v;
}

double number_of_field(std::string_view bytes, int dec) {
  double v;
  if (eight_figures(bytes.data(), bytes.size(), dec, v)) return v;
  return plain_field(bytes.data(), bytes.size(), dec, v) ? v : number_of_text(bytes);
}

void blank_record(const DbfHeader& h, char* rec) {
  std::memset(rec, ' ', h.record_len);
  for (const auto& f : h.fields) {
    char t = f.def.type;
    bool zeros = t == 'I' || t == 'Y' || t == 'B' || t == 'T' || t == 'Q' || t == 'V' ||
                 (f.memo && f.def.len == 4);
    if (zeros) std::memset(rec + f.offset, 0, static_cast<size_t>(f.def.len));
  }
  if (h.null_offset >= 0) {
    std::memset(rec + h.null_offset, 0, static_cast<size_t>(h.null_len));
    // A blank V/Q holds no bytes: length 0 in its last byte, length bit set.
    for (const auto& f : h.fields)
      if (f.length_bit >= 0) set_bit(h, f.length_bit, rec, true);
  }
}

Value decode_field(const RecordLayout& l, const FieldSlot& f, const char* rec) {
  const char* p = rec + f.offset;
  const size_t len = static_cast<size_t>(f.def.len);
  if (f.null_bit >= 0 && bit(l.header, f.null_bit, rec)) return Value();
  switch (f.def.type) {
    case 'C':
      return Value(text_of(l, f, p, len));
    case 'V':
    case 'Q': {
      size_t n = len;
      if (bit(l.header, f.length_bit, rec))
        n = std::min<size_t>(static_cast<uint8_t>(p[len - 1]), len);
      return Value(text_of(l, f, p, n));
    }
    case 'N':
    case 'F':
    case 'Y':
    case 'B':
      return Value(record_number(f, rec), number_decimals(f));
    case 'I':
      return Value(static_cast<int>(record_number(f, rec)));
    case 'D':
      return Value(parse_date(p));
    case 'L':
      return Value(p[0] == 'T' || p[0] == 't' || p[0] == 'Y' || p[0] == 'y');
    case 'T': {
      int32_t jdn = static_cast<int32_t>(get_le32(p));
      int32_t ms = static_cast<int32_t>(get_le32(p + 4));
      if (jdn <= 0) return Value(DateTime());
      if (ms < 0 || ms >= 86400000) ms = 0;
      return Value(DateTime(Date::from_jdn(jdn), ms));
    }
    default:
      return Value(std::string(p, len));
  }
}

void decode_field_into(const RecordLayout& l, const FieldSlot& f, const char* rec, Value& out) {
  const char* p = rec + f.offset;
  const size_t len = static_cast<size_t>(f.def.len);
  if (f.null_bit >= 0 && bit(l.header, f.null_bit, rec)) return void(out = Value());
  switch (f.def.type) {
    case 'C':
      return text_into(l, f, p, len, out);
    case 'V':
    case 'Q': {
      size_t n = len;
      if (bit(l.header, f.length_bit, rec))
        n = std::min<size_t>(static_cast<uint8_t>(p[len - 1]), len);
      return text_into(l, f, p, n, out);
    }
    case 'N':
    case 'F':
    case 'I':
    case 'Y':
    case 'B':
      return out.set_number(record_number(f, rec), number_decimals(f));
    case 'D':
      return void(out = Value(parse_date(p)));
    case 'L':
      return void(out = Value(p[0] == 'T' || p[0] == 't' || p[0] == 'Y' || p[0] == 'y'));
    case 'T': {
      int32_t jdn = static_cast<int32_t>(get_le32(p));
      int32_t ms = static_cast<int32_t>(get_le32(p + 4));
      if (jdn <= 0) return void(out = Value(DateTime()));
      if (ms < 0 || ms >= 86400000) ms = 0;
      return void(out = Value(DateTime(Date::from_jdn(jdn), ms)));
    }
    default:
      return out.set_text(std::string_view(p, len));
  }
}

namespace {

[[gnu::noinline]] int encode_any(const RecordLayout& l, const FieldSlot& f, const Value& v,
                                 char* rec) {
  char* p = rec + f.offset;
  if (v.is_null()) {
    if (f.null_bit < 0) return err::kDataTypeMismatch;  // the field takes no .NULL.
    set_bit(l.header, f.null_bit, rec, true);
    return 0;
  }
  set_bit(l.header, f.null_bit, rec, false);
  switch (f.def.type) {
    case 'C':
    case 'V':
    case 'Q':
      if (!v.is_text()) return err::kDataTypeMismatch;
      put_text(l, f, v.text(), rec);
      return 0;
    case 'N':
    case 'F':
    case 'I':
    case 'Y':
    case 'B':
      if (!v.is_number()) return err::kDataTypeMismatch;
      return put_number(f, v.number(), p);
    case 'D':
      if (!v.is_date() && !v.is_datetime()) return err::kDataTypeMismatch;
      put_date(v.date(), p);
      return 0;
    case 'T': {
      if (!v.is_date() && !v.is_datetime()) return err::kDataTypeMismatch;
      DateTime t = v.datetime();
      put_le32(p, t.empty() ? 0 : static_cast<uint32_t>(t.date().jdn()));
      put_le32(p + 4, t.empty() ? 0 : static_cast<uint32_t>(t.msecs()));
      return 0;
    }
    case 'L':
      if (!v.is_logical()) return err::kDataTypeMismatch;
      p[0] = v.logical() ? 'T' : 'F';
      return 0;
    default:
      return err::kDataTypeMismatch;
  }
}

}  // namespace

int encode_field(const RecordLayout& l, const FieldSlot& f, const Value& v, char* rec) {
  // A whole number into a number field without a null bit, most of what a
  // posting writes: spelled here, the rest of the kinds not looked at.
  const char t = f.def.type;
  if (v.is_number() && f.null_bit < 0 && (t == 'N' || t == 'F') &&
      put_whole(v.number(), f.def.len, f.def.dec, rec + f.offset))
    return 0;
  return encode_any(l, f, v, rec);
}

bool field_is_null(const DbfHeader& h, const FieldSlot& f, const char* rec) {
  return bit(h, f.null_bit, rec);
}

void set_field_null(const DbfHeader& h, const FieldSlot& f, char* rec, bool null) {
  set_bit(h, f.null_bit, rec, null);
}

uint32_t memo_pointer(const FieldSlot& f, const char* rec) {
  const char* p = rec + f.offset;
  if (f.def.len == 4) return get_le32(p);
  uint64_t v = 0;
  for (int i = 0; i < f.def.len; ++i) {
    if (p[i] >= '0' && p[i] <= '9')
      v = v * 10 + static_cast<uint64_t>(p[i] - '0');
    else if (p[i] != ' ' && p[i] != '\0')
      return kBadMemoPointer;
  }
  return v >= kBadMemoPointer ? kBadMemoPointer : static_cast<uint32_t>(v);
}

void set_memo_pointer(const FieldSlot& f, char* rec, uint32_t block) {
  char* p = rec + f.offset;
  if (f.def.len == 4) return put_le32(p, block);
  std::memset(p, ' ', static_cast<size_t>(f.def.len));
  if (block == 0) return;
  char digits[16];
  auto r = std::to_chars(digits, digits + sizeof digits, block);
  size_t n = static_cast<size_t>(r.ptr - digits);
  if (n <= static_cast<size_t>(f.def.len)) std::memcpy(p + f.def.len - n, digits, n);
}

}  // namespace qel::store
