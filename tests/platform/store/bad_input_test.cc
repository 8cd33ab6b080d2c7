// Damaged and foreign files: an error number, never a crash.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "platform/store/table.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

void put16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v);
  b[at + 1] = static_cast<char>(v >> 8);
}
void put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
}

// Reads every field of every record, as a copy would.
void read_everything(Table& t) {
  for (uint32_t r = 1; r <= t.record_count(); ++r) {
    if (!t.read(r)) continue;
    for (int f = 0; f < static_cast<int>(t.fields().size()); ++f) (void)t.get(f);
  }
}

class BadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto t = Table::create(
        dir / "good.dbf", {{"KOD", 'N', 5, 0}, {"NAZWA", 'C', 10, 0}, {"OPIS", 'M', 4, 0}}, errors);
    ASSERT_TRUE(t);
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(t->append_blank());
      ASSERT_TRUE(t->replace({{0, Value(i)}, {2, Value(std::string(100, 'x'))}}));
    }
    t.reset();
    dbf = testkit::read_file(dir / "good.dbf");
    fpt = testkit::read_file(dir / "good.fpt");
  }
  // Opens the bytes as "bad.dbf" (with the given memo bytes); the error number or 0.
  int open_bytes(const std::string& bytes, const std::string& memo, bool check = true) {
    testkit::write_file(dir / "bad.dbf", bytes);
    testkit::write_file(dir / "bad.fpt", memo);
    errors.clear();
    OpenOptions oo;
    oo.check_header = check;
    auto t = Table::open(dir / "bad.dbf", OpenMode::Exclusive, errors, oo);
    if (t) read_everything(*t);
    return t ? 0 : errors.last().number;
  }

  testkit::TempDir dir;
  ErrorSink errors;
  std::string dbf, fpt;
};

TEST_F(BadInputTest, DamagedHeadersGiveTheirNumbers) {
  const size_t hl = 32 + 3 * 32 + 1 + 263;
  struct Case {
    const char* what;
    std::function<void(std::string&)> damage;
    int number;
  };
  const std::vector<Case> cases = {
      {"empty file", [](std::string& b) { b.clear(); }, 15},
      {"10 bytes", [](std::string& b) { b.resize(10); }, 15},
      {"unknown type byte", [](std::string& b) { b[0] = '\x99'; }, 15},
      {"cut inside the header", [](std::string& b) { b.resize(100); }, 2091},
      {"header length past the file", [](std::string& b) { put16(b, 8, 0xFFFF); }, 2091},
      {"header length too small", [](std::string& b) { put16(b, 8, 40); }, 2091},
      {"header without backlink", [&](std::string& b) { put16(b, 8, hl - 263); }, 2091},
      {"record length too long", [](std::string& b) { put16(b, 10, 21); }, 2091},
      {"record length too short", [](std::string& b) { put16(b, 10, 10); }, 2091},
      {"count past the file", [](std::string& b) { put32(b, 4, 50); }, 2091},
      // More past the count than one write of appends leaves there.
      {"count far below the file",
       [](std::string& b) { b.insert(b.size() - 1, std::string(20 * 3300, ' ')); }, 2091},
      {"text past the count",
       [](std::string& b) { b.insert(b.size() - 1, "x" + std::string(39, ' ')); }, 2091},
      {"count 2^32-1", [](std::string& b) { put32(b, 4, 0xFFFFFFFF); }, 2091},
      {"field length 0", [](std::string& b) { b[32 + 16] = 0; }, 2091},
      {"date field of 5 bytes", [](std::string& b) { b[32 + 32 + 11] = 'D'; }, 2091},
      {"unknown field type", [](std::string& b) { b[32 + 11] = '?'; }, 2091},
      {"no terminator", [&](std::string& b) { b[32 + 3 * 32] = 'X'; }, 2091},
      {"last record cut", [](std::string& b) { b.resize(b.size() - 5); }, 2091},
  };
  for (const auto& c : cases) {
    std::string b = dbf;
    c.damage(b);
    EXPECT_EQ(open_bytes(b, fpt), c.number) << c.what;
    if (c.number == 2091) {
      EXPECT_NE(errors.last().message.find("'" + (dir / "bad.dbf").string() + "'"),
                std::string::npos)
          << c.what << ": " << errors.last().message;
    }
  }
}

