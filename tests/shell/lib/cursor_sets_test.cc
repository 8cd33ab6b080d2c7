// Work sets: made anew over one of the same name, the caller's area kept
// current; a bad field line makes nothing.
#include "shell/lib/cursor_sets.h"

#include "lib_fixture.h"

namespace qel::shell::lib {
namespace {

class CursorSets : public LibTest {
 protected:
  void SetUp() override { table("KTR", "KTR", {"KOD,N,6"}, {{{"kod", Value(1, 0)}}}); }
};

TEST_F(CursorSets, ASetIsMadeEmptyInItsOwnAreaAndTheCallersStaysCurrent) {
  const int caller = s().area_of("KTR");
  ASSERT_NE(caller, 0);
  constexpr const char* kLines[] = {"INDEKS,N,8", "NAZWA,C,50"};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    s().select(caller);
    ASSERT_TRUE(make_set(cx, "ROB", kLines));
    EXPECT_EQ(s().current(), caller);
    EXPECT_NE(s().area_of("ROB"), caller);
    EXPECT_EQ(s().area("ROB")->table->record_count(), 0u) << "a set of the same name is replaced";
    ASSERT_TRUE(s().append_blank("ROB"));
  }
  close_set(cx, "ROB");
  EXPECT_EQ(s().area_of("ROB"), 0);
  close_set(cx, "ROB");  // one not open is left alone
  EXPECT_EQ(s().area_of("KTR"), caller);
}

TEST_F(CursorSets, ABadFieldLineMakesNothingAndKeepsTheOpenSet) {
  ASSERT_TRUE(make_set(cx, "ROB", store::Structure{{"indeks", 'N', 8, 0}}));
  constexpr const char* kBad[] = {"INDEKS,N,8", "NAZWA"};
  EXPECT_FALSE(make_set(cx, "ROB", kBad));
  EXPECT_NE(s().area_of("ROB"), 0);
}

}  // namespace
}  // namespace qel::shell::lib
