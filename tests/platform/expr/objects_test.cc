// Dotted names of objects in expressions: what reaches the object space
// (the head resolved, the members, the arguments) and what stays a field or
// a variable.
#include "platform/expr/objects.h"

#include <gtest/gtest.h>

#include "fake_env.h"
#include "platform/core/registry.h"

namespace qel::expr {
namespace {

// Answers every get with its path joined by '/', and records calls.
class RecordingSpace : public ObjectSpace {
 public:
  // References are ordinary text with a prefix, so a handle can be read directly in the expected
  // strings. A text shorter than four characters is simply compared whole and doesn't match.
  bool is_reference(std::string_view t) const override { return t.substr(0, 4) == "ref:"; }
  bool names_object(std::string_view n) const override { return n == "okno"; }
  // The result carries the prefix that is_reference() looks for, so it counts as an object in
  // turn. The number at the end shows that the class name isn't among the arguments:
  // CREATEOBJECT('get_ktr', 1, 2) gives "ref:get_ktr:2".
  bool create(std::string_view c, std::vector<Value>& args, Value& out, Failure&) override {
    out = Value("ref:" + std::string(c) + ":" + std::to_string(args.size()));
    return true;
  }
  bool get(std::span<const std::string> path, Value& out, Failure& why) override {
    // One member name is refused, so that a row can show the space's own error reaching the
    // caller, here as 1734.
    if (path.back() == "zle") return why.set(err::kPropertyNotFound);
    out = Value(joined(path));
    return true;
  }
  bool set(std::span<const std::string>, const Value&, Failure&) override { return true; }
  bool call(std::span<const std::string> path, std::vector<Value>& args, Value& out,
            Failure&) override {
    std::string s = joined(path) + "(";
    // Arguments are run together without a separator and numbers are cut to integers. They arrive
    // evaluated: (1, 'a' + 'b', x) with x at 5 is recorded as "(1ab5)".
    for (const Value& a : args) s += a.is_number() ? std::to_string(int(a.number())) : a.text();
    out = Value(s + ")");
    return true;
  }
  bool run_named(std::string_view, std::vector<Value>&, Failure&, bool& found) override {
    found = false;
    return true;
  }

 private:
  static std::string joined(std::span<const std::string> path) {
    std::string s;
    for (const std::string& p : path) s += (s.empty() ? "" : "/") + p;
    return s;
  }
};

class ObjectsTest : public ::testing::Test {
 protected:
  // The space goes into the registry of this fixture's own environment, and googletest builds a
  // new fixture for each test, so nothing carries over between tests. The variable o holds a
  // reference, which makes it usable as the head of a dotted name.
  ObjectsTest() {
    install_objects(env.context().registry(), std::make_shared<RecordingSpace>());
    env.set_variable("o", Value("ref:x"));
  }
  std::string eval(const char* text) {
    std::optional<Value> v = evaluate_text(text, env);
    // A failure becomes text with its error number, so rows for values and rows for errors share
    // one table.
    return v ? v->text() : "error " + std::to_string(env.context().errors().last().number);
  }
  FakeEnv env;
};

// The head is replaced by the reference the variable holds, a leading "m." is dropped, and member
// names arrive in lower case. A window name has no reference to put in its place and stays as the
// head itself.
TEST_F(ObjectsTest, DottedNamesReachTheSpace) {
  struct Case {
    const char* text;
    const char* got;
  } cases[] = {
      {"o.Caption", "ref:x/caption"},
      {"o.pole_seek.Value", "ref:x/pole_seek/value"},
      {"m.o.Grid1.ActiveRow", "ref:x/grid1/activerow"},
      {"okno.Caption", "okno/caption"},  // a window name stands for its object
      {"o.pole_ref()", "ref:x/pole_ref()"},
      {"okno.bt_ok.Click()", "okno/bt_ok/click()"},
      {"o.licz(1, 'a' + 'b', x)", "ref:x/licz(1ab5)"},
      {"CREATEOBJECT('get_ktr', 1, 2)", "ref:get_ktr:2"},
      {"o.zle", "error 1734"},
      {"x.Caption.Value", "error 1924"},  // a variable that holds no object
      {"nikt.pole.Value", "error 1924"},  // neither variable nor window
      {"nikt.Caption", "error 13"},       // two names stay alias.field
  };
  for (const Case& c : cases) EXPECT_EQ(eval(c.text), c.got) << c.text;
}

TEST_F(ObjectsTest, FieldsAndVariablesKeepTheirMeaning) {
  EXPECT_EQ(eval("ODB.nazwa"), "Kowalski  ");
  EXPECT_EQ(eval("m.nazwa"), "zmienna");
  EXPECT_EQ(eval("'ab' + o"), "abref:x");
  // A value is of type O only if the space recognises it as a reference. The caption comes back as
  // "okno/caption" and the literal 'ref' lacks the colon, so both are C.
  EXPECT_EQ(eval("TYPE('o') + VARTYPE(o) + TYPE('okno.Caption') + VARTYPE('ref')"), "OOCC");
}

// No space is installed here. Creation then fails as a missing class, and a name of three parts
// fails as something that is not an object, instead of being read as a field.
TEST(ObjectsWithoutSpace, CreateObjectReportsTheClassMissing) {
  FakeEnv env;
  EXPECT_FALSE(evaluate_text("CREATEOBJECT('get_ktr')", env));
  EXPECT_EQ(env.context().errors().last().number, err::kClassNotFound);
  EXPECT_FALSE(evaluate_text("o.pole.Value", env));
  EXPECT_EQ(env.context().errors().last().number, err::kNotAnObject);
}

}  // namespace
}  // namespace qel::expr