TEST_F(BadInputTest, RecordsOfOneWriteOfAppendsOrMissingEofMarkAreNoDamage) {
  std::string b = dbf;
  b.pop_back();  // no 0x1A, as python3-dbf writes
  EXPECT_EQ(open_bytes(b, fpt), 0);
  b = dbf;
  b.insert(b.size() - 1, std::string(20, ' '));  // a record written, its count not yet raised
  EXPECT_EQ(open_bytes(b, fpt), 0);
  b.insert(b.size() - 1, "*" + std::string(26, ' '));  // and part of another: a write cut off
  EXPECT_EQ(open_bytes(b, fpt), 0);
  b = dbf;
  put32(b, 4, 1);  // two records past the count
  EXPECT_EQ(open_bytes(b, fpt), 0);
  // An append after them: its record and mark over the first of them.
  b.insert(b.size() - 1, std::string(40, ' ') + "\x1a" + std::string(19, ' '));
  EXPECT_EQ(open_bytes(b, fpt), 0);
}

TEST_F(BadInputTest, WithoutTheCheckADamagedTableOpensWithItsWholeRecords) {
  std::string b = dbf;
  put32(b, 4, 50);  // count past the file
  ASSERT_EQ(open_bytes(b, fpt), 2091);
  OpenOptions oo;
  oo.check_header = false;
  auto t = Table::open(dir / "bad.dbf", OpenMode::Exclusive, errors, oo);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->record_count(), 3u);
  ASSERT_TRUE(t->read(3));
  EXPECT_EQ(t->get(0).number(), 2);
  EXPECT_EQ(t->get(2).text(), std::string(100, 'x'));
}

TEST_F(BadInputTest, DamagedMemoFilesGiveError41) {
  EXPECT_EQ(open_bytes(dbf, ""), 41);                // empty memo file
  EXPECT_EQ(open_bytes(dbf, fpt.substr(0, 4)), 41);  // cut inside its header
  std::string zero_block = fpt;
  zero_block[6] = zero_block[7] = 0;
  zero_block[4] = zero_block[5] = 0;
  EXPECT_EQ(open_bytes(dbf, zero_block), 41);  // block size 0
  std::filesystem::remove(dir / "good.fpt");
  EXPECT_FALSE(Table::open(dir / "good.dbf", OpenMode::Shared, errors));
  EXPECT_EQ(errors.last().number, 41);
}

TEST_F(BadInputTest, MemoPointersIntoNothingReadAsErrors) {
  const size_t hl = 32 + 3 * 32 + 1 + 263, memo_at = hl + 1 + 5 + 10;
  struct Case {
    const char* what;
    std::function<void(std::string& dbf, std::string& fpt)> damage;
  };
  const std::vector<Case> cases = {
      {"pointer past the end", [&](std::string& d, std::string&) { put32(d, memo_at, 99999); }},
      {"pointer into the header", [&](std::string& d, std::string&) { put32(d, memo_at, 1); }},
      {"length past the end", [&](std::string&, std::string& f) { f[512 + 4] = '\x7F'; }},
      {"memo file cut", [&](std::string&, std::string& f) { f.resize(530); }},
  };
  for (const auto& c : cases) {
    std::string d = dbf, f = fpt;
    c.damage(d, f);
    testkit::write_file(dir / "bad.dbf", d);
    testkit::write_file(dir / "bad.fpt", f);
    errors.clear();
    auto t = Table::open(dir / "bad.dbf", OpenMode::Exclusive, errors);
    ASSERT_TRUE(t) << c.what;
    ASSERT_TRUE(t->read(1));
    EXPECT_EQ(t->get(2).text(), "") << c.what;
    EXPECT_EQ(errors.last().number, 41) << c.what;
  }
}

