// Field values written into record bytes and read back: the direct paths
// give exactly the bytes and values of the string-building ones, which are
// kept here as they were to check against.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "number_reference.h"
#include "platform/core/error.h"
#include "platform/store/byte_order.h"
#include "platform/store/field_codec.h"
#include "platform/text/codepage.h"
#include "platform/text/fixed_slot.h"
#include "platform/text/format.h"
#include "platform/text/scaled_round.h"

namespace qel::store {
namespace {

// --- the former writers ----------------------------------------------------

std::string old_plain_fixed(double v, int dec) {
  if (v == 0.0) v = 0.0;
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, dec);
  if (res.ec != std::errc()) return "*";
  return std::string(buf, res.ptr);
}

std::string old_fixed(double v, int width, int dec) {
  if (width <= 0) return {};
  if (dec < 0) dec = 0;
  if (dec > 18) dec = 18;
  if (!std::isfinite(v)) return std::string(width, '*');
  std::string t;
  if (uint64_t n; text::scaled_round(v, dec, n)) {
    const bool minus = v < 0 && n != 0;
    char buf[48];
    char* b = buf + sizeof buf;
    for (int i = 0; i < dec; ++i, n /= 10) *--b = static_cast<char>('0' + n % 10);
    if (dec > 0) *--b = '.';
    do {
      *--b = static_cast<char>('0' + n % 10);
      n /= 10;
    } while (n);
    if (minus) *--b = '-';
    t.assign(b, buf + sizeof buf);
  } else {
    t = old_plain_fixed(text::round_half(v, dec), dec);
  }
  auto w = static_cast<size_t>(width);
  if (t.size() > w && dec > 0) {
    const size_t z = t[0] == '-' ? 1 : 0;
    if (t.size() > z + 1 && t[z] == '0' && t[z + 1] == '.') t.erase(z, 1);
  }
  if (t.size() > w) return std::string(w, '*');
  t.insert(0, w - t.size(), ' ');
  return t;
}

// The former N/F and I writers: error number, bytes into p.
int old_put_number(char type, int len, int dec, double v, char* p) {
  if (type == 'I') {
    double r = text::round_half(v, 0);
    if (!(r >= INT32_MIN && r <= INT32_MAX)) return err::kNumericOverflow;
    put_le32(p, static_cast<uint32_t>(static_cast<int32_t>(r)));
    return 0;
  }
  if (!std::isfinite(v)) return err::kNumericOverflow;
  std::string s = old_fixed(v, len, dec);
  if (s.size() != static_cast<size_t>(len) || s.find('*') != std::string::npos)
    return err::kNumericOverflow;
  std::memcpy(p, s.data(), s.size());
  return 0;
}

// --- a one-field record ------------------------------------------------------

struct OneField {
  DbfHeader h;
  explicit OneField(char type, int len, int dec = 0) {
    FieldSlot f;
    f.def = FieldDef{"F", type, len, dec, 0};
    f.offset = 1;
    h.fields.push_back(f);
    h.record_len = static_cast<uint16_t>(len + 2);  // a guard byte after the field
  }
  const FieldSlot& slot() const { return h.fields[0]; }
  // The record after writing v over a record of '#': error number and bytes.
  std::pair<int, std::string> write(const Value& v, text::CodePage cp = text::CodePage::Win1250) {
    std::string rec(h.record_len, '#');
    const int e = encode_field(RecordLayout{h, cp}, slot(), v, rec.data());
    return {e, rec};
  }
};

uint64_t bits(double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  return u;
}

// Values that probe every branch of the N writer at `dec` decimals: ties at
// the rounding place and around it, values near the digit count of `width`
// (overflow, the dropped leading zero), the fast path's limits, specials.
std::vector<double> probes(int width, int dec, std::mt19937_64& rng) {
  std::vector<double> out = {0.0,
                             -0.0,
                             5e-324,
                             -5e-324,
                             1e-300,
                             1e300,
                             -1e300,
                             DBL_MAX,
                             -DBL_MAX,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             2251799813685247.0,
                             2251799813685248.0,
                             2251799813685249.0,
                             4.5e15,
                             9007199254740993.0,
                             9.3e15,
                             1e19,
                             -1e19,
                             0.5,
                             -0.5,
                             0.05,
                             -0.05};
  // whole numbers, spelled without rounding, up to and past 32 bits either side
  for (double v : {1.0, 3.0, 9.0, 10.0, 42.0, 99999.0, 123456789.0, 2147483647.0, 2147483648.0,
                   2147483649.0, 4294967296.0})
    out.insert(out.end(), {v, -v});
  out.push_back(-2147483648.0);
  // whole numbers of each count of figures and one figure more: the room left of the point
  for (double top = 10.0; top <= 1e10; top *= 10)
    out.insert(out.end(), {top - 1, top, 1 - top, -top});
  const double unit = std::pow(10.0, -dec);
  for (int k = 0; k < 12; ++k) {
    // ties: k + 1/2 units, and a hair either side
    const double t = (k + 0.5) * unit;
    for (double v : {t, std::nextafter(t, 0.0), std::nextafter(t, 1.0), t * 1.0000000000001})
      out.insert(out.end(), {v, -v});
  }
  // around the largest figure the width holds, with and without a sign
  for (int digits = width - dec - 3; digits <= width - dec + 1; ++digits) {
    if (digits < 0 || digits > 22) continue;
    const double top = std::pow(10.0, digits);
    for (double v : {top, top - unit, top - unit / 2, top - unit / 2 - unit / 100, top + unit / 3})
      out.insert(out.end(), {v, -v});
  }
  std::uniform_real_distribution<double> mant(1.0, 10.0);
  for (int i = 0; i < 60; ++i) {
    const double v = mant(rng) * std::pow(10.0, static_cast<int>(rng() % 44) - 22);
    out.push_back(rng() % 2 ? v : -v);
    // a figure of `dec` decimals as a sum would give it
    const double cents =
        static_cast<double>(static_cast<int64_t>(rng() % 2000000001) - 1000000000) * unit;
    out.push_back(cents);
    out.push_back(cents * 3 / 3.0000000001);
  }
  return out;
}

TEST(FieldCodec, NumberFieldBytesAreThoseOfTheFormerWriter) {
  std::mt19937_64 rng(45);
  int checked = 0;
  for (int width = 1; width <= 20; ++width) {
    for (int dec = 0; dec <= 18; ++dec) {
      OneField n('N', width, dec), f('F', width, dec);
      for (double v : probes(width, dec, rng)) {
        const std::string want = old_fixed(v, width, dec);
        ASSERT_EQ(text::fixed(v, width, dec), want) << v << " N(" << width << "," << dec << ")";
        char slot[24];
        const bool fits = text::fixed_into(v, width, dec, slot);
        ASSERT_EQ(std::string(slot, static_cast<size_t>(width)), want) << v;
        ASSERT_EQ(fits, want.find('*') == std::string::npos) << v;

        std::string rec(static_cast<size_t>(width) + 2, '#');
        const int old_e = old_put_number('N', width, dec, v, rec.data() + 1);
        for (OneField* t : {&n, &f}) {
          const auto [e, got] = t->write(Value(v, dec));
          ASSERT_EQ(e, old_e) << v << " N(" << width << "," << dec << ")";
          if (e == 0) {
            ASSERT_EQ(got, rec) << v << " N(" << width << "," << dec << ")";
          }
          ASSERT_EQ(got.front(), '#');
          ASSERT_EQ(got.back(), '#');  // nothing past the field, even on overflow
        }
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 50000);
}

// Texts wider than a field of the table (memory fields, reports) and the
// widths either side of the short copy.
TEST(FieldCodec, WideFixedTextIsThatOfTheFormerWriter) {
  std::mt19937_64 rng(47);
  for (int width = 21; width <= 40; ++width) {
    for (int dec : {0, 1, 2, 4, 9, 18}) {
      for (double v : probes(width, dec, rng)) {
        const std::string want = old_fixed(v, width, dec);
        char slot[48];
        std::memset(slot, '#', sizeof slot);
        const bool fits = text::fixed_into(v, width, dec, slot);
        ASSERT_EQ(std::string(slot, static_cast<size_t>(width)), want) << v << " " << width;
        ASSERT_EQ(slot[width], '#');
        ASSERT_EQ(fits, want.find('*') == std::string::npos) << v;
      }
    }
  }
}

TEST(FieldCodec, DecimalsOutsideTheFieldRangeAreClampedAsBefore) {
  for (double v : {1.25, -1.25, 123.456, 0.0, -0.004}) {
    for (int dec : {-3, -1, 19, 25}) {
      for (int width : {0, 1, 5, 12, 30}) {
        EXPECT_EQ(text::fixed(v, width, dec), old_fixed(v, width, dec))
            << v << " " << width << " " << dec;
      }
    }
  }
  char guard = '#';
  EXPECT_TRUE(text::fixed_into(1, 0, 0, &guard));  // no bytes to write
  EXPECT_EQ(guard, '#');
}

TEST(FieldCodec, IntegerFieldBytesAreThoseOfTheFormerWriter) {
  std::vector<double> values = {0.0,        -0.0,        1.0,         -1.0,         0.5,
                                -0.5,       1.5,         -1.5,        2.4999999,    2147483647.0,
                                2147483647.4, 2147483647.5, 2147483648.0, -2147483648.0,
                                -2147483648.4, -2147483648.5, -2147483649.0, 1e10, -1e10,
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), 1.0000000000000002,
                                0.9999999999999999, 1e-300};
  std::mt19937_64 rng(4);
  for (int i = 0; i < 20000; ++i) {
    values.push_back(static_cast<double>(static_cast<int64_t>(rng() % 6000000000) - 3000000000));
    values.push_back(static_cast<double>(static_cast<int64_t>(rng() % 2000001) - 1000000) / 4);
  }
  OneField i4('I', 4);
  for (double v : values) {
    std::string rec(6, '#');
    const int old_e = old_put_number('I', 4, 0, v, rec.data() + 1);
    const auto [e, got] = i4.write(Value(v));
    ASSERT_EQ(e, old_e) << v;
    if (e == 0) {
      ASSERT_EQ(got, rec) << v;
    }
  }
}

TEST(FieldCodec, TextFieldsConvertOnlyWhatIsNotPlainAscii) {
  // A letter outside ASCII at each place of texts around the eight-byte steps.
  const std::string letter = "\xc5\x82";  // l with stroke: 0xB3 in Windows-1250
  for (size_t n = 0; n <= 20; ++n) {
    for (size_t at = 0; at <= n; ++at) {
      std::string utf8(n, 'a');
      const bool plain = at == n;
      if (!plain) utf8.replace(at, 1, letter);
      for (int len : {1, 7, 8, 9, 16, 24}) {
        OneField c('C', len);
        const auto [e, got] = c.write(Value(utf8));
        ASSERT_EQ(e, 0);
        std::string bytes = plain ? utf8 : text::from_utf8(utf8, text::CodePage::Win1250);
        bytes.resize(std::min(bytes.size(), static_cast<size_t>(len)));
        bytes.resize(static_cast<size_t>(len), ' ');
        ASSERT_EQ(got, "#" + bytes + "#") << n << " " << at << " " << len;
      }
    }
  }
}


TEST(FieldCodec, BlankFieldsReadAsZeroAndOneByteMoreAsItsFigure) {
  for (size_t len = 1; len <= 40; ++len) {
    for (int dec : {0, 2, 4}) {
      const std::string blank(len, ' ');
      EXPECT_EQ(bits(number_of_field(blank, dec)), bits(0.0)) << len;
      // one byte other than a blank at each place: what it reads as stays the plain reading
      for (size_t at = 0; at < len; ++at) {
        for (char c : {'7', '-', '.', '*', '\0', 'x'}) {
          std::string s = blank;
          s[at] = c;
          ASSERT_EQ(bits(number_of_field(s, dec)), bits(reference(s)))
              << '"' << s << "\" dec " << dec;
        }
      }
    }
  }
}

TEST(FieldCodec, WrittenNumbersReadBackAsTheirText) {
  std::mt19937_64 rng(8);
  for (int width = 1; width <= 20; ++width) {
    for (int dec = 0; dec < std::min(width, 10); ++dec) {
      OneField n('N', width, dec);
      for (double v : probes(width, dec, rng)) {
        const auto [e, rec] = n.write(Value(v, dec));
        if (e != 0) continue;
        const std::string field = rec.substr(1, static_cast<size_t>(width));
        const Value got = decode_field(RecordLayout{n.h, text::CodePage::Win1250}, n.slot(),
                                       rec.data());
        ASSERT_TRUE(got.is_number());
        ASSERT_EQ(bits(got.number()), bits(reference(field))) << '"' << field << '"';
        ASSERT_EQ(got.decimals(), dec);
      }
    }
  }
}

}  // namespace
}  // namespace qel::store
