// A value's kinds through copies, moves and in-place setters: what it holds
// afterwards is what a fresh value of that kind would hold, whatever it held
// before, and text room is kept only within its bound.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/value.h"

namespace qel {
namespace {

std::vector<Value> samples() {
  const std::string long_text(300, 'x');
  return {Value(),
          Value("short"),
          Value(long_text),
          Value(std::string()),
          Value(12.5, 2),
          Value(-0.0),
          Value(7),
          Value(int64_t{1} << 40),
          Value(true),
          Value(false),
          Value(Date::from_ymd(2024, 2, 29).value()),
          Value(Date()),
          Value(DateTime(Date::from_ymd(1999, 12, 31).value(), 86399999)),
          Value(DateTime())};
}

// Everything a reader can ask of a value.
void expect_same(const Value& got, const Value& want, const std::string& where) {
  EXPECT_EQ(got.kind(), want.kind()) << where;
  EXPECT_EQ(got.type_letter(), want.type_letter()) << where;
  EXPECT_EQ(got.text(), want.text()) << where;
  EXPECT_EQ(std::signbit(got.number()), std::signbit(want.number())) << where;
  EXPECT_EQ(got.number(), want.number()) << where;
  EXPECT_EQ(got.logical(), want.logical()) << where;
  EXPECT_EQ(got.date(), want.date()) << where;
  EXPECT_EQ(got.datetime(), want.datetime()) << where;
  EXPECT_EQ(got.decimals(), want.decimals()) << where;
  EXPECT_TRUE(got == want) << where;
}

TEST(Value, EveryAssignmentOverEveryKindGivesTheSource) {
  const std::vector<Value> all = samples();
  for (size_t a = 0; a < all.size(); ++a) {
    for (size_t b = 0; b < all.size(); ++b) {
      const std::string where = std::to_string(a) + " <- " + std::to_string(b);
      Value copied = all[a];
      copied = all[b];
      expect_same(copied, all[b], "copy " + where);
      Value moved = all[a];
      Value source = all[b];
      moved = std::move(source);
      expect_same(moved, all[b], "move " + where);
      Value built(all[b]);
      expect_same(built, all[b], "built " + where);
      Value taken{Value(all[b])};
      expect_same(taken, all[b], "taken " + where);
    }
  }
}

TEST(Value, SelfAssignmentKeepsTheValue) {
  for (const Value& v : samples()) {
    Value x = v;
    Value& same = x;
    x = same;
    expect_same(x, v, "copy");
    x = std::move(same);
    expect_same(x, v, "move");
  }
}

TEST(Value, InPlaceSettersEqualTheValuesTheyStandFor) {
  for (const Value& before : samples()) {
    Value t = before;
    t.set_text("abc");
    expect_same(t, Value("abc"), "set_text over " + std::string(1, before.type_letter()));
    Value n = before;
    n.set_number(3.25, 2);
    expect_same(n, Value(3.25, 2), "set_number");
    Value r = before;
    r.text_room() += "de";
    expect_same(r, Value("de"), "text_room");
  }
}

TEST(Value, TextRoomIsKeptAcrossScalarsUpToItsBound) {
  Value v(std::string(200, 'a'));
  const char* room = v.text().data();
  v = Value(1.0);
  v.set_number(2.0);
  v = Value(true);
  v.set_text(std::string(150, 'b'));
  EXPECT_EQ(v.text().data(), room);  // no allocation for the second text
  EXPECT_EQ(v.text(), std::string(150, 'b'));

  // A memo's worth of room is given back once the value holds a scalar.
  Value big(std::string(100000, 'm'));
  big = Value(5.0);
  big.set_text("x");
  EXPECT_LT(big.text().capacity(), 100000u);
  EXPECT_EQ(big.text(), "x");
}

TEST(Value, EqualityIsOfKindAndValueNotDecimals) {
  EXPECT_TRUE(Value(1.0, 2) == Value(1.0, 4));
  EXPECT_TRUE(Value(0.0) == Value(-0.0));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_FALSE(Value(nan) == Value(nan));
  EXPECT_FALSE(Value(1.0) == Value(true));
  EXPECT_FALSE(Value("") == Value());
  EXPECT_TRUE(Value() == Value());
  EXPECT_FALSE(Value(Date()) == Value(DateTime()));
  // A scalar keeps its former text as room only: it never shows in a comparison.
  Value a("left over");
  a = Value(2.0);
  EXPECT_TRUE(a == Value(2.0));
  EXPECT_EQ(a.text(), "");
}

}  // namespace
}  // namespace qel
