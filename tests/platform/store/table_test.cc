#include "platform/store/table.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/text/codepage.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

Date ymd(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

class TableTest : public ::testing::Test {
 protected:
  std::unique_ptr<Table> make(const Structure& s, const std::string& name = "t.dbf",
                              CreateOptions co = {}) {
    co.clock = &clock;
    auto t = Table::create(dir / name, s, errors, co);
    EXPECT_TRUE(t) << errors.last().message;
    return t;
  }
  std::unique_ptr<Table> open(const std::string& name = "t.dbf", OpenMode mode = OpenMode::Shared,
                              OpenOptions oo = {}) {
    oo.clock = &clock;
    return Table::open(dir / name, mode, errors, oo);
  }

  testkit::TempDir dir;
  ErrorSink errors;
  TestClock clock{DateTime(ymd(2024, 3, 5), 0)};
};

const Structure kAllTypes = {
    {"NAZWA", 'C', 20, 0}, {"ILOSC", 'N', 10, 2},  {"WAGA", 'F', 8, 3}, {"DATA", 'D', 8, 0},
    {"CZAS", 'T', 8, 0},   {"AKTYWNY", 'L', 1, 0}, {"OPIS", 'M', 4, 0}, {"LICZNIK", 'I', 4, 0},
    {"CENA", 'Y', 8, 4},   {"KURS", 'B', 8, 2},
};

TEST_F(TableTest, EveryTypeRoundTripsThroughTheFile) {
  DateTime noon(ymd(2024, 2, 29), 12 * 3600000 + 34 * 60000 + 56000);
  {
    auto t = make(kAllTypes);
    ASSERT_TRUE(t->append_blank());
    ASSERT_TRUE(t->replace({{0, Value("Żółć gęślą")},
                            {1, Value(-1234.5)},
                            {2, Value(3.25)},
                            {3, Value(ymd(2024, 2, 29))},
                            {4, Value(noon)},
                            {5, Value(true)},
                            {6, Value("Notatka: zażółć\r\ngęślą jaźń")},
                            {7, Value(-2147483647)},
                            {8, Value(-0.0001)},
                            {9, Value(1e300)}}));
  }
  auto t = open();
  ASSERT_TRUE(t);
  ASSERT_EQ(t->record_count(), 1u);
  ASSERT_TRUE(t->read(1));
  EXPECT_EQ(t->get(0).text(), "Żółć gęślą          ");  // padded to 20 characters
  EXPECT_DOUBLE_EQ(t->get(1).number(), -1234.5);
  EXPECT_DOUBLE_EQ(t->get(2).number(), 3.25);
  EXPECT_EQ(t->get(3).date(), ymd(2024, 2, 29));
  EXPECT_EQ(t->get(4).datetime(), noon);
  EXPECT_TRUE(t->get(5).logical());
  EXPECT_EQ(t->get(6).text(), "Notatka: zażółć\r\ngęślą jaźń");
  EXPECT_DOUBLE_EQ(t->get(7).number(), -2147483647.0);
  EXPECT_DOUBLE_EQ(t->get(8).number(), -0.0001);
  EXPECT_DOUBLE_EQ(t->get(9).number(), 1e300);
  EXPECT_EQ(errors.count(), 0);
}

TEST_F(TableTest, BlankRecordReadsAsEmptyValues) {
  auto t = make(kAllTypes);
  ASSERT_TRUE(t->append_blank());
  ASSERT_TRUE(t->read(1));
  EXPECT_EQ(t->get(0).text(), std::string(20, ' '));
  EXPECT_EQ(t->get(1).number(), 0);
  EXPECT_TRUE(t->get(3).date().empty());
  EXPECT_TRUE(t->get(4).datetime().empty());
  EXPECT_FALSE(t->get(5).logical());
  EXPECT_EQ(t->get(6).text(), "");
  // The bytes an append writes: spaces for text-like fields, zeros for binary ones.
  std::string_view raw = t->raw();
  EXPECT_EQ(raw[0], ' ');
  EXPECT_EQ(raw.substr(1, 20), std::string(20, ' '));
}

TEST_F(TableTest, HeaderOfANewVfpTable) {
  make(kAllTypes).reset();
  std::string b = testkit::read_file(dir / "t.dbf");
  ASSERT_GE(b.size(), 32u);
  EXPECT_EQ(static_cast<uint8_t>(b[0]), 0x30);
  EXPECT_EQ(b[1], 24);  // year % 100
  EXPECT_EQ(b[2], 3);
  EXPECT_EQ(b[3], 5);
  size_t hl = static_cast<uint8_t>(b[8]) | (static_cast<uint8_t>(b[9]) << 8);
  EXPECT_EQ(hl, 32 + 32 * kAllTypes.size() + 1 + 263);
  EXPECT_EQ(static_cast<uint8_t>(b[28]), 0x02);  // has memo
  EXPECT_EQ(static_cast<uint8_t>(b[29]), 0xC8);  // Windows-1250
  EXPECT_EQ(b.size(), hl + 1);                   // header + 0x1A
  EXPECT_EQ(b.back(), 0x1A);
}

TEST_F(TableTest, NumberTooWideIsRefusedWithError39) {
  auto t = make({{"KWOTA", 'N', 5, 2}, {"NAZWA", 'C', 5, 0}});
  ASSERT_TRUE(t->append_blank());
  ASSERT_TRUE(t->replace({{0, Value(12.34)}, {1, Value("ab")}}));
  EXPECT_FALSE(t->replace({{1, Value("cd")}, {0, Value(123.4)}}));
  EXPECT_EQ(errors.last().number, 39);
  ASSERT_TRUE(t->read(1));
  EXPECT_DOUBLE_EQ(t->get(0).number(), 12.34);  // the whole replace was refused
  EXPECT_EQ(t->get(1).text(), "ab   ");
}

TEST_F(TableTest, WrongKindOfValueIsATypeMismatch) {
  auto t = make({{"KWOTA", 'N', 5, 2}});
  ASSERT_TRUE(t->append_blank());
  EXPECT_FALSE(t->replace(0, Value("12")));
  EXPECT_EQ(errors.last().number, 9);
}

TEST_F(TableTest, MemoRewriteReusesBlocksWhenItFits) {
  auto t = make({{"OPIS", 'M', 4, 0}});
  ASSERT_TRUE(t->append_blank());
  ASSERT_TRUE(t->replace(0, Value(std::string(100, 'a'))));
  uint64_t size1 = std::filesystem::file_size(dir / "t.fpt");
  ASSERT_TRUE(t->replace(0, Value(std::string(50, 'b'))));
  EXPECT_EQ(std::filesystem::file_size(dir / "t.fpt"), size1);
  ASSERT_TRUE(t->replace(0, Value(std::string(1000, 'c'))));
  EXPECT_GT(std::filesystem::file_size(dir / "t.fpt"), size1);
  ASSERT_TRUE(t->read(1));
  EXPECT_EQ(t->get(0).text(), std::string(1000, 'c'));
}

TEST_F(TableTest, PackDropsDeletedRecordsAndCompactsMemos) {
  auto t = make({{"KOD", 'N', 4, 0}, {"OPIS", 'M', 4, 0}});
  for (int i = 1; i <= 10; ++i) {
    ASSERT_TRUE(t->append_blank());
    ASSERT_TRUE(t->replace({{0, Value(i)}, {1, Value(std::string(200, char('a' + i)))}}));
    if (i % 2 == 0) {
      ASSERT_TRUE(t->set_deleted(true));
    }
  }
  uint64_t memo_before = std::filesystem::file_size(dir / "t.fpt");
  ASSERT_TRUE(t->pack());
  EXPECT_EQ(t->record_count(), 5u);
  EXPECT_LT(std::filesystem::file_size(dir / "t.fpt"), memo_before);
  for (uint32_t r = 1; r <= 5; ++r) {
    ASSERT_TRUE(t->read(r));
    int kod = static_cast<int>(t->get(0).number());
    EXPECT_EQ(kod, 2 * static_cast<int>(r) - 1);
    EXPECT_EQ(t->get(1).text(), std::string(200, char('a' + kod)));
  }
  EXPECT_EQ(std::filesystem::file_size(dir / "t.dbf"),
            t->header_length() + 5 * t->record_length() + 1);
}

TEST_F(TableTest, MemoBlockSizesFromOneByteUpAndPackKeepsThem) {
  for (int bs : {1, 16, 64, 512, 0xFFFF, 0x10000}) {
    SCOPED_TRACE(bs);
    CreateOptions co;
    co.memo_block_size = bs;
    auto t = make({{"OPIS", 'M', 4, 0}}, "t.dbf", co);
    ASSERT_TRUE(t);
    for (int i = 1; i <= 6; ++i) {
      ASSERT_TRUE(t->append_blank());
      ASSERT_TRUE(t->replace(0, Value(std::string(static_cast<size_t>(i) * 30, char('a' + i)))));
      ASSERT_TRUE(t->set_deleted(i % 3 == 0));
    }
    ASSERT_TRUE(t->pack());
    std::string h = testkit::read_file(dir / "t.fpt").substr(0, 8);
    int stored = 0;
    for (int i = 4; i < 8; ++i) stored = (stored << 8) | static_cast<uint8_t>(h[i]);
    EXPECT_EQ(stored, bs);
    ASSERT_EQ(t->record_count(), 4u);
    for (uint32_t r = 1; r <= 4; ++r) {
      ASSERT_TRUE(t->read(r));
      const int i = static_cast<int>(r + (r - 1) / 2);
      EXPECT_EQ(t->get(0).text(), std::string(static_cast<size_t>(i) * 30, char('a' + i)));
    }
  }
  for (int bs : {0, -1, 0x10001}) {  // below the smallest, or above what readers take
    CreateOptions co;
    co.memo_block_size = bs;
    EXPECT_FALSE(Table::create(dir / "t.dbf", {{"OPIS", 'M', 4, 0}}, errors, co)) << bs;
    EXPECT_EQ(errors.last().number, err::kCannotCreate);
  }
}

TEST_F(TableTest, ZapEmptiesTableAndMemo) {
  auto t = make({{"OPIS", 'M', 4, 0}});
  ASSERT_TRUE(t->append_blank());
  ASSERT_TRUE(t->replace(0, Value("x")));
  ASSERT_TRUE(t->zap());
  EXPECT_EQ(t->record_count(), 0u);
  EXPECT_EQ(std::filesystem::file_size(dir / "t.fpt"), 512u);
  EXPECT_FALSE(t->read(1));
}

// A cursor emptied for each document: a ZAP of a table its last ZAP left
// empty writes nothing, and anything done in between (an append, a memo,
// appends still held back) is emptied as the first ZAP empties it.
TEST_F(TableTest, ZapAgainLeavesTheBytesOfTheFirstZap) {
  auto t = make({{"KOD", 'C', 3, 0}, {"OPIS", 'M', 4, 0}});
  ASSERT_TRUE(t->zap());
  const std::string dbf = testkit::read_file(dir / "t.dbf"), fpt = testkit::read_file(dir / "t.fpt");
  const std::vector<std::function<bool()>> between = {
      [] { return true; },
      [&] { return t->append_blank(); },
      [&] { return t->append_blank() && t->replace(0, Value("abc")); },
      [&] { return t->append_blank() && t->replace(1, Value("memo")); },
      [&] { return t->append_blank() && t->append_blank() && t->append_blank(); },
      [&] { return t->append_blank() && t->replace(0, Value("x")) && t->flush(); },
      // A table only we read: its appends wait in memory, then past their
      // bound go to the file.
      [&] {
        t->set_private(true);
        return t->append_blank() && t->replace(0, Value("p")) && t->append_blank();
      },
      [&] {
        for (int i = 0; i < 40000; ++i)
          if (!t->append_blank()) return false;
        return true;
      },
      [&] { return t->append_blank() && t->replace(1, Value("memo")); },
  };
  for (size_t i = 0; i < between.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(between[i]());
    ASSERT_TRUE(t->zap());
    EXPECT_EQ(t->record_count(), 0u);
    EXPECT_FALSE(t->read(1));
    EXPECT_EQ(testkit::read_file(dir / "t.dbf"), dbf);
    EXPECT_EQ(testkit::read_file(dir / "t.fpt"), fpt);
  }
}

TEST_F(TableTest, MaintenanceNeedsExclusiveUse) {
  make({{"KOD", 'N', 4, 0}}).reset();
  auto t = open();
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->pack());
  EXPECT_EQ(errors.last().number, 1705);
}

