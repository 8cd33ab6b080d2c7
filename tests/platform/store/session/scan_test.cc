/*
 * Scans a five-record table while the callback changes the open areas at the second record, then
 * checks which codes were seen. The fixture fills the table in a temporary directory; each case
 * supplies the change, the codes expected and whether area 1 is open afterwards. The cases run in
 * order on one session, so what one leaves open or closed is where the next begins.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/store/session.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

// The body of a scan may close or replace areas (an error handler, a called
// procedure); the scan goes on only while its own area is still the one
// it began on.
class ScanTest : public ::testing::Test {
 public:
  void SetUp() override {
    cx.set_data_dir(dir.path());
    session = &attach_session(cx);
    Structure s = {{"KOD", 'N', 6, 0}};
    ASSERT_TRUE(Table::create(dir / "towary.dbf", s, cx.errors()));
    ASSERT_TRUE(session->use("towary"));
    for (int i = 1; i <= 5; ++i) {
      ASSERT_TRUE(session->append_blank());
      ASSERT_TRUE(session->replace({}, {{"kod", Value(i)}}));
    }
    session->unlock();
  }
  // AGAIN lets the same file be opened while another area already has it.
  UseOptions in_area(int area, std::string alias) {
    UseOptions o;
    o.area = area;
    o.alias = std::move(alias);
    o.again = true;
    return o;
  }
  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  Session* session = nullptr;
};

TEST_F(ScanTest, GoesOnOnlyWhileItsAreaStays) {
  struct Case {
    const char* what;
    std::function<void(ScanTest&)> at_second;
    std::vector<double> seen;
    bool area_open;
  };
  const std::vector<Case> cases = {
      {"closed", [](ScanTest& t) { t.session->close(1); }, {1, 2}, false},
      {"reopened in place",
       [](ScanTest& t) { ASSERT_TRUE(t.session->use("towary", t.in_area(1, "towary"))); },
       {1, 2},
       true},
      {"another area opened and closed",
       [](ScanTest& t) {
         ASSERT_TRUE(t.session->use("towary", t.in_area(2, "drugi")));
         t.session->close(2);
       },
       {1, 2, 3, 4, 5},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The "closed" case leaves area 1 empty, so it is opened again for the next one.
    if (!session->area(1)) {
      ASSERT_TRUE(session->use("towary", in_area(1, "towary")));
    }
    std::vector<double> seen;
    session->scan(*session->area(1), [&] {
      // Read by alias, since the change may make another area current. The code is noted before
      // the change, so 2 is seen in each case.
      seen.push_back(session->field("towary", "KOD")->number());
      if (seen.size() == 2) c.at_second(*this);
      return true;
    });
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(session->area(1) != nullptr, c.area_open);
  }
}

}  // namespace
}  // namespace qel::store
