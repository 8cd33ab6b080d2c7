#include "platform/vars/mem_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "mem_bytes.h"

namespace qel::vars {

using namespace qel::vars::testing;

namespace {

MemReadResult read_ok(const std::string& bytes) {
  MemReadResult r = read_mem(bytes);
  EXPECT_TRUE(r.ok) << r.error << " at " << r.offset;
  return r;
}

const Value& scalar(const MemReadResult& r, size_t i) {
  return *r.vars.at(i).var.scalar();
}

std::string write(std::initializer_list<std::pair<const char*, Variable>> vars) {
  std::vector<NamedVariable> owned;
  for (auto& [n, v] : vars) owned.push_back({n, v});
  std::vector<MemItem> items;
  for (auto& nv : owned) items.push_back({nv.name, &nv.var});
  return write_mem(items);
}

const double kJd20180321 = 2458199.0;

}  // namespace

TEST(MemRead, TextsWithShortAndLongNames) {
  const std::string polish =
      "\xA3\xF3"
      "d\x9F\r\nul. \xAF\xF3\xB3ta";  // Łódź / ul. Żółta
  const std::string bytes = c_entry("STD_NIP", "000-000-00-00") +
                            c_entry("DAY_HAS_LOGIN", "x") +  // 13 characters: long record
                            c_entry("ABCDEFGHIJ", "ten") +   // exactly 10 stays short
                            c_entry("MB_LOGO2", polish) + c_entry("E", "") + kEnd;
  MemReadResult r = read_ok(bytes);
  ASSERT_EQ(r.vars.size(), 5u);
  EXPECT_EQ(r.vars[0].name, "std_nip");
  EXPECT_EQ(scalar(r, 0).text(), "000-000-00-00");
  EXPECT_EQ(r.vars[1].name, "day_has_login");
  EXPECT_EQ(r.vars[2].name, "abcdefghij");
  EXPECT_EQ(scalar(r, 3).text(), "Łódź\r\nul. Żółta");
  EXPECT_EQ(scalar(r, 4).text(), "");
}

TEST(MemRead, TextOver255BytesUsesTheHighLengthByte) {
  const std::string long_text(300, 'a');
  MemReadResult r = read_ok(c_entry("RODO_INFO", long_text) + kEnd);
  EXPECT_EQ(scalar(r, 0).text(), long_text);
}

TEST(MemRead, NumbersDatesTimesLogicalsCurrencyAndNull) {
  const std::string bytes =
      entry("N1", 'N', dbl(123456.789), 10, 0) + entry("N2", 'N', dbl(-12.5), 10, 2) +
      entry("D1", 'D', dbl(kJd20180321)) + entry("D0", 'D', dbl(0)) +
      entry("T1", 'T', dbl(kJd20180321 + 3723.0 / 86400.0)) + entry("T0", 'T', dbl(0)) +
      entry("L1", 'L', "\x01", 1) + entry("L0", 'L', std::string(1, '\0'), 1) +
      entry("Y1", 'Y', std::string("\x40\xE2\x01\0\0\0\0\0", 8), 21, 4) + entry("X", '0', "C", 1) +
      kEnd;
  MemReadResult r = read_ok(bytes);
  ASSERT_EQ(r.vars.size(), 10u);
  EXPECT_EQ(scalar(r, 0).number(), 123456.789);  // the double holds the value whatever dec says
  EXPECT_EQ(scalar(r, 0).decimals(), 0);
  EXPECT_EQ(scalar(r, 1).number(), -12.5);
  EXPECT_EQ(scalar(r, 1).decimals(), 2);
  EXPECT_EQ(scalar(r, 2).date(), *Date::from_ymd(2018, 3, 21));
  EXPECT_TRUE(scalar(r, 3).is_date());
  EXPECT_TRUE(scalar(r, 3).date().empty());
  EXPECT_EQ(scalar(r, 4).datetime(), *DateTime::from_parts(2018, 3, 21, 1, 2, 3));
  EXPECT_TRUE(scalar(r, 5).is_datetime());
  EXPECT_TRUE(scalar(r, 5).datetime().empty());
  EXPECT_TRUE(scalar(r, 6).logical());
  EXPECT_TRUE(scalar(r, 7).is_logical());
  EXPECT_FALSE(scalar(r, 7).logical());
  EXPECT_DOUBLE_EQ(scalar(r, 8).number(), 12.3456);
  EXPECT_TRUE(scalar(r, 9).is_null());
}

TEST(MemRead, ArraysOneAndTwoDimensionalWithLongNames) {
  const std::string two = entry("TB", 'A', le16(2) + le16(2)) + c_entry("TB", "a", 0) +
                          entry("TB", 'N', dbl(2), 10, 0, 0) + entry("TB", 'L', "\x01", 1, 0, 0) +
                          entry("TB", '0', "N", 1, 0, 0);
  const std::string name = "LISTA_KOLUMN_X";
  const std::string one = entry(name, 'A', le16(3) + le16(0)) + c_entry(name, "p", 0) +
                          c_entry(name, "q", 0) + c_entry(name, "r", 0);
  MemReadResult r = read_ok(two + one + kEnd);
  ASSERT_EQ(r.vars.size(), 2u);
  const Array* a = r.vars[0].var.array();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->rows(), 2u);
  EXPECT_EQ(a->cols(), 2u);
  EXPECT_EQ(a->at(1, 1)->text(), "a");
  EXPECT_EQ(a->at(1, 2)->number(), 2);  // row-major: (1,2) is the second element
  EXPECT_TRUE(a->at(2, 1)->logical());
  EXPECT_TRUE(a->at(2, 2)->is_null());
  const Array* b = r.vars[1].var.array();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(r.vars[1].name, "lista_kolumn_x");
  EXPECT_FALSE(b->two_dimensional());
  EXPECT_EQ(b->at(3)->text(), "r");
}

