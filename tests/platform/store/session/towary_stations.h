// The goods table TOWARY of `Records` records (kod 1.., nazwa "t" + kod, tag
// kod), open shared in this session; other stations are processes of their
// own with a session on the same folder.
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "platform/store/session.h"
#include "testkit/temp_dir.h"

namespace qel::store::testing {

template <int Records>
class TowaryStations : public ::testing::Test {
 protected:
  void SetUp() override {
    cx.set_data_dir(dir.path());
    s = &attach_session(cx);
    Structure st = {{"KOD", 'N', 6, 0}, {"NAZWA", 'C', 20, 0}};
    ASSERT_TRUE(Table::create(dir / "towary.dbf", st, cx.errors()));
    UseOptions ex;
    ex.mode = OpenMode::Exclusive;
    ASSERT_TRUE(s->use("towary", ex));
    for (int k = 1; k <= Records; ++k) {
      ASSERT_TRUE(s->append_blank());
      ASSERT_TRUE(s->replace({}, {{"kod", Value(k)}, {"nazwa", Value(name_of(k))}}));
    }
    ASSERT_TRUE(s->index_on(*s->cur(), "kod", "kod"));
    s->close_all();
    ASSERT_TRUE(s->use("towary"));
    ASSERT_TRUE(s->set_order(*s->cur(), "kod"));
  }

  static std::string name_of(int k) { return "t" + std::to_string(k); }

  // Runs `work` as another station; its exit code, 0 when every step went
  // through (90 when the table could not be opened there).
  int other_station(const std::function<int(Session&)>& work) {
    pid_t pid = fork();
    if (pid == 0) {
      Context c2{std::make_shared<TestClock>()};
      c2.set_data_dir(dir.path());
      Session s2(c2);
      if (!s2.use("towary") || !s2.set_order(*s2.cur(), "kod")) _exit(90);
      _exit(work(s2));
    }
    int st = 0;
    if (pid < 0 || waitpid(pid, &st, 0) != pid || !WIFEXITED(st)) return -1;
    return WEXITSTATUS(st);
  }

  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  Session* s = nullptr;
};

}  // namespace qel::store::testing