// Records what the observer hears.
class Recorder : public TableObserver {
 public:
  void record_changed(uint32_t recno, std::string_view before, std::string_view after) override {
    log.push_back(std::to_string(recno) + ":" + std::string(before.substr(0, 1)) + ">" +
                  std::string(after.substr(0, 4)));
  }
  void table_rewritten() override { log.push_back("rewritten"); }
  std::vector<std::string> log;
};

TEST_F(TableTest, ObserverHearsEveryChange) {
  auto t = make({{"KOD", 'C', 3, 0}});
  Recorder r;
  t->set_observer(&r);
  ASSERT_TRUE(t->append_blank());
  ASSERT_TRUE(t->replace(0, Value("abc")));
  ASSERT_TRUE(t->set_deleted(true));
  ASSERT_TRUE(t->pack());
  ASSERT_TRUE(t->zap());
  EXPECT_EQ(r.log, (std::vector<std::string>{"1:>    ", "1: > abc", "1: >*abc", "rewritten",
                                             "rewritten"}));
}

// The record buffers of a change go round from one change to the next: a
// refused step, an abandoned change and changes of other records in between
// must each leave the loaded record, the observer's before and after and the
// file as one REPLACE at a time would.
TEST_F(TableTest, ChangesOfSeveralStepsKeepTheirBeforeAndAfter) {
  const Structure fields = {{"KOD", 'C', 4, 0}, {"ILOSC", 'N', 5, 1}};
  for (OpenMode mode : {OpenMode::Shared, OpenMode::Exclusive}) {
    SCOPED_TRACE(mode == OpenMode::Shared ? "shared" : "exclusive");
    { auto t = make(fields); }
    auto t = open("t.dbf", mode);
    ASSERT_TRUE(t);
    struct Whole : TableObserver {
      void record_changed(uint32_t recno, std::string_view before,
                          std::string_view after) override {
        log.push_back(std::to_string(recno) + "[" + std::string(before) + "][" +
                      std::string(after) + "]");
      }
      void table_rewritten() override {}
      std::vector<std::string> log;
    } r;
    t->set_observer(&r);
    for (const char* k : {"a", "b", "c"}) {
      ASSERT_TRUE(t->append_blank());
      ASSERT_TRUE(t->replace(0, Value(k)));
    }
    r.log.clear();
    ASSERT_TRUE(t->read(1));
    ASSERT_TRUE(t->begin_change());
    ASSERT_TRUE(t->replace(0, Value("a1")));
    EXPECT_FALSE(t->replace({{1, Value(12.5, 1)}, {0, Value(1)}}));  // refused whole
    EXPECT_EQ(t->get(0).text(), "a1  ");
    EXPECT_EQ(t->get(1).number(), 0);
    ASSERT_TRUE(t->replace(1, Value(3.5, 1)));
    ASSERT_TRUE(t->end_change(true));
    ASSERT_TRUE(t->read(2));
    ASSERT_TRUE(t->begin_change());
    ASSERT_TRUE(t->replace(0, Value("xx")));
    ASSERT_TRUE(t->end_change(false));
    EXPECT_EQ(t->get(0).text(), "b   ");
    ASSERT_TRUE(t->replace(1, Value(7, 1)));
    ASSERT_TRUE(t->read(3));
    ASSERT_TRUE(t->replace(0, Value("c3")));
    ASSERT_TRUE(t->replace(1, Value(1, 1)));
    EXPECT_EQ(r.log,
              (std::vector<std::string>{"1[ a        ][ a1    3.5]", "2[ b        ][ b     7.0]",
                                        "3[ c        ][ c3       ]", "3[ c3       ][ c3    1.0]"}));
    t.reset();
    t = open();
    ASSERT_TRUE(t);
    const std::vector<std::pair<std::string, double>> want = {
        {"a1  ", 3.5}, {"b   ", 7}, {"c3  ", 1}};
    ASSERT_EQ(t->record_count(), want.size());
    for (uint32_t i = 1; i <= want.size(); ++i) {
      ASSERT_TRUE(t->read(i));
      EXPECT_EQ(t->get(0).text(), want[i - 1].first) << i;
      EXPECT_EQ(t->get(1).number(), want[i - 1].second) << i;
    }
    t.reset();
    std::filesystem::remove(dir / "t.dbf");
  }
}

