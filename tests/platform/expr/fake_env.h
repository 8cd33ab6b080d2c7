// An environment for the evaluator's tests: two open aliases with one record
// each (ODB current, CN second), memory variables, arrays, a test clock, and
// counters that show how often names were resolved.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/expr/env.h"
#include "platform/expr/expression.h"

namespace qel::expr {

// Fields are addressed in two steps: resolve_field turns a name into a slot number, and
// field_value reads by that number alone. A slot stays usable until binding_epoch changes, which
// here happens in select().
class FakeEnv : public Env {
 public:
  // The alias is compared letter for letter by find_area, so lookups must pass it in upper case,
  // as the two areas below have it.
  struct Area {
    std::string alias;
    std::vector<std::pair<std::string, Value>> fields;  // lower-case names
    uint32_t recno = 1;
    bool deleted = false;
  };

  FakeEnv()
      : clock_(std::make_shared<TestClock>(*DateTime::from_parts(2024, 2, 29, 13, 45, 30, 250))) {
    // The context gets the same clock object that clock() returns, so a test can reach the clock
    // its expressions were given.
    cx_.set_clock(clock_);
    // ODB must be added first: current_ starts at 0, which makes the first area the current one.
    areas_.push_back({"ODB",
                      {{"kod", Value(1234.0, 0)},
                       {"nazwa", "Kowalski  "},
                       {"data", Value(*Date::from_ymd(2024, 1, 15))},
                       {"nip", "123-456-32-18"},
                       {"kwota", Value(12.5, 2)}}});
    areas_.push_back(
        {"CN", {{"indeks", Value(42.0, 0)}, {"nazwa", "Śruba M8"}, {"kod_prod", "ab-12"}}, 7});
    vars_["x"] = Value(5);
    vars_["nazwa"] = "zmienna";
    vars_["txt"] = "abc";
    vars_["pusty"] = Value();
    arrays_["tab"] = {{Value(10), Value(11)}, {Value(20), Value(21)}};
  }

  Context& context() override { return cx_; }
  TestClock& clock() { return *clock_; }

  // An empty alias means the current area. The slot is area * 100 + field index, so `cn.nazwa`
  // gives 1 * 100 + 1 = 101; this needs fewer than 100 fields in an area. Failed lookups are
  // counted in `resolves` too.
  FieldSlot resolve_field(std::string_view alias, std::string_view name) override {
    ++resolves;
    int a = alias.empty() ? current_ : find_area(alias);
    if (a < 0) return {FieldSlot::kNoAlias, -1};
    const Area& ar = areas_[static_cast<size_t>(a)];
    for (size_t i = 0; i < ar.fields.size(); ++i)
      if (ar.fields[i].first == name) return {FieldSlot::kFound, a * 100 + static_cast<int>(i)};
    return {FieldSlot::kNoField, -1};
  }

  // Undoes the packing of resolve_field: 101 / 100 = 1 is the area, 101 % 100 = 1 the field. The
  // slot must come from resolve_field, as it is used as an index directly.
  bool field_value(int slot, Value& out) override {
    ++reads;
    out = areas_[static_cast<size_t>(slot / 100)].fields[static_cast<size_t>(slot % 100)].second;
    return true;
  }

  // Changing a field's value leaves the epoch alone, because slots point at places and not at
  // values.
  uint64_t binding_epoch() const override { return epoch_; }

  std::optional<Value> variable(std::string_view name) override {
    auto it = vars_.find(std::string(name));
    if (it != vars_.end()) return it->second;
    auto arr = arrays_.find(std::string(name));
    // A bare array name stands for its first element, so `tab` gives 10. A plain variable of the
    // same name is found before it.
    if (arr != arrays_.end()) return arr->second[0][0];
    return std::nullopt;
  }

  bool set_variable(std::string_view name, const Value& v) override {
    vars_[std::string(name)] = v;
    return true;
  }

  bool is_array(std::string_view name) override { return arrays_.count(std::string(name)) > 0; }

  // An empty result means that there is no such array or element. The width is taken from the
  // first row, so an array needs at least one row and rows of equal length.
  std::optional<Value> element(std::string_view name, int row, int col) override {
    auto it = arrays_.find(std::string(name));
    if (it == arrays_.end()) return std::nullopt;
    auto& rows = it->second;
    size_t width = rows[0].size();
    if (col == 0) {  // n-th element in row order
      // With `tab[3]`, n = 2 and the width is 2, so the element is rows[1][0] = 20. Subscript 0
      // becomes -1, which turns into a huge size_t and fails the range check below.
      size_t n = static_cast<size_t>(row - 1);
      if (n >= rows.size() * width) return std::nullopt;
      return rows[n / width][n % width];
    }
    if (static_cast<size_t>(row) > rows.size() || static_cast<size_t>(col) > width)
      return std::nullopt;
    return rows[static_cast<size_t>(row - 1)][static_cast<size_t>(col - 1)];
  }

