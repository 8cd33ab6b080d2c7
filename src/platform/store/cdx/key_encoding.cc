#include "platform/store/cdx/key_encoding.h"

#include <cmath>
#include <cstring>

namespace qel::cdx {

namespace {

constexpr double kMsPerDay = 86400000.0;

uint64_t double_bits(double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  return u;
}

}  // namespace

int fixed_key_length(KeyKind kind) {
  switch (kind) {
    case KeyKind::Character:
      return 0;
    case KeyKind::Integer:
      return 4;
    case KeyKind::Logical:
      return 1;
    default:
      return 8;
  }
}

char fill_byte(KeyKind kind) {
  return kind == KeyKind::Character ? ' ' : '\0';
}

std::string character_key(std::string_view bytes, int key_len) {
  std::string k(bytes.substr(0, static_cast<size_t>(key_len)));
  k.resize(static_cast<size_t>(key_len), ' ');
  return k;
}

std::string numeric_key(double d) {
  if (d == 0.0 || std::isnan(d)) d = 0.0;  // -0 sorts with +0
  uint64_t u = double_bits(d);
  u = (u >> 63) ? ~u : (u | (uint64_t{1} << 63));
  std::string k(8, '\0');
  for (int i = 0; i < 8; ++i) k[i] = static_cast<char>(u >> (56 - 8 * i));
  return k;
}

std::string integer_key(int32_t n) {
  uint32_t u = static_cast<uint32_t>(n) ^ 0x80000000u;
  std::string k(4, '\0');
  for (int i = 0; i < 4; ++i) k[i] = static_cast<char>(u >> (24 - 8 * i));
  return k;
}

double decode_numeric_key(std::string_view key8) {
  if (key8.size() < 8) return 0.0;
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u = (u << 8) | static_cast<unsigned char>(key8[i]);
  u = (u >> 63) ? (u & ~(uint64_t{1} << 63)) : ~u;
  double d;
  std::memcpy(&d, &u, 8);
  return d;
}

std::string encode_key(const Value& v, KeyKind kind, int key_len, text::CodePage cp) {
  switch (kind) {
    case KeyKind::Character:
      return character_key(v.is_text() ? text::from_utf8(v.text(), cp) : std::string(), key_len);
    case KeyKind::Numeric:
      return numeric_key(v.number());
    case KeyKind::Date:
      return numeric_key(static_cast<double>(v.date().jdn()));
    case KeyKind::DateTime: {
      DateTime t = v.datetime();
      double d = t.empty() ? 0.0 : t.date().jdn() + t.msecs() / kMsPerDay;
      return numeric_key(d);
    }
    case KeyKind::Integer: {
      double d = std::trunc(v.number());
      if (d > 2147483647.0) d = 2147483647.0;
      if (d < -2147483648.0) d = -2147483648.0;
      return integer_key(static_cast<int32_t>(d));
    }
    case KeyKind::Logical:
      return std::string(1, v.logical() ? 'T' : 'F');
  }
  return {};
}

Value decode_key(std::string_view key, KeyKind kind, text::CodePage cp) {
  switch (kind) {
    case KeyKind::Character:
      return Value(text::to_utf8(key, cp));
    case KeyKind::Numeric:
      return Value(decode_numeric_key(key));
    case KeyKind::Date:
      return Value(Date::from_jdn(static_cast<int32_t>(std::lround(decode_numeric_key(key)))));
    case KeyKind::DateTime: {
      double d = decode_numeric_key(key);
      if (d <= 0.0) return Value(DateTime());
      double day = std::floor(d);
      auto ms = static_cast<int32_t>(std::llround((d - day) * kMsPerDay));
      return Value(DateTime(Date::from_jdn(static_cast<int32_t>(day)), 0).plus_msecs(ms));
    }
    case KeyKind::Integer: {
      if (key.size() < 4) return Value(0);
      uint32_t u = 0;
      for (int i = 0; i < 4; ++i) u = (u << 8) | static_cast<unsigned char>(key[i]);
      return Value(static_cast<int>(static_cast<int32_t>(u ^ 0x80000000u)));
    }
    case KeyKind::Logical:
      return Value(!key.empty() && key[0] == 'T');
  }
  return Value();
}

}  // namespace qel::cdx