TEST(MemRead, OtherWritersHighBitTypesAndNoEndMark) {
  std::string old = c_entry("OLD", "v");
  old[11] = static_cast<char>(0xC3);  // 'C' with the high bit, as Clipper writes
  MemReadResult r = read_ok(old + entry("N", static_cast<char>(0xCE), dbl(5), 10, 0));
  ASSERT_EQ(r.vars.size(), 2u);
  EXPECT_EQ(scalar(r, 0).text(), "v");
  EXPECT_EQ(scalar(r, 1).number(), 5);
  EXPECT_TRUE(read_ok("").vars.empty());
  EXPECT_TRUE(read_ok(kEnd).vars.empty());
}

TEST(MemWrite, BytesFollowTheLayout) {
  const std::string expected =
      c_entry("STD_NIP", "1") +
      c_entry("DAY_HAS_LOGIN",
              "\xA3\xF3"
              "d\x9F") +
      entry("N1", 'N', dbl(12.5), 10, 2) + entry("D1", 'D', dbl(kJd20180321)) +
      entry("D0", 'D', dbl(0)) + entry("T1", 'T', dbl(kJd20180321 + 3723000 / 86400000.0)) +
      entry("L1", 'L', "\x01", 1) + entry("X", '0', "L", 1) + entry("TB", 'A', le16(1) + le16(2)) +
      c_entry("TB", "a", 0) + entry("TB", 'L', std::string(1, '\0'), 1, 0, 0) + kEnd;
  Array tb(1, 2);
  tb.set(1, 1, Value("a"));
  const std::string got = write({{"std_nip", Value("1")},
                                 {"day_has_login", Value("Łódź")},
                                 {"n1", Value(12.5, 2)},
                                 {"d1", Value(*Date::from_ymd(2018, 3, 21))},
                                 {"d0", Value(Date())},
                                 {"t1", Value(*DateTime::from_parts(2018, 3, 21, 1, 2, 3))},
                                 {"l1", Value(true)},
                                 {"x", Value()},
                                 {"tb", Variable(tb)}});
  EXPECT_EQ(got, expected);
}

TEST(MemWrite, NumberWidthAndDecimalsFromTheValue) {
  struct Case {
    Value v;
    int width, dec;
  } cases[] = {{Value(5), 10, 0},
               {Value(0.25), 10, 2},
               {Value(-123456.789), 11, 3},
               {Value(1.5, 4), 10, 4},
               {Value(1e15, 0), 16, 0}};
  for (const auto& c : cases) {
    std::string b = write({{"n", c.v}});
    EXPECT_EQ(static_cast<unsigned char>(b[16]), c.width) << c.v.number();
    EXPECT_EQ(static_cast<unsigned char>(b[17]), c.dec) << c.v.number();
  }
}