TEST_F(BadInputTest, TextMemoPointersThatAreNoNumberAreDamage) {
  CreateOptions co;
  co.format = TableFormat::DBase3;
  {
    auto t = Table::create(dir / "d3.dbf", {{"OPIS", 'M', 10, 0}}, errors, co);
    ASSERT_TRUE(t && t->append_blank() && t->replace(0, Value("tekst")));
  }
  const std::string good = testkit::read_file(dir / "d3.dbf");
  const size_t at = 32 + 32 + 1 + 1;  // no backlink in a dBase III table
  ASSERT_EQ(good.substr(at, 10), "         1");
  struct Case {
    const char* pointer;
    int number;  // 0: an empty memo
  } cases[] = {
      {"         1", 0},  {"          ", 0},  {"0000000000", 0},
      {"   12x4   ", 41}, {"9999999999", 41}, {"\xFF\xFF\xFF\xFF\0\0\0\0\0\0", 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    std::string b = good;
    b.replace(at, 10, std::string(c.pointer, 10));
    testkit::write_file(dir / "d3.dbf", b);
    errors.clear();
    auto t = Table::open(dir / "d3.dbf", OpenMode::Exclusive, errors);
    ASSERT_TRUE(t && t->read(1));
    const std::string text = t->get(0).text();
    EXPECT_EQ(errors.count() ? errors.last().number : 0, c.number);
    if (c.number == 0) {
      EXPECT_EQ(text, c.pointer[9] == '1' ? "tekst" : "");
    }
  }
}

TEST_F(BadInputTest, DamagedMemosAreNeverWrittenOver) {
  // Memos of 100 bytes at blocks 8, 10 and 12 (64 bytes each), "next free" 14.
  const size_t hl = 32 + 3 * 32 + 1 + 263, memo_at = hl + 1 + 5 + 10;
  ASSERT_EQ(fpt.size(), 512u + 4 * 64 + 108);
  struct Case {
    const char* what;
    std::function<void(std::string& dbf, std::string& fpt)> damage;
    uint32_t record;  // whose memo is replaced
    size_t length;    // by this many bytes
  };
  const std::vector<Case> cases = {
      {"file cut in the second memo, an append to the first",
       [](std::string&, std::string& f) { f.resize(512 + 2 * 64 + 50); }, 1, 300},
      {"file cut in the second memo, a rewrite of the second",
       [](std::string&, std::string& f) { f.resize(512 + 2 * 64 + 50); }, 2, 10},
      {"pointer past the end", [&](std::string& d, std::string&) { put32(d, memo_at, 99999); }, 1,
       10},
      {"pointer into the header", [&](std::string& d, std::string&) { put32(d, memo_at, 1); }, 1,
       10},
      {"length past the end", [](std::string&, std::string& f) { f[512 + 4] = '\x7F'; }, 1, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string d = dbf, f = fpt;
    c.damage(d, f);
    testkit::write_file(dir / "bad.dbf", d);
    testkit::write_file(dir / "bad.fpt", f);
    errors.clear();
    auto t = Table::open(dir / "bad.dbf", OpenMode::Exclusive, errors);
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->read(c.record));
    EXPECT_FALSE(t->replace(2, Value(std::string(c.length, 'y'))));
    EXPECT_EQ(errors.last().number, 41);
    errors.clear();
    EXPECT_FALSE(t->pack());
    EXPECT_EQ(errors.last().number, 41);
    t.reset();
    EXPECT_TRUE(testkit::read_file(dir / "bad.fpt") == f) << "the memo file changed";
    EXPECT_TRUE(testkit::read_file(dir / "bad.dbf").substr(hl) == d.substr(hl))
        << "the records changed";
  }
  // Emptying a damaged memo writes nothing into the memo file.
  std::string d = dbf;
  put32(d, memo_at, 99999);
  testkit::write_file(dir / "bad.dbf", d);
  testkit::write_file(dir / "bad.fpt", fpt);
  auto t = Table::open(dir / "bad.dbf", OpenMode::Exclusive, errors);
  ASSERT_TRUE(t && t->read(1));
  EXPECT_TRUE(t->replace(2, Value(std::string())));
  EXPECT_TRUE(t->pack());
  t.reset();
  EXPECT_EQ(open_bytes(testkit::read_file(dir / "bad.dbf"), testkit::read_file(dir / "bad.fpt")),
            0);
}

TEST_F(BadInputTest, RandomBytesNeverCrash) {
  std::mt19937 rng(20240305);
  for (int i = 0; i < 300; ++i) {
    std::string b = i % 3 == 0 ? std::string(rng() % 2000, '\0') : dbf;
    for (auto& c : b) {
      if (i % 3 == 0 || rng() % 20 == 0) {
        c = static_cast<char>(rng());
      }
    }
    if (i % 3 == 1) b[0] = '\x30';  // mostly past the type check
    std::string m = fpt;
    for (auto& c : m)
      if (rng() % 50 == 0) c = static_cast<char>(rng());
    for (bool check : {true, false}) {
      int n = open_bytes(b, m, check);
      EXPECT_TRUE(n == 0 || n == 15 || n == 2091 || n == 41) << n;
    }
  }
}

}  // namespace
}  // namespace qel::store