TEST_F(TableTest, SecondHandleInOneProcessIsAnotherStation) {
  make({{"KOD", 'N', 3, 0}}).reset();
  auto a = open(), b = open();
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(a->append_blank());  // a keeps the new record locked
  EXPECT_EQ(b->refresh(), 0u);     // not in the file before its REPLACE
  ASSERT_TRUE(a->replace(0, Value(1)));
  ASSERT_EQ(b->refresh(), 1u);
  EXPECT_FALSE(b->lock_record(1));
  ASSERT_TRUE(b->read(1));
  EXPECT_FALSE(b->replace(0, Value(5)));
  EXPECT_EQ(errors.last().number, 109);
  a->unlock_all();
  EXPECT_TRUE(b->replace(0, Value(5)));
  ASSERT_TRUE(a->read(1));
  EXPECT_EQ(a->get(0).number(), 5);  // a sees b's change at once
  a.reset();                         // closing a leaves b's locks alone
  EXPECT_TRUE(b->lock_file());
  EXPECT_TRUE(b->holds_record_lock(1));
}

// Under its file lock, its reads held (a slice), a handle's changes wait to
// go out together; another handle of the process reading the file (by a
// read, or asking what is in memory) has them written first, and the file
// holds them once the slice ends: in runs of neighbours, a run broken off
// where the next change is elsewhere, records read back and changed again
// while they wait. After the slice each change goes out as it is made.
TEST_F(TableTest, ChangesUnderTheFileLockReachAnotherHandleAndTheFile) {
  make({{"KOD", 'N', 6, 0}, {"TXT", 'C', 200, 0}}).reset();
  constexpr uint32_t kRecords = 900;  // 180 KB: past the bound of one run
  {
    auto t = open("t.dbf", OpenMode::Exclusive);
    for (uint32_t r = 1; r <= kRecords; ++r)
      ASSERT_TRUE(t->append_blank() && t->replace(0, Value(static_cast<int>(r))));
  }
  auto a = open(), b = open();
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(a->lock_file());
  a->hold_reads(true);  // a slice: its changes wait to go out together
  std::vector<int> want(kRecords + 1);
  for (uint32_t r = 1; r <= kRecords; ++r) want[r] = static_cast<int>(r);
  auto change = [&](uint32_t r, int v) {
    ASSERT_TRUE(a->read(r));
    ASSERT_EQ(a->get(0).number(), want[r]) << "record " << r;  // a reads its own change
    ASSERT_TRUE(a->replace(0, Value(v)));
    want[r] = v;
  };
  for (uint32_t r = 1; r <= kRecords; ++r) change(r, static_cast<int>(r) + 1000);
  for (uint32_t r : {5u, 700u, 6u, 7u, 5u, 899u, 900u, 1u}) change(r, static_cast<int>(r) + 5000);
  // b reads while a holds the lock: every change of a's is there.
  b->hold_reads(true);
  for (uint32_t r = kRecords; r >= 1; --r) {
    ASSERT_TRUE(b->read(r));
    ASSERT_EQ(b->get(0).number(), want[r]) << "record " << r;
  }
  b->hold_reads(false);
  change(3, 7003);
  change(4, 7004);
  if (const char* p = b->in_memory(3)) EXPECT_EQ(std::string(p + 1, 6), "  7003");
  change(5, 7005);
  // The slice's end: the file holds its changes, the lock still held.
  a->hold_reads(false);
  const std::string bytes = testkit::read_file(dir / "t.dbf");
  EXPECT_EQ(bytes.substr(a->header_length() + 4 * a->record_length() + 1, 6), "  7005");
  change(6, 7006);  // and a change after it goes out as it is made
  EXPECT_EQ(testkit::read_file(dir / "t.dbf")
                .substr(a->header_length() + 5 * a->record_length() + 1, 6),
            "  7006");
  a->unlock_all();
  a.reset();
  b.reset();
  auto c = open("t.dbf", OpenMode::Exclusive);
  for (uint32_t r = 1; r <= kRecords; ++r) {
    ASSERT_TRUE(c->read(r));
    ASSERT_EQ(c->get(0).number(), want[r]) << "record " << r;
  }
}

