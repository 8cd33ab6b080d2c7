/*
 * Pins down how procedure arguments are read: a reader gives the passed value when its kind fits
 * and the caller's default otherwise, with no conversion between text and numbers. One table puts
 * each kind of value through all the readers by way of read(). The other tests cover int limits,
 * positions past the end and a call through the registry.
 */
#include "platform/core/args.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/core/context.h"
#include "platform/core/registry.h"

namespace qel {
namespace {

const Date kDay = *Date::from_ymd(2024, 2, 29);
const DateTime kNoon(kDay, 12 * 3600);

// What each reader gives for one argument, asked with a default of its own.
struct Read {
  std::string text;
  double number;
  int whole;
  bool logical;
  Date date;
  DateTime datetime;
};

// The logical default is true, so the .F. row is the one that proves a passed logical is read.
Read read(std::vector<Value> v) {
  const Date def_day = *Date::from_ymd(1999, 12, 31);
  Args a(v);
  return {a.text(0, "def"),   a.number(0, -1),    a.whole(0, -1),
          a.logical(0, true), a.date(0, def_day), a.datetime(0, DateTime(def_day, 60))};
}

TEST(Args, EachKindIsReadOnlyAsItselfAndAnythingElseGivesTheDefault) {
  const Date def_day = *Date::from_ymd(1999, 12, 31);
  const DateTime def_time(def_day, 60);
  // whole() cuts toward zero, so -7.9 gives -7, not -8. Empty text and an empty date count as
  // passed and do not fall back to the default. A date read as a date-time becomes midnight of
  // that day.
  struct Case {
    const char* what;
    std::vector<Value> passed;
    Read want;
  } cases[] = {
      {"not passed", {}, {"def", -1, -1, true, def_day, def_time}},
      {"text", {Value("12")}, {"12", -1, -1, true, def_day, def_time}},
      {"empty text", {Value("")}, {"", -1, -1, true, def_day, def_time}},
      {"number", {Value(7.9, 1)}, {"def", 7.9, 7, true, def_day, def_time}},
      {"negative number", {Value(-7.9, 1)}, {"def", -7.9, -7, true, def_day, def_time}},
      {"zero", {Value(0)}, {"def", 0, 0, true, def_day, def_time}},
      {".F. (what a left-out argument is)",
       {Value(false)},
       {"def", -1, -1, false, def_day, def_time}},
      {".T.", {Value(true)}, {"def", -1, -1, true, def_day, def_time}},
      {".NULL.", {Value()}, {"def", -1, -1, true, def_day, def_time}},
      {"date", {Value(kDay)}, {"def", -1, -1, true, kDay, DateTime(kDay, 0)}},
      {"empty date", {Value(Date())}, {"def", -1, -1, true, Date(), DateTime()}},
      {"date-time", {Value(kNoon)}, {"def", -1, -1, true, kDay, kNoon}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Read got = read(c.passed);
    EXPECT_EQ(got.text, c.want.text);
    EXPECT_EQ(got.number, c.want.number);
    EXPECT_EQ(got.whole, c.want.whole);
    EXPECT_EQ(got.logical, c.want.logical);
    EXPECT_EQ(got.date, c.want.date);
    EXPECT_EQ(got.datetime, c.want.datetime);
  }
}

// Casting a double beyond int's range is undefined in C++, so 1e20 and infinity must stop at the
// nearest limit. NaN has no nearest limit and gives the default, here 5.
TEST(Args, WholeNumbersStayWithinInt) {
  const double kInf = std::numeric_limits<double>::infinity();
  std::vector<Value> v = {Value(1e20), Value(-1e20), Value(kInf),
                          Value(std::numeric_limits<double>::quiet_NaN())};
  Args a(v);
  EXPECT_EQ(a.whole(0), std::numeric_limits<int>::max());
  EXPECT_EQ(a.whole(1), std::numeric_limits<int>::min());
  EXPECT_EQ(a.whole(2), std::numeric_limits<int>::max());
  EXPECT_EQ(a.whole(3, 5), 5);
}

TEST(Args, PositionsCountAndTheValueAsPassedStaysReachable) {
  std::vector<Value> v = {Value("a"), Value(2)};
  Args a(v);
  EXPECT_EQ(a.size(), 2u);
  EXPECT_TRUE(a.has(1));
  EXPECT_FALSE(a.has(2));
  EXPECT_EQ(a.value(1), Value(2));
  // A position past the end reads as null.
  EXPECT_TRUE(a.value(2).is_null());
  EXPECT_EQ(a.text(1), "") << "a number is no text";
}

TEST(Args, RegisteredReaderSeesWhatTheCallerPassed) {
  Context cx;
  cx.registry().add("sum2",
                    [](Context&, const Args& a) { return Value(a.number(0) + a.number(1, 100)); });
  std::vector<Value> one = {Value(1)};
  std::vector<Value> two = {Value(1), Value(2)};
  // Registered in lower case and found in upper case: names match regardless of case.
  const Procedure* p = cx.registry().find("SUM2");
  ASSERT_NE(p, nullptr);
  // The missing second argument takes its default: 1 + 100.
  EXPECT_EQ((*p)(cx, one).number(), 101);
  EXPECT_EQ((*p)(cx, two).number(), 3);
}

}  // namespace
}  // namespace qel
