// What a station killed in the middle of its changes leaves in a table's
// change journal, as the next station reads it: an append is told by its
// record's number alone (the repair takes what the record holds), a change
// by the record before and after; journals of earlier builds, which told an
// append by its record twice, are read as before. The writer is a child
// process ended without its handle closing, as a kill leaves it.
#include "platform/store/change_journal.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/store/byte_order.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

struct Repaired {
  uint32_t recno;
  std::string before, after;
  bool operator==(const Repaired&) const = default;
};

std::vector<Repaired> recovered(const std::filesystem::path& dbf, uint32_t len) {
  std::vector<Repaired> out;
  ChangeJournal next(dbf, len);
  next.recover([&](uint32_t r, std::string_view b, std::string_view a) {
    out.push_back({r, std::string(b), std::string(a)});
  });
  return out;
}

constexpr uint32_t kLen = 8;
const std::string kA = "AAAAAAAA", kB = "BBBBBBBB", kC = "CCCCCCCC", kD = "DDDDDDDD";

TEST(ChangeJournal, AStationsUnfinishedChangesAreFoundByTheNext) {
  enum Op { Append3, Change4, Append5, Replace3 };
  struct Case {
    const char* name;
    bool list;
    std::vector<Op> ops;
    std::vector<Repaired> expected;
  };
  const std::vector<Case> cases = {
      {"slot: an append", false, {Append3}, {{3, "", ""}}},
      {"slot: the last change only", false, {Append3, Change4}, {{4, kB, kC}}},
      {"slot: the replace after an append is the append's", false, {Append3, Replace3},
       {{3, "", ""}}},
      {"list: each in turn", true, {Append3, Change4, Append5}, {{3, "", ""}, {4, kB, kC}, {5, "", ""}}},
      {"list: the replace after an append is the append's", true, {Append3, Replace3, Change4},
       {{3, "", ""}, {4, kB, kC}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testkit::TempDir dir;
    const auto dbf = dir / "t.dbf";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ChangeJournal writer(dbf, kLen);
      if (c.list && !writer.open_list()) _exit(1);
      for (Op op : c.ops) {
        if (op == Append3) writer.appended(3, kA);
        if (op == Change4) writer.begin(4, kB, kC);
        if (op == Append5) writer.appended(5, kD);
        if (op == Replace3) writer.begin(3, kA, kD);
      }
      _exit(0);  // the handle never closes: its slot stays marked
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(recovered(dbf, kLen), c.expected);
    EXPECT_TRUE(recovered(dbf, kLen).empty()) << "a repaired journal is cleared";
  }
}

// The forms earlier builds wrote: a slot and a list whose append carries
// its record before and after.
TEST(ChangeJournal, JournalsOfEarlierBuildsTellAnAppendByItsRecordTwice) {
  testkit::TempDir dir;
  const auto dbf = dir / "t.dbf";
  std::string slot(8 + 2 * kLen, '\0');
  put_le32(slot.data(), 7);
  put_le32(slot.data() + 4, kLen);
  slot.replace(8, kLen, kA);
  slot.replace(8 + kLen, kLen, kA);
  testkit::write_file(ChangeJournal::path_for(dbf), slot);
  const uint64_t number = 0x1234567890ABCDEF;
  std::string list(16, '\0');
  put_le64(list.data(), number);
  put_le32(list.data() + 8, kLen);
  auto entry = [&](uint32_t recno, const std::string& before, const std::string& after) {
    std::string e(16, '\0');
    put_le32(e.data(), recno);
    put_le32(e.data() + 4, kLen);
    put_le64(e.data() + 8, number);
    list += e + before + after;
  };
  entry(3, kA, kA);
  entry(4, kB, kC);
  list += std::string(16 + 2 * kLen, '\0');  // the list's room past its entries
  testkit::write_file(ChangeJournal::list_path_for(dbf), list);
  const std::vector<Repaired> expected = {{7, kA, kA}, {3, kA, kA}, {4, kB, kC}};
  EXPECT_EQ(recovered(dbf, kLen), expected);
}

}  // namespace
}  // namespace qel::store