// An append's lock lasts while its record is filled: moving on, or the next
// append, lets it go, so a routine appending many records leaves no locks
// piled up; a lock asked for by name stays until UNLOCK.
TEST_F(TableTest, AppendLockLastsWhileItsRecordIsFilled) {
  make({{"KOD", 'N', 3, 0}}).reset();
  auto a = open(), b = open();
  ASSERT_TRUE(a && b);
  auto locked_for_b = [&](uint32_t recno) {
    b->refresh();
    if (!b->lock_record(recno)) return true;
    b->unlock_record(recno);
    return false;
  };
  struct Case {
    const char* leave;
    bool kept;
  };
  const Case cases[] = {{"replace only", true},
                        {"go", false},
                        {"append", false},
                        {"go after rlock", true},
                        {"unlock record", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.leave);
    ASSERT_TRUE(a->append_blank());
    const uint32_t r = a->recno();
    ASSERT_TRUE(a->replace(0, Value(static_cast<double>(r))));
    const std::string leave = c.leave;
    if (leave == "go") {
      ASSERT_TRUE(a->read(1));
    } else if (leave == "append") {
      ASSERT_TRUE(a->append_blank());
    } else if (leave == "go after rlock") {
      ASSERT_TRUE(a->lock_record(r) && a->read(1));
    } else if (leave == "unlock record") {
      a->unlock_record(r);
    }
    EXPECT_EQ(locked_for_b(r), c.kept);
    EXPECT_EQ(a->holds_record_lock(r), c.kept);
    a->unlock_all();
    EXPECT_FALSE(locked_for_b(r));
  }
  // A change made after moving back takes a lock of its own and lets it go.
  ASSERT_TRUE(a->append_blank());
  const uint32_t r = a->recno();
  ASSERT_TRUE(a->read(1));
  ASSERT_TRUE(a->read(r));
  ASSERT_TRUE(a->replace(0, Value(7)));
  EXPECT_FALSE(locked_for_b(r));
  ASSERT_TRUE(b->read(r));
  EXPECT_EQ(b->get(0).number(), 7);
}

