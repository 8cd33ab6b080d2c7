// A field read into a value that already holds something gives exactly the
// value of a fresh read, for every type, whatever the value held before
// and whatever bytes the record holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/store/field_codec.h"
#include "platform/store/table.h"

namespace qel::store {
namespace {

// Lays out one table through layout_new_table, so the tests below work with the offsets and record
// length that call fills in. CN, N0 and DN repeat the types of C, N and D with flag 0x02, the
// fields that are later written as an empty Value().
DbfHeader every_type() {
  const Structure s = {
      {"C", 'C', 12, 0, 0},        {"CN", 'C', 5, 0, 0x02},     {"CB", 'C', 6, 0, 0x04},
      {"LONG", 'C', 40, 0, 0},     {"V", 'V', 10, 0, 0},        {"Q", 'Q', 8, 0, 0},
      {"N", 'N', 12, 2, 0},        {"N0", 'N', 6, 0, 0x02},     {"F", 'F', 20, 4, 0},
      {"D", 'D', 8, 0, 0},         {"DN", 'D', 8, 0, 0x02},     {"L", 'L', 1, 0, 0},
      {"I", 'I', 4, 0, 0},         {"Y", 'Y', 8, 4, 0},         {"B", 'B', 8, 3, 0},
      {"T", 'T', 8, 0, 0},
  };
  DbfHeader h;
  std::string why;
  // A failure here doesn't stop the caller: the ASSERT macros return without a value, so they
  // can't be used in a function that returns one.
  EXPECT_TRUE(layout_new_table(s, CreateOptions{}, h, why)) << why;
  return h;
}

// Numbers are compared by their bits, since == would take -0.0 for 0.0 and would never match a NaN
// with itself. A failed ASSERT leaves only this helper; the caller's loops go on.
void expect_same(const Value& got, const Value& want, const std::string& where) {
  ASSERT_EQ(got.kind(), want.kind()) << where;
  ASSERT_EQ(got.text(), want.text()) << where;
  uint64_t a, b;
  const double x = got.number(), y = want.number();
  std::memcpy(&a, &x, 8);
  std::memcpy(&b, &y, 8);
  ASSERT_EQ(a, b) << where;
  ASSERT_EQ(got.logical(), want.logical()) << where;
  ASSERT_EQ(got.datetime(), want.datetime()) << where;
  ASSERT_EQ(got.decimals(), want.decimals()) << where;
}

// Each entry leaves something different to clear away: a text longer than the widest field (300
// bytes against 40), a number with 3 decimals, a logical, a date.
std::vector<Value> former_values() {
  return {Value(), Value("held before, a text"), Value(std::string(300, 'z')), Value(9.5, 3),
          Value(true), Value(Date::from_ymd(2001, 1, 1).value())};
}

// Tests agreement between the ways of reading, not the right value, so the record may hold any
// bytes as long as it has h.record_len of them.
void check_record(const DbfHeader& h, const std::string& rec, const std::string& what) {
  for (text::CodePage cp : {text::CodePage::Win1250, text::CodePage::Cp852}) {
    const RecordLayout l{h, cp};
    for (const FieldSlot& f : h.fields) {
      const Value fresh = decode_field(l, f, rec.data());
      // Taken by copy, because the decode overwrites it.
      for (Value into : former_values()) {
        decode_field_into(l, f, rec.data(), into);
        expect_same(into, fresh, what + " field " + f.def.name);
      }
      // A number field's number taken straight from the bytes is the read's.
      if (reads_as_number(f)) {
        // No code page is passed here, so the result has to match under both.
        const double x = record_number(f, rec.data()), y = fresh.number();
        uint64_t a, b;
        std::memcpy(&a, &x, 8);
        std::memcpy(&b, &y, 8);
        ASSERT_EQ(a, b) << what << " field " << f.def.name;
      }
    }
  }
}

TEST(FieldCodecInto, NumbersTakenFromTheBytesOnlyOfNumberFieldsThatTakeNoNull) {
  const DbfHeader h = every_type();
  const struct {
    const char* name;
    bool from_bytes;
  } cases[] = {{"N", true},  {"F", true},  {"I", true},  {"Y", true},  {"B", true},
               {"N0", false}, {"C", false}, {"V", false}, {"D", false}, {"L", false},
               {"T", false}};
  for (const auto& c : cases) {
    const auto f = std::find_if(h.fields.begin(), h.fields.end(),
                                [&](const FieldSlot& s) { return s.def.name == c.name; });
    // Must stop here on a miss, as the next line dereferences the iterator.
    ASSERT_NE(f, h.fields.end()) << c.name;
    EXPECT_EQ(reads_as_number(*f), c.from_bytes) << c.name;
  }
}

TEST(FieldCodecInto, WrittenValuesReadAsAFreshRead) {
  const DbfHeader h = every_type();
  const RecordLayout l{h, text::CodePage::Win1250};
  std::string rec(h.record_len, '\0');
  blank_record(h, rec.data());
  check_record(h, rec, "blank");
  const std::vector<std::pair<std::string, Value>> values = {
      {"C", Value("za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87")},  // letters outside ASCII
      {"CN", Value()},
      {"CB", Value(std::string("\x01\x80\xff", 3))},
      {"LONG", Value(std::string(40, 'q'))},
      {"V", Value("abc")},
      {"Q", Value(std::string("\x00\x9a", 2))},
      {"N", Value(-1234.56, 2)},
      {"N0", Value()},
      {"F", Value(0.0001, 4)},
      {"D", Value(Date::from_ymd(2026, 12, 29).value())},
      {"DN", Value()},
      {"L", Value(true)},
      {"I", Value(-7)},
      {"Y", Value(12.3456, 4)},
      {"B", Value(-2.5, 3)},
      {"T", Value(DateTime(Date::from_ymd(2020, 2, 29).value(), 3723004))},
  };
  // The values share one record and are checked only once all are written, so an encode that
  // spoiled a neighbour's bytes would still pass if both reads agreed on them.
  for (const auto& [name, v] : values) {
    for (const FieldSlot& f : h.fields) {
      if (f.def.name == name) {
        ASSERT_EQ(encode_field(l, f, v, rec.data()), 0) << name;
      }
    }
  }
  check_record(h, rec, "written");
}

TEST(FieldCodecInto, AnyBytesReadAsAFreshRead) {
  const DbfHeader h = every_type();
  std::mt19937 rng(45);
  const std::string alphabet = " 0123456789.-+*TFtfYy?\x00\x80\xb3\xff";
  for (int round = 0; round < 2000; ++round) {
    std::string rec(h.record_len, ' ');
    // Even rounds draw from characters found in figures and logicals, which come close to valid
    // fields far more often than the arbitrary bytes of odd rounds. The whole record is filled,
    // including bytes outside the fields.
    for (char& c : rec)
      c = round % 2 ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
    check_record(h, rec, "round " + std::to_string(round));
  }
}

}  // namespace
}  // namespace qel::store
