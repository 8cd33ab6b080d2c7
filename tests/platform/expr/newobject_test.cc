// NEWOBJECT: a class of the named library when the library holds one of
// that name, else the system's class; the arguments after the application.
#include <gtest/gtest.h>

#include "fake_env.h"
#include "platform/core/registry.h"
#include "platform/expr/objects.h"

namespace qel::expr {
namespace {

// Answers create() with the class and the number of arguments.
class ClassSpace : public ObjectSpace {
 public:
  bool is_reference(std::string_view) const override { return false; }
  bool names_object(std::string_view) const override { return false; }
  bool create(std::string_view c, std::vector<Value>& args, Value& out, Failure&) override {
    out = Value(std::string(c) + ":" + std::to_string(args.size()));
    return true;
  }
  bool get(std::span<const std::string>, Value&, Failure&) override { return false; }
  bool set(std::span<const std::string>, const Value&, Failure&) override { return false; }
  bool call(std::span<const std::string>, std::vector<Value>&, Value&, Failure&) override {
    return false;
  }
  bool run_named(std::string_view, std::vector<Value>&, Failure&, bool& found) override {
    found = false;
    return true;
  }
};

TEST(NewObject, TheLibrarysClassFirstThenTheSystems) {
  FakeEnv env;
  install_objects(env.context().registry(), std::make_shared<ClassSpace>());
  env.context().registry().add("class:biblioteka.get_kat",
                               [](Context&, std::vector<Value>&) { return Value(true); });
  struct Case {
    const char* text;
    const char* got;
  } cases[] = {
      {"NEWOBJECT('get_kat', 'biblioteka')", "biblioteka.get_kat:0"},
      {"NEWOBJECT('GET_KAT', 'c:\\tarmel\\BIBLIOTEKA.VCX')", "biblioteka.get_kat:0"},
      {"NEWOBJECT('get_kat')", "get_kat:0"},
      {"NEWOBJECT('get_ktr', 'biblioteka', '', 1, 2)", "get_ktr:2"},
      {"NEWOBJECT('get_kat', 'inna')", "get_kat:0"},
  };
  for (const Case& c : cases) {
    std::optional<Value> v = evaluate_text(c.text, env);
    EXPECT_EQ(v ? v->text() : "error", c.got) << c.text;
  }
}

}  // namespace
}  // namespace qel::expr