TEST_F(TableTest, ExclusiveUseWithinTheProcessIsFileInUse) {
  make({{"KOD", 'N', 3, 0}}).reset();
  auto a = open();
  EXPECT_FALSE(open("t.dbf", OpenMode::Exclusive));
  EXPECT_EQ(errors.last().number, 3);
  a.reset();
  auto x = open("t.dbf", OpenMode::Exclusive);
  ASSERT_TRUE(x);
  EXPECT_FALSE(open());
  EXPECT_EQ(errors.last().number, 3);
  EXPECT_TRUE(x->lock_record(1) == false);  // no such record; exclusive needs no locks
  EXPECT_EQ(errors.last().number, 5);
}

TEST_F(TableTest, MissingFileAndReadOnlyUse) {
  EXPECT_FALSE(open("brak.dbf"));
  EXPECT_EQ(errors.last().number, 1);
  make({{"KOD", 'N', 3, 0}}).reset();
  OpenOptions ro;
  ro.read_only = true;
  auto t = open("t.dbf", OpenMode::Shared, ro);
  ASSERT_TRUE(t);
  EXPECT_FALSE(t->append_blank());
  EXPECT_EQ(errors.last().number, 1718);
}

TEST_F(TableTest, ChangesStampTheDateOfLastUpdate) {
  make({{"KOD", 'N', 3, 0}}).reset();
  clock.set(DateTime(ymd(2025, 12, 31), 0));
  auto date_bytes = [&] {
    std::string b = testkit::read_file(dir / "t.dbf");
    return std::to_string(b[1]) + "." + std::to_string(b[2]) + "." + std::to_string(b[3]);
  };
  open().reset();
  EXPECT_EQ(date_bytes(), "24.3.5");  // reading changes nothing
  auto t = open();
  ASSERT_TRUE(t->append_blank());
  EXPECT_EQ(date_bytes(), "25.12.31");
}