TEST(MemRoundTrip, EveryKindComesBackEqual) {
  Array grid(2, 3);
  grid.set(1, 1, Value("ą"));
  grid.set(2, 3, Value(*Date::from_ymd(2024, 2, 29)));
  const std::string huge(70000, 'z');  // beyond the 64 KB of a C entry
  std::vector<NamedVariable> vars = {
      {"krótka", Variable(Value("Zażółć gęślą jaźń\r\ndruga linia"))},
      {"a_very_long_variable_name_of_forty_chars", Variable(Value(-0.0001, 4))},
      {"huge", Variable(Value(huge))},
      {"empty", Variable(Value(""))},
      {"dt", Variable(Value(*DateTime::from_parts(2023, 12, 31, 23, 59, 59)))},
      {"dte", Variable(Value(DateTime()))},
      {"de", Variable(Value(Date()))},
      {"big", Variable(Value(9007199254740991.0))},
      {"f", Variable(Value(false))},
      {"nul", Variable(Value())},
      {"grid", Variable(grid)},
  };
  std::vector<MemItem> items;
  for (auto& nv : vars) items.push_back({nv.name, &nv.var});
  MemReadResult r = read_ok(write_mem(items));
  ASSERT_EQ(r.vars.size(), vars.size());
  for (size_t i = 0; i < vars.size(); ++i) {
    EXPECT_EQ(r.vars[i].name, vars[i].name);
    EXPECT_TRUE(r.vars[i].var == vars[i].var) << vars[i].name;
  }
}

TEST(MemRead, DamagedFilesAreRefusedWhole) {
  const std::string good = c_entry("A", "abc") + entry("LONG_NAME_HERE", 'N', dbl(1), 10, 0) +
                           entry("TB", 'A', le16(2) + le16(0)) + c_entry("TB", "x", 0) +
                           entry("TB", 'D', dbl(kJd20180321), 0, 0, 0) + kEnd;
  const std::set<size_t> boundaries = {0, 36, 36 + 32 + 2 + 14 + 8, good.size() - 1};
  for (size_t cut = 0; cut < good.size(); ++cut) {
    MemReadResult r = read_mem(good.substr(0, cut));
    EXPECT_EQ(r.ok, boundaries.count(cut) == 1) << "cut at " << cut;
    if (!r.ok) {
      EXPECT_TRUE(r.vars.empty());
    }
  }
  struct Case {
    const char* what;
    std::string bytes;
  } bad[] = {
      {"unknown type", entry("A", 'Z', "x") + kEnd},
      {"text without NUL", entry("A", 'C', "abc", 3) + kEnd},
      {"text longer than the file", entry("A", 'C', "abc", 200) + kEnd},
      {"huge array", entry("A", 'A', le16(65535) + le16(65535)) + kEnd},
      {"array of no rows", entry("A", 'A', le16(0) + le16(0)) + kEnd},
      {"array in an array",
       entry("A", 'A', le16(1) + le16(0)) + entry("A", 'A', le16(1) + le16(0)) + kEnd},
      {"date not a number", entry("D", 'D', dbl(std::nan(""))) + kEnd},
      {"date far out", entry("D", 'D', dbl(1e12)) + kEnd},
      {"long name of length 0", std::string(11, '\0') + 'c' + std::string(20, '\0') + le16(0)},
      // Written back, the end mark would end the file after the entries before it.
      {"name after a blank starting with the end mark",
       c_entry(std::string(" \x1A") + "AB", "x") + kEnd},
      {"long name holding a NUL",
       std::string(11, '\0') + 'c' + std::string(20, '\0') + le16(3) + std::string("A\0B", 3)},
  };
  for (const auto& c : bad) {
    MemReadResult r = read_mem(c.bytes);
    EXPECT_FALSE(r.ok) << c.what;
    EXPECT_FALSE(r.error.empty()) << c.what;
  }
}

}  // namespace qel::vars
