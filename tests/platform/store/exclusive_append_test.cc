// Appends in exclusive use: the record goes out with its first change in one
// write, so the file must still end right after every record, with the
// end-of-file mark, whatever moment the writer stops at.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/byte_order.h"
#include "platform/store/table.h"
#include "testkit/temp_dir.h"
#include "workers/worker_process.h"

namespace qel::store {
namespace {

const Structure kLog = {{"PID", 'I', 4, 0}, {"SEQ", 'N', 6, 0}, {"TXT", 'C', 10, 0}};

class ExclusiveAppend : public ::testing::Test {
 protected:
  std::string make() {
    EXPECT_TRUE(Table::create(dir / "log.dbf", kLog, errors));
    return (dir / "log.dbf").string();
  }
  std::string bytes() {
    std::ifstream in(dir / "log.dbf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The file holds whole records, then the mark; the count never says more.
  void expect_whole_file(uint32_t at_least) {
    const std::string b = bytes();
    ASSERT_GE(b.size(), 32u);
    const uint32_t header = get_le16(b.data() + 8), len = get_le16(b.data() + 10);
    const uint32_t count = get_le32(b.data() + 4);
    ASSERT_EQ((b.size() - header - 1) % len, 0u) << "a record cut short";
    const uint32_t records = static_cast<uint32_t>((b.size() - header - 1) / len);
    EXPECT_EQ(b.back(), '\x1a');
    EXPECT_GE(records, at_least);
    EXPECT_LE(count, records);
  }
  testkit::TempDir dir;
  ErrorSink errors;
};

TEST_F(ExclusiveAppend, EveryWayOfLeavingTheRecordWritesItOnce) {
  // Each step after APPEND BLANK that must find the blank record in the file.
  const char* const steps[] = {"replace", "read other", "append again", "flush", "close"};
  for (const char* step : steps) {
    SCOPED_TRACE(step);
    std::filesystem::remove(dir / "log.dbf");
    make();
    {
      auto t = Table::open(dir / "log.dbf", OpenMode::Exclusive, errors);
      ASSERT_TRUE(t);
      ASSERT_TRUE(t->append_blank());
      ASSERT_TRUE(t->replace({{1, Value(1)}}));
      ASSERT_TRUE(t->append_blank());
      const std::string s = step;
      if (s == "replace") {
        ASSERT_TRUE(t->replace({{1, Value(2)}}));
      } else if (s == "read other") {
        ASSERT_TRUE(t->read(1));
      } else if (s == "append again") {
        ASSERT_TRUE(t->append_blank());
      } else if (s == "flush") {
        ASSERT_TRUE(t->flush());
      }
      if (s == "read other" || s == "flush") {
        ASSERT_TRUE(t->read(2));  // the blank record, as written
        EXPECT_EQ(t->get(1).number(), 0);
        expect_whole_file(2);
      }
      EXPECT_EQ(t->record_count(), s == "append again" ? 3u : 2u);
    }
    expect_whole_file(2);
    auto t = Table::open(dir / "log.dbf", OpenMode::Shared, errors);  // header check on
    ASSERT_TRUE(t) << errors.last().message;
    EXPECT_EQ(t->record_count(), std::string(step) == "append again" ? 3u : 2u);
    ASSERT_TRUE(t->read(2));
    EXPECT_EQ(t->get(1).number(), std::string(step) == "replace" ? 2 : 0);
  }
}

TEST_F(ExclusiveAppend, KilledWriterLeavesWholeRecordsAndTheMark) {
  for (int kill_after : {1, 300, 1100}) {
    SCOPED_TRACE(kill_after);
    std::filesystem::remove(dir / "log.dbf");
    const std::string p = make();
    int returned = 0;
    {
      testing::WorkerProcess w(QEL_STORE_WORKER, {"append", p, "100000", "exclusive"});
      while (returned < kill_after) {
        const std::string l = w.line();
        ASSERT_EQ(l.substr(0, 2), "A ");
        returned = std::stoi(l.substr(2));
      }
      w.kill_now();
      for (std::string l = w.line(); !l.empty(); l = w.line()) returned = std::stoi(l.substr(2));
    }
    expect_whole_file(static_cast<uint32_t>(returned));
    {
      // Without an index nothing sends the table to the repair: the usual
      // open must find every record that was returned.
      auto t = Table::open(p, OpenMode::Exclusive, errors);
      ASSERT_TRUE(t) << errors.last().message;
      ASSERT_GE(t->record_count(), static_cast<uint32_t>(returned));
      for (int i = 1; i <= returned; ++i) {
        ASSERT_TRUE(t->read(static_cast<uint32_t>(i)));
        ASSERT_EQ(t->get(1).number(), i);
      }
    }
    OpenOptions repair;
    repair.check_header = false;
    auto t = Table::open(p, OpenMode::Exclusive, errors, repair);
    ASSERT_TRUE(t);
    for (int i = 1; i <= returned; ++i) {
      ASSERT_TRUE(t->read(static_cast<uint32_t>(i)));
      ASSERT_EQ(t->get(1).number(), i);
    }
  }
}

}  // namespace
}  // namespace qel::store