TEST_F(TableTest, OlderFlavoursKeepTheirMemosAndCodePages) {
  struct Case {
    TableFormat format;
    text::CodePage cp;
    uint8_t type, mark;
    const char* memo;
  };
  for (const Case& c : {Case{TableFormat::DBase3, text::CodePage::Cp852, 0x83, 0x64, "t.dbt"},
                        Case{TableFormat::FoxPro2, text::CodePage::Win1250, 0xF5, 0xC8, "t.fpt"}}) {
    CreateOptions co;
    co.format = c.format;
    co.code_page = c.cp;
    {
      auto t = make({{"NAZWA", 'C', 6, 0}, {"OPIS", 'M', 10, 0}}, "t.dbf", co);
      ASSERT_TRUE(t->append_blank());
      std::string long_memo;
      for (int i = 0; i < 700; ++i) long_memo += "ż";
      ASSERT_TRUE(t->replace({{0, Value("Łódź")}, {1, Value(long_memo)}}));
      ASSERT_TRUE(t->read(1));
      EXPECT_EQ(t->get(1).text(), long_memo);
      ASSERT_TRUE(t->replace(1, Value("krótko")));
    }
    EXPECT_TRUE(std::filesystem::exists(dir / c.memo));
    std::string b = testkit::read_file(dir / "t.dbf");
    EXPECT_EQ(static_cast<uint8_t>(b[0]), c.type);
    EXPECT_EQ(static_cast<uint8_t>(b[29]), c.mark);
    EXPECT_EQ(b.substr(b.size() - 17, 6), text::from_utf8("Łódź  ", c.cp));
    auto t = open();
    ASSERT_TRUE(t && t->read(1));
    EXPECT_EQ(t->code_page(), c.cp);
    EXPECT_EQ(t->get(0).text(), "Łódź  ");
    EXPECT_EQ(t->get(1).text(), "krótko");
    std::filesystem::remove(dir / c.memo);
  }
}

TEST_F(TableTest, VaryingAndAutoincrementFields) {
  const Structure s = {
      {"ID", 'I', 4, 0, 0x0C}, {"V", 'V', 10, 0}, {"Q", 'Q', 4, 0}, {"G", 'G', 4, 0}};
  auto t = make(s);
  EXPECT_EQ(t->type_byte(), 0x32);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(t->append_blank());
  ASSERT_TRUE(t->read(2));
  ASSERT_TRUE(t->replace({{1, Value("ąb")},
                          {2, Value(std::string("\x00\x01", 2))},
                          {3, Value(std::string("\x00OLE", 4))}}));
  t.reset();
  t = open();
  ASSERT_TRUE(t->read(2));
  EXPECT_EQ(t->get(1).text(), "ąb");  // no padding
  EXPECT_EQ(t->get(2).text(), std::string("\x00\x01", 2));
  EXPECT_EQ(t->get(3).text(), std::string("\x00OLE", 4));  // binary, not converted
  ASSERT_TRUE(t->replace(1, Value("0123456789")));
  EXPECT_EQ(t->get(1).text(), "0123456789");  // full width: no length byte
  auto a = make({{"ID", 'I', 4, 0, 0x0C}, {"X", 'C', 1, 0}}, "auto.dbf");
  EXPECT_EQ(a->type_byte(), 0x31);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(a->append_blank());
  a.reset();
  a = open("auto.dbf");
  ASSERT_TRUE(a->append_blank());
  std::vector<double> ids;
  for (uint32_t r = 1; r <= 4; ++r) {
    ASSERT_TRUE(a->read(r));
    ids.push_back(a->get(0).number());
  }
  EXPECT_EQ(ids, (std::vector<double>{1, 2, 3, 4}));
}

TEST_F(TableTest, NullsWhereTheFieldAllowsThem) {
  auto t = make({{"A", 'N', 5, 0, 0x02}, {"B", 'C', 3, 0}, {"M", 'M', 4, 0, 0x02}});
  ASSERT_TRUE(t->append_blank());
  EXPECT_FALSE(t->get(0).is_null());  // a new record is blank, not null
  ASSERT_TRUE(t->replace({{0, Value()}, {2, Value()}}));
  EXPECT_TRUE(t->is_null(0));
  EXPECT_TRUE(t->get(2).is_null());
  EXPECT_FALSE(t->replace(1, Value()));
  EXPECT_EQ(errors.last().number, 9);
  ASSERT_TRUE(t->replace(0, Value(7)));
  EXPECT_EQ(t->get(0).number(), 7);
}

TEST_F(TableTest, FoxBaseTablesAreRead) {
  CreateOptions co;
  co.format = TableFormat::DBase3;
  for (uint8_t type : {0x02, 0xFB}) {
    {
      Structure s = {{"NAZWA", 'C', 6, 0}};
      if (type == 0xFB) s.push_back({"OPIS", 'M', 10, 0});
      auto t = make(s, "fox.dbf", co);
      ASSERT_TRUE(t->append_blank());
      ASSERT_TRUE(t->replace(0, Value("stary")));
      if (type == 0xFB) {
        ASSERT_TRUE(t->replace(1, Value("notatka")));
      }
    }
    std::string b = testkit::read_file(dir / "fox.dbf");
    b[0] = static_cast<char>(type);
    testkit::write_file(dir / "fox.dbf", b);
    auto t = open("fox.dbf");
    ASSERT_TRUE(t) << errors.last().message;
    ASSERT_TRUE(t->read(1));
    EXPECT_EQ(t->get(0).text(), "stary ");
    if (type == 0xFB) {
      EXPECT_EQ(t->get(1).text(), "notatka");
    }
  }
}

