// A fresh context per test of the library: a temporary data folder, the
// variable store, a table session and scripted dialogs on a test clock at
// 2024-01-15 09:00, and small tables made on the spot with their tags.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/context.h"
#include "platform/store/field.h"
#include "platform/store/session.h"
#include "platform/ui/attach.h"
#include "platform/ui/scripted_dialogs.h"
#include "platform/vars/var_store.h"
#include "testkit/temp_dir.h"

namespace qel::shell::lib {

using Row = std::vector<std::pair<std::string, Value>>;

class LibTest : public ::testing::Test {
 protected:
  LibTest()
      : clock(std::make_shared<TestClock>(*DateTime::from_parts(2024, 1, 15, 9, 0, 0))), cx(clock) {
    cx.set_data_dir(tmp.path());
    vars::attach_vars(cx);
    store::attach_session(cx);
    dialogs = &ui::attach_scripted(cx);
  }

  vars::VarStore& v() { return *cx.vars; }
  store::Session& s() { return *cx.session; }

  // Creates <name>.dbf in the data folder from "NAME,TYPE,LEN[,DEC]" lines,
  // fills it, builds the tags (name, key expression) in order and leaves it
  // open under `alias` in a work area of its own, at order 1 when tagged.
  void table(const std::string& name, const std::string& alias,
             std::initializer_list<const char*> fields, const std::vector<Row>& rows,
             std::initializer_list<std::pair<const char*, const char*>> tags = {}) {
    store::Structure st;
    for (const char* f : fields) {
      store::FieldDef d;
      ASSERT_TRUE(store::parse_field_line(f, d)) << f;
      st.push_back(d);
    }
    s().select(0);
    ASSERT_TRUE(s().create(name, st, alias)) << name;
    for (const Row& r : rows) {
      ASSERT_TRUE(s().append_blank(alias));
      ASSERT_TRUE(s().replace(alias, r));
    }
    store::WorkArea* wa = s().area(alias);
    for (const auto& [tag, key] : tags) ASSERT_TRUE(s().index_on(*wa, tag, key)) << key;
    if (tags.size() > 0) s().set_order(*wa, 1);
    s().go_top(alias);
  }

  int count(const std::string& alias) {
    int n = 0;
    s().scan(*s().area(alias), [&] { return ++n, true; });
    return n;
  }

  testkit::TempDir tmp;
  std::shared_ptr<TestClock> clock;
  Context cx;
  ui::ScriptedDialogs* dialogs = nullptr;
};

}  // namespace qel::shell::lib