  // Returns 0 with the result in `out`, or an error number. A text first argument picks the area;
  // otherwise the current one answers.
  int store_function(StoreFn fn, std::span<const Value> args, Value& out) override {
    int a = current_;
    if (!args.empty() && args[0].is_text()) a = find_area(args[0].text());
    // Used and Select come before the alias check because they have an answer for an unknown alias
    // too: a = -1 gives false and 0. For CN, a = 1 and Select gives 2.
    if (fn == StoreFn::Used) return out = Value(a >= 0), 0;
    if (fn == StoreFn::Select) return out = Value(a + 1), 0;
    if (a < 0) return err::kAliasNotFound;
    const Area& ar = areas_[static_cast<size_t>(a)];
    switch (fn) {
      case StoreFn::Recno:
        out = Value(static_cast<int>(ar.recno));
        return 0;
      case StoreFn::Reccount:
        out = Value(10);
        return 0;
      case StoreFn::Deleted:
        out = Value(ar.deleted);
        return 0;
      case StoreFn::Eof:
      case StoreFn::Bof:
      case StoreFn::Found:
        out = Value(false);
        return 0;
      case StoreFn::Alias:
        out = Value(ar.alias);
        return 0;
      default:
        return err::kUnknownFunction;
    }
  }

  bool exact() const override { return exact_; }

  // --- test controls
  void set_exact(bool on) { exact_ = on; }
  // The epoch goes up even when the same area is selected again, so compiled expressions bind
  // their names anew. An unknown alias leaves no current area, and unaliased names then resolve to
  // kNoAlias.
  void select(std::string_view alias) {
    current_ = find_area(alias);
    ++epoch_;
  }
  // The alias must exist. A name the area does not have is ignored, and no field is added.
  void set_field(std::string_view alias, std::string_view name, Value v) {
    for (auto& f : areas_[static_cast<size_t>(find_area(alias))].fields)
      if (f.first == name) f.second = std::move(v);
  }
  void add_array(const std::string& name, std::vector<std::vector<Value>> rows) {
    arrays_[name] = std::move(rows);
  }
  Area& area(std::string_view alias) { return areas_[static_cast<size_t>(find_area(alias))]; }

  int resolves = 0;
  int reads = 0;

 private:
  int find_area(std::string_view alias) const {
    for (size_t i = 0; i < areas_.size(); ++i)
      if (areas_[i].alias == alias) return static_cast<int>(i);
    return -1;
  }

  std::shared_ptr<TestClock> clock_;
  Context cx_;
  std::vector<Area> areas_;
  int current_ = 0;
  uint64_t epoch_ = 1;
  bool exact_ = false;
  std::map<std::string, Value> vars_;
  std::map<std::string, std::vector<std::vector<Value>>> arrays_;
};

// Evaluates `src` and checks the result (numbers within 1e-9).
inline ::testing::AssertionResult Gives(FakeEnv& env, std::string_view src, const Value& want) {
  // Clearing first makes sure that the message printed on failure belongs to this evaluation.
  env.context().errors().clear();
  std::optional<Value> got = evaluate_text(src, env);
  if (!got)
    return ::testing::AssertionFailure()
           << src << " failed with " << env.context().errors().last().number << ": "
           << env.context().errors().last().message;
  bool same = *got == want;
  // The tolerance applies to two numbers only: 0.1 + 0.2 differs from 0.3 by about 6e-17 and still
  // passes. Other types must compare equal.
  if (!same && got->is_number() && want.is_number())
    same = std::abs(got->number() - want.number()) < 1e-9;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << src << " gave " << got->type_letter() << " [" << got->text() << "|" << got->number()
         << "|" << got->date().dtos() << "|" << got->logical() << "] instead of "
         << want.type_letter() << " [" << want.text() << "|" << want.number() << "|"
         << want.date().dtos() << "|" << want.logical() << "]";
}

// Evaluates `src` and checks that it fails, reported once with `number`.
inline ::testing::AssertionResult FailsWith(FakeEnv& env, std::string_view src, int number) {
  env.context().errors().clear();
  std::optional<Value> got = evaluate_text(src, env);
  const ErrorSink& e = env.context().errors();
  if (got) return ::testing::AssertionFailure() << src << " did not fail";
  // Exactly one report is required, so an error passed on and reported again on its way out fails
  // the check even if its number is right.
  if (e.count() != 1 || e.last().number != number)
    return ::testing::AssertionFailure() << src << " reported " << e.count() << " error(s), last "
                                         << e.last().number << " instead of " << number;
  return ::testing::AssertionSuccess();
}

// One expression and the value it must give.
struct Case {
  const char* src;
  Value want;
};

// The cases run in order on one environment, so a later case sees what an earlier one changed,
// such as an open file or its position. A failed case does not stop the rest.
inline void check(FakeEnv& env, std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_TRUE(Gives(env, c.src, c.want));
}

// The same on a fresh environment (its clock stands at Thursday 2024-02-29 13:45:30.250).
inline void check(std::initializer_list<Case> cases) {
  FakeEnv env;
  check(env, cases);
}

// The parts must form a real date, since the result of from_ymd is dereferenced at once; the same
// holds for T below.
inline Value D(int y, int m, int d) {
  return Value(*Date::from_ymd(y, m, d));
}
inline Value T(int y, int mo, int d, int h, int mi, int s) {
  return Value(*DateTime::from_parts(y, mo, d, h, mi, s));
}
inline Value N(double v) {
  return Value(v);
}
inline Value L(bool b) {
  return Value(b);
}

}  // namespace qel::expr
