#include "shell/services/attendance.h"

#include "platform/vars/array.h"
#include "services_fixture.h"

namespace qel::shell::services {
namespace {

class AttendanceTest : public ServicesTest {
 protected:
  AttendanceTest() {
    table("KODY", "KODY", fields({"KOD,C,4", "IMIE,C,12", "NAZWISKO,C,25"}),
          {{{"kod", Value("AN")}, {"imie", Value("Anna")}, {"nazwisko", Value("Nowak")}},
           {{"kod", Value("JK")}, {"imie", Value("Jan")}, {"nazwisko", Value("Kowalski")}}},
          {{"kody", "kod"}});
    EXPECT_TRUE(prepare_register(cx));
  }
  void at(int h, int m, int sec, int day = 15) {
    clock->set(*DateTime::from_parts(2024, 1, day, h, m, sec));
  }
  std::string as(const char* user, const char* dr) {
    v().set("has_user", Value(user));
    return rej_ob(cx, dr);
  }
  int records() { return static_cast<int>(s().reccount("LOB")); }
  std::string cell(size_t r, size_t c) { return v().array("tb_time")->at(r, c)->text(); }
};

TEST_F(AttendanceTest, PrepareCreatesTheTableWithBothTags) {
  EXPECT_TRUE(std::filesystem::exists(data / "LOB.DBF") ||
              std::filesystem::exists(data / "lob.dbf"));
  store::WorkArea* wa = s().area("LOB");
  ASSERT_NE(wa, nullptr);
  EXPECT_TRUE(s().set_order(*wa, 2));
  EXPECT_TRUE(v().is_array("tb_time"));
  EXPECT_EQ(v().get("lp_time").number(), 0);
}

TEST_F(AttendanceTest, EntriesAndExitsAlternateAMinuteApart) {
  struct Step {
    int h, m, s;
    const char* user;
    const char* dr;
    std::string_view refusal;
  };
  const Step steps[] = {
      {7, 50, 0, "AN", "O", kExitFirst},  // the day starts with an entry
      {8, 0, 0, "AN", "I", ""},          {8, 0, 30, "AN", "O", kOneMinute},
      {8, 1, 0, "AN", "I", kEntryFirst}, {8, 1, 0, "AN", "O", ""},
      {8, 1, 0, "JK", "I", ""},  // another person is counted apart
      {9, 0, 0, "AN", "O", kExitFirst},  {9, 0, 0, "AN", "I", ""},
  };
  int written = 0;
  for (const Step& st : steps) {
    at(st.h, st.m, st.s);
    EXPECT_EQ(as(st.user, st.dr), st.refusal)
        << st.h << ":" << st.m << ":" << st.s << " " << st.user;
    if (st.refusal.empty()) ++written;
    EXPECT_EQ(records(), written);
  }
}

TEST_F(AttendanceTest, YesterdaysLastDirectionDoesNotMatter) {
  at(16, 0, 0, 14);
  EXPECT_EQ(as("AN", "I"), "");
  at(7, 0, 0, 15);
  EXPECT_EQ(as("AN", "I"), "") << "entered yesterday, never left: may enter again";
  EXPECT_EQ(records(), 2);
}

TEST_F(AttendanceTest, NobodyLoggedInRegistersNothing) {
  for (const char* u : {"", "demo", "DEMO", "Demo"}) {
    EXPECT_EQ(as(u, "I"), "") << u;
    EXPECT_EQ(records(), 0) << u;
  }
}

TEST_F(AttendanceTest, TodaysListHasOneRowPerRegistrationWithNames) {
  at(17, 0, 0, 14);
  as("JK", "I");  // yesterday: not listed
  at(8, 0, 5);
  as("AN", "I");
  at(8, 30, 0);
  as("XX", "I");  // not in KODY
  at(15, 45, 9);
  as("AN", "O");
  ref_ob(cx);
  ASSERT_EQ(v().get("lp_time").number(), 3);
  EXPECT_EQ(cell(1, 1), "Anna Nowak");
  EXPECT_EQ(cell(1, 2), "08:00:05");
  EXPECT_EQ(cell(1, 3), "");
  EXPECT_EQ(cell(2, 1), " ");
  EXPECT_EQ(cell(3, 2), "");
  EXPECT_EQ(cell(3, 3), "15:45:09");
}

TEST_F(AttendanceTest, ADayWithoutRecordsKeepsTheOldRowsButCountsNone) {
  at(8, 0, 0);
  as("AN", "I");
  ref_ob(cx);
  ASSERT_EQ(v().get("lp_time").number(), 1);
  at(8, 0, 0, 16);
  ref_ob(cx);
  EXPECT_EQ(v().get("lp_time").number(), 0);
  EXPECT_EQ(cell(1, 1), "Anna Nowak");
}

}  // namespace
}  // namespace qel::shell::services