// A shared append waits for its REPLACE; whatever else needs the file first
// writes it blank, counted, before that: a move, UNLOCK, another append, a
// lock on another table of this thread (so no station waits for a lock
// holding an append back), the whole-table lock, or the caller asking.
TEST_F(TableTest, AWaitingAppendGoesOutBlankWhenAnythingElseNeedsTheFile) {
  make({{"KOD", 'N', 3, 0}}).reset();
  make({{"KOD", 'N', 3, 0}}, "u.dbf").reset();
  auto other_table = open("u.dbf");
  ASSERT_TRUE(other_table && other_table->append_blank() && other_table->replace(0, Value(1)));
  other_table->unlock_all();
  struct Case {
    const char* what;
    std::function<bool(Table&)> then;
  };
  const Case cases[] = {
      {"unlock", [](Table& a) { return a.unlock_all(), true; }},
      {"move", [](Table& a) { return a.read(1); }},
      {"append", [](Table& a) { return a.append_blank(); }},
      {"lock elsewhere", [&](Table&) { return other_table->lock_record(1); }},
      {"file lock", [](Table& a) { return a.lock_file(); }},
      {"asked for", [](Table& a) { return a.write_waiting_append(); }},
      {"the program waits for the user", [](Table&) { return write_waiting_appends(), true; }},
  };
  uint32_t records = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto a = open(), b = open();
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->append_blank());
    ++records;
    EXPECT_EQ(b->refresh(), records - 1);  // not in the file yet
    ASSERT_TRUE(c.then(*a));
    ASSERT_GE(b->refresh(), records);
    ASSERT_TRUE(b->read(records));
    EXPECT_EQ(b->get(0).number(), 0);
    EXPECT_FALSE(b->deleted());
    records = a->record_count();
    a->unlock_all();
    other_table->unlock_all();
  }
}

// The count the file's header holds, and whether every record it covers is
// in the file whole.
uint32_t count_in(const std::string& bytes, uint32_t header, uint32_t len, bool& covered) {
  const auto u = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
  const uint32_t count = u(4) | u(5) << 8 | u(6) << 16 | u(7) << 24;
  covered = bytes.size() >= header + uint64_t{count} * len;
  return count;
}

// Appends under the file lock with reads held join the run of changed
// records and go out with it, their count after them: the file's count
// never covers a record not in the file, another handle of the process
// sees every append at once, and the file at the end holds the very bytes
// of appends written one by one.
TEST_F(TableTest, AppendsUnderTheFileLockJoinTheRunAndLeaveTheBytesOfSingleAppends) {
  const Structure st = {{"KOD", 'N', 6, 0}, {"TXT", 'C', 200, 0}};
  constexpr uint32_t kBefore = 5, kAppends = 700;  // 140 KB: past the bound of one run
  for (const char* name : {"t.dbf", "one.dbf"}) {
    make(st, name).reset();
    auto t = open(name, OpenMode::Exclusive);
    for (uint32_t r = 1; r <= kBefore; ++r)
      ASSERT_TRUE(t->append_blank() && t->replace(0, Value(static_cast<int>(r))));
  }
  auto fill = [](Table& t, uint32_t r) {
    return t.append_blank() && t.replace({{0, Value(static_cast<int>(r))},
                                          {1, Value("w" + std::to_string(r))}});
  };
  {
    auto one = open("one.dbf");  // one write per append
    ASSERT_TRUE(one && one->lock_file());
    ASSERT_TRUE(one->read(kBefore) && one->replace(1, Value("last")));
    for (uint32_t r = kBefore + 1; r <= kBefore + kAppends; ++r) ASSERT_TRUE(fill(*one, r));
    one->unlock_all();
  }
  auto a = open(), b = open();
  ASSERT_TRUE(a && b);
  ASSERT_TRUE(a->lock_file());
  a->hold_reads(true);
  // The run starts at a record changed before the end of the file.
  ASSERT_TRUE(a->read(kBefore) && a->replace(1, Value("last")));
  for (uint32_t r = kBefore + 1; r <= kBefore + kAppends; ++r) {
    ASSERT_TRUE(fill(*a, r));
    if (r % 97 == 0) {
      bool covered = false;
      const uint32_t n = count_in(testkit::read_file(dir / "t.dbf"), a->header_length(),
                                  a->record_length(), covered);
      EXPECT_TRUE(covered) << "count " << n << " at record " << r;
      EXPECT_LT(n, r) << "appends wait for one write";
    }
    if (r % 211 == 0) {
      // b reads while a holds the lock: every append of a's is there.
      ASSERT_EQ(b->refresh(), r);
      ASSERT_TRUE(b->read(r));
      EXPECT_EQ(b->get(0).number(), static_cast<int>(r));
      ASSERT_TRUE(b->read(kBefore));
      EXPECT_EQ(text::rtrim(b->get(1).text()), "last");
    }
  }
  a->hold_reads(false);
  EXPECT_EQ(testkit::read_file(dir / "t.dbf"), testkit::read_file(dir / "one.dbf"));
  // After the slice an append goes out as it is made, its count with it.
  ASSERT_TRUE(fill(*a, kBefore + kAppends + 1));
  bool covered = false;
  EXPECT_EQ(count_in(testkit::read_file(dir / "t.dbf"), a->header_length(), a->record_length(),
                     covered),
            kBefore + kAppends + 1);
  EXPECT_TRUE(covered);
  a->unlock_all();
}

