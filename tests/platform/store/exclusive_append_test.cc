// Appends in exclusive use: the record goes out with its first change, into
// a mapping of a file grown ahead, so the file must hold every record that
// was returned, and once opened again end right after the last one, with
// the end-of-file mark, whatever moment the writer stops at.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <string>

#include "platform/store/byte_order.h"
#include "platform/store/interop/peers.h"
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
        // In use the file may be grown ahead; FLUSH hands it on as it is.
        if (s == "flush") expect_whole_file(2);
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
  // 60000 records lie past the first step the file is grown by.
  for (int kill_after : {1, 300, 1100, 60000}) {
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
    // Before anything opens it: every record returned is in place, and the
    // count (it follows each record) says at least as much.
    const std::string killed = bytes();
    const uint32_t header = get_le16(killed.data() + 8), len = get_le16(killed.data() + 10);
    ASSERT_GE(get_le32(killed.data() + 4), static_cast<uint32_t>(returned));
    ASSERT_GE(killed.size(), header + uint64_t{len} * static_cast<uint32_t>(returned) + 1);
    for (int i = 1; i <= returned; ++i) {
      const char* rec = killed.data() + header + uint64_t{len} * static_cast<uint32_t>(i - 1);
      ASSERT_EQ(rec[0], ' ');
      ASSERT_EQ(std::string(rec + 5, 6), (std::ostringstream() << std::setw(6) << i).str());
    }
    {
      // A station that may only read finds every record as well, and
      // leaves the file to the next writer.
      OpenOptions reader;
      reader.read_only = true;
      auto t = Table::open(p, OpenMode::Shared, errors, reader);
      ASSERT_TRUE(t) << errors.last().message;
      ASSERT_GE(t->record_count(), static_cast<uint32_t>(returned));
      for (int i = 1; i <= returned; ++i) {
        ASSERT_TRUE(t->read(static_cast<uint32_t>(i)));
        ASSERT_EQ(t->get(1).number(), i);
      }
    }
    EXPECT_EQ(bytes(), killed);
    uint32_t count = 0;
    {
      // Without an index nothing sends the table to the repair: the usual
      // open must find every record that was returned.
      auto t = Table::open(p, OpenMode::Exclusive, errors);
      ASSERT_TRUE(t) << errors.last().message;
      count = t->record_count();
      ASSERT_GE(count, static_cast<uint32_t>(returned));
      for (int i = 1; i <= returned; ++i) {
        ASSERT_TRUE(t->read(static_cast<uint32_t>(i)));
        ASSERT_EQ(t->get(1).number(), i);
      }
    }
    // Opened once, the file is what one write per record would have left.
    expect_whole_file(static_cast<uint32_t>(returned));
    // A kill between a record's write and its count's leaves that record
    // whole past the count, as one write per record always could.
    const uint64_t exact = header + uint64_t{len} * count + 1;
    const uint64_t size = bytes().size();
    EXPECT_TRUE(size == exact || size == exact + len) << size << " " << exact;
    if (peers::have_module("dbfread")) {
      const std::string dump = peers::dbfread_dump(dir.path(), p);
      const auto read = static_cast<uint32_t>(std::count(dump.begin(), dump.end(), '\n'));
      EXPECT_EQ(read, count + (size == exact ? 0 : 1)) << dump;
      EXPECT_NE(dump.find("SEQ=" + std::to_string(returned) + "|"), std::string::npos);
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


// The same work in exclusive use (through the mapping, the file grown ahead)
// and shared (a write per record) leaves the same bytes, at every point the
// file is handed on: FLUSH, write_out and close.
TEST_F(ExclusiveAppend, ExclusiveRunLeavesTheBytesOfSharedWrites) {
  const auto run = [&](OpenMode mode, const std::string& name) {
    EXPECT_TRUE(Table::create(dir / name, kLog, errors));
    std::vector<std::string> seen;
    for (int opening = 0; opening < 2; ++opening) {
      auto t = Table::open(dir / name, mode, errors);
      EXPECT_TRUE(t) << errors.last().message;
      if (!t) return seen;
      for (int i = 1; i <= 30000; ++i) {
        EXPECT_TRUE(t->append_blank());
        EXPECT_TRUE(t->replace({{1, Value(i)}, {2, Value("r" + std::to_string(i))}}));
        if (i % 7000 == 0) {
          // An older record changed, one read, one left blank.
          EXPECT_TRUE(t->read(static_cast<uint32_t>(i / 2)));
          EXPECT_TRUE(t->replace({{2, Value("changed")}}));
          EXPECT_TRUE(t->set_deleted(true));
          EXPECT_TRUE(t->append_blank());
        }
        if (i == 12000 || i == 25000) {
          EXPECT_TRUE(i == 12000 ? t->flush() : t->write_out());
          std::ifstream in(dir / name, std::ios::binary);
          seen.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
      }
      t->unlock_all();
    }
    std::ifstream in(dir / name, std::ios::binary);
    seen.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return seen;
  };
  const std::vector<std::string> mine = run(OpenMode::Exclusive, "excl.dbf");
  const std::vector<std::string> theirs = run(OpenMode::Shared, "shared.dbf");
  ASSERT_EQ(mine.size(), 5u);
  ASSERT_EQ(theirs.size(), mine.size());
  for (size_t i = 0; i < mine.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(mine[i].size(), theirs[i].size());
    EXPECT_TRUE(mine[i] == theirs[i]);
  }
}

// Only a file grown ahead is cut at the opening: zeros past a mark that
// ends the records. Anything else past the count is left as it is.
TEST_F(ExclusiveAppend, OpeningCutsOnlyATailGrownAhead) {
  struct Case {
    const char* name;
    std::string tail;  // after the three records (their mark taken off)
    size_t keep;       // of the tail, what is left after the opening
  };
  const std::string rec(21, ' ');
  const Case cases[] = {
      {"mark then zeros", "\x1a" + std::string(5000, '\0'), 1},
      {"a record cut off, its mark, zeros",
       "\x1a" + std::string(10, 'x') + std::string(10, ' ') + "\x1a" + std::string(4000, '\0'),
       1},
      // A file that had no mark (as some writers leave it) keeps none.
      {"zeros without a mark", std::string(4000, '\0'), 0},
      {"no mark, a record past the count, zeros", rec + std::string(4000, '\0'), 21},
      {"text past the zeros", "\x1a" + std::string(4000, '\0') + "x" + std::string(10, '\0'),
       SIZE_MAX},
      {"no zero at the end", "\x1a" + std::string(4000, '\0') + "x", SIZE_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir / "log.dbf");
    make();
    {
      auto t = Table::open(dir / "log.dbf", OpenMode::Exclusive, errors);
      ASSERT_TRUE(t);
      for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(t->append_blank());
        ASSERT_TRUE(t->replace({{1, Value(i)}}));
      }
    }
    std::string b = bytes();
    ASSERT_EQ(b.back(), '\x1a');
    b.pop_back();
    const std::string records = b;
    b += c.tail;
    {
      std::ofstream out(dir / "log.dbf", std::ios::binary | std::ios::trunc);
      out << b;
    }
    const int before = errors.count();
    auto t = Table::open(dir / "log.dbf", OpenMode::Exclusive, errors);
    if (c.keep != SIZE_MAX) {
      ASSERT_TRUE(t) << errors.last().message;
      EXPECT_EQ(t->record_count(), 3u);
      t.reset();
      EXPECT_TRUE(bytes() == records + c.tail.substr(0, c.keep));
    } else {
      EXPECT_FALSE(t);
      EXPECT_GT(errors.count(), before);
      t.reset();
      EXPECT_TRUE(bytes() == b);
    }
  }
}

}  // namespace
}  // namespace qel::store