// A run of appends cut at any byte of its write, or before its count: the
// next opening finds the records its count covers, none torn but the one
// changed before them that the cut crossed, and appends after them again.
TEST_F(TableTest, ARunOfAppendsCutAtAnyByteOpensWithTheCountBeforeIt) {
  const Structure st = {{"KOD", 'N', 6, 0}, {"TXT", 'C', 20, 0}};
  constexpr uint32_t kBefore = 3, kAppends = 12;
  make(st).reset();
  {
    auto t = open("t.dbf", OpenMode::Exclusive);
    for (uint32_t r = 1; r <= kBefore; ++r)
      ASSERT_TRUE(t->append_blank() && t->replace(0, Value(static_cast<int>(r))));
  }
  std::string before, after;
  uint32_t header = 0, len = 0;
  {
    auto a = open();
    ASSERT_TRUE(a && a->lock_file());
    a->hold_reads(true);
    ASSERT_TRUE(a->read(kBefore) && a->replace(0, Value(900)));
    for (uint32_t r = kBefore + 1; r <= kBefore + kAppends; ++r)
      ASSERT_TRUE(a->append_blank() && a->replace(0, Value(static_cast<int>(r))));
    before = testkit::read_file(dir / "t.dbf");
    a->hold_reads(false);  // the run's one write, then the count
    after = testkit::read_file(dir / "t.dbf");
    header = a->header_length();
    len = a->record_length();
    a->unlock_all();
  }
  const size_t from = header + size_t{kBefore - 1} * len;
  ASSERT_EQ(after.size(), from + size_t{kAppends + 1} * len + 1);
  for (size_t cut = 0; cut <= after.size() - from; ++cut) {
    SCOPED_TRACE(cut);
    // The header as before the write: the count comes after the records.
    std::string bytes = before.substr(0, from) + after.substr(from, cut);
    if (bytes.size() < before.size()) bytes += before.substr(bytes.size());
    testkit::write_file(dir / "t.dbf", bytes);
    auto t = open();
    ASSERT_TRUE(t) << errors.last().message;
    ASSERT_EQ(t->record_count(), kBefore);
    for (uint32_t r = 1; r < kBefore; ++r) {
      ASSERT_TRUE(t->read(r));
      EXPECT_EQ(t->get(0).number(), static_cast<int>(r));
    }
    ASSERT_TRUE(t->read(kBefore));
    const std::string last(t->raw());
    if (cut >= len)
      EXPECT_EQ(last, after.substr(from, len));
    else if (cut == 0)
      EXPECT_EQ(last, before.substr(from, len));
    ASSERT_TRUE(t->append_blank() && t->replace(0, Value(77)));
    t->unlock_all();
    t.reset();
    auto again = open();
    ASSERT_TRUE(again) << errors.last().message;
    ASSERT_EQ(again->record_count(), kBefore + 1);
    ASSERT_TRUE(again->read(kBefore + 1));
    EXPECT_EQ(again->get(0).number(), 77);
  }
}

// Changes kept back in two tables go to the files in the order they were
// made: a change of the other table sends those of the first out before
// it is kept, so a line never reaches its file before its header.
TEST_F(TableTest, ChangesKeptBackInTwoTablesReachTheFilesInTheirOrder) {
  make({{"KOD", 'N', 6, 0}}, "h.dbf").reset();
  make({{"KOD", 'N', 6, 0}}, "l.dbf").reset();
  auto h = open("h.dbf"), l = open("l.dbf");
  ASSERT_TRUE(h && l && h->lock_file() && l->lock_file());
  h->hold_reads(true);
  l->hold_reads(true);
  auto in_file = [&](const char* name) {
    bool covered = false;
    const uint32_t n =
        count_in(testkit::read_file(dir / name), h->header_length(), h->record_length(), covered);
    EXPECT_TRUE(covered) << name;
    return n;
  };
  for (uint32_t order = 1; order <= 3; ++order) {
    ASSERT_TRUE(h->append_blank() && h->replace(0, Value(static_cast<int>(order))));
    ASSERT_TRUE(l->append_blank() && l->replace(0, Value(static_cast<int>(order))));
    EXPECT_EQ(in_file("h.dbf"), order) << "the header before its first line";
    ASSERT_TRUE(l->append_blank() && l->replace(0, Value(static_cast<int>(order))));
    EXPECT_EQ(in_file("l.dbf"), 2 * order - 2) << "the lines wait for one write";
  }
  h->hold_reads(false);
  l->hold_reads(false);
  EXPECT_EQ(in_file("h.dbf"), 3u);
  EXPECT_EQ(in_file("l.dbf"), 6u);
  h->unlock_all();
  l->unlock_all();
}

}  // namespace
}  // namespace qel::store
