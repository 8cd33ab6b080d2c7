// Several real processes on one table: appends, locked counter updates,
// REPLACE from two stations, exclusive opening, processes killed in the
// middle of appends and of REPLACEs, and the lock offsets as another
// process sees them.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <type_traits>

#include "platform/core/context.h"
#include "platform/store/session.h"
#include "platform/store/table.h"
#include "platform/text/ascii_case.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "testkit/temp_dir.h"
#include "three_tag_table.h"
#include "workers/keyed_record.h"
#include "workers/worker_process.h"

namespace qel::store {
namespace {

// A store_worker child with a pipe to its stdin and one from its stdout.
class Worker : public testing::WorkerProcess {
 public:
  explicit Worker(const std::vector<std::string>& args) : WorkerProcess(QEL_STORE_WORKER, args) {}
};

class ConcurrencyTest : public ::testing::Test {
 protected:
  std::string make(const Structure& s, CreateOptions co = {}) {
    auto t = Table::create(dir / "shared.dbf", s, errors, co);
    EXPECT_TRUE(t);
    return (dir / "shared.dbf").string();
  }
  testkit::TempDir dir;
  ErrorSink errors;
};

const Structure kLog = {{"PID", 'I', 4, 0}, {"SEQ", 'N', 6, 0}, {"TXT", 'C', 10, 0}};

TEST_F(ConcurrencyTest, FourProcessesAppendWithoutLosingARecord) {
  for (bool cdx : {false, true}) {
    CreateOptions co;
    co.has_cdx_flag = cdx;  // the lock offsets differ with a structural index
    std::string p = make(kLog, co);
    {
      std::vector<std::unique_ptr<Worker>> ws;
      for (int i = 0; i < 4; ++i)
        ws.push_back(std::make_unique<Worker>(std::vector<std::string>{"append", p, "500"}));
      for (auto& w : ws) EXPECT_EQ(w->wait(), 0);
    }
    auto t = Table::open(p, OpenMode::Exclusive, errors);
    ASSERT_TRUE(t);
    ASSERT_EQ(t->record_count(), 2000u);
    std::map<int, std::set<int>> seen;
    for (uint32_t r = 1; r <= 2000; ++r) {
      ASSERT_TRUE(t->read(r));
      seen[static_cast<int>(t->get(0).number())].insert(static_cast<int>(t->get(1).number()));
    }
    ASSERT_EQ(seen.size(), 4u);
    for (auto& [pid, seqs] : seen) EXPECT_EQ(seqs.size(), 500u) << pid;
  }
}

TEST_F(ConcurrencyTest, FourProcessesCountUnderRecordLocks) {
  std::string p = make({{"N", 'N', 10, 0}});
  {
    auto t = Table::open(p, OpenMode::Shared, errors);
    ASSERT_TRUE(t->append_blank());
    ASSERT_TRUE(t->replace(0, Value(0)));
  }
  {
    std::vector<std::unique_ptr<Worker>> ws;
    // Two read the record through the file, two through a mapping of it.
    for (int i = 0; i < 4; ++i) {
      std::vector<std::string> args{"count", p, "500"};
      if (i % 2) args.push_back("mapped");
      ws.push_back(std::make_unique<Worker>(args));
    }
    for (auto& w : ws) EXPECT_EQ(w->wait(), 0);
  }
  auto t = Table::open(p, OpenMode::Shared, errors);
  ASSERT_TRUE(t->read(1));
  EXPECT_EQ(t->get(0).number(), 2000);
}

TEST_F(ConcurrencyTest, ExclusiveOpenFailsWhileAnotherProcessHoldsTheTable) {
  std::string p = make(kLog);
  Worker w({"hold", p, "shared"});
  ASSERT_EQ(w.line(), "open");
  EXPECT_FALSE(Table::open(p, OpenMode::Exclusive, errors));
  EXPECT_EQ(errors.last().number, 1705);
  EXPECT_TRUE(Table::open(p, OpenMode::Shared, errors));  // shared beside shared is fine
  w.close_stdin();
  EXPECT_EQ(w.wait(), 0);
  EXPECT_TRUE(Table::open(p, OpenMode::Exclusive, errors));
}

TEST_F(ConcurrencyTest, SharedOpenFailsWhileAnotherProcessHoldsItExclusive) {
  std::string p = make(kLog);
  Worker w({"hold", p, "exclusive"});
  ASSERT_EQ(w.line(), "open");
  EXPECT_FALSE(Table::open(p, OpenMode::Shared, errors));
  EXPECT_EQ(errors.last().number, 1705);
}

// Runs an appender, kills it after `kill_after` returned appends; how many returned.
int append_then_kill(const std::string& p, int kill_after, bool exclusive) {
  int returned = 0;
  std::vector<std::string> args = {"append", p, "100000"};
  if (exclusive) args.push_back("exclusive");
  Worker w(args);
  while (returned < kill_after) {
    std::string l = w.line();
    if (l.substr(0, 2) != "A ") return -1;
    returned = std::stoi(l.substr(2));
  }
  w.kill_now();
  // Lines already in the pipe are appends that returned too.
  for (std::string l = w.line(); !l.empty(); l = w.line()) returned = std::stoi(l.substr(2));
  return returned;
}

void expect_records(Table& t, int returned) {
  ASSERT_GE(t.record_count(), static_cast<uint32_t>(returned));
  ASSERT_LE(t.record_count(), static_cast<uint32_t>(returned) + 1);
  for (int i = 1; i <= returned; ++i) {
    ASSERT_TRUE(t.read(static_cast<uint32_t>(i)));
    ASSERT_EQ(t.get(1).number(), i);
  }
}

TEST_F(ConcurrencyTest, KilledAppenderLeavesEveryReturnedRecord) {
  for (int kill_after : {1, 700, 2500}) {
    std::string p = make(kLog);
    int returned = append_then_kill(p, kill_after, false);
    ASSERT_GE(returned, kill_after);
    auto t = Table::open(p, OpenMode::Exclusive, errors);  // with the header check on
    ASSERT_TRUE(t) << errors.last().message;
    expect_records(*t, returned);
  }
}

TEST_F(ConcurrencyTest, KilledExclusiveAppenderLeavesRecordsForTheRepair) {
  std::string p = make(kLog);
  int returned = append_then_kill(p, 2500, true);
  ASSERT_GE(returned, 2500);
  OpenOptions repair;
  repair.check_header = false;  // its count may lag: the file size tells
  auto t = Table::open(p, OpenMode::Exclusive, errors, repair);
  ASSERT_TRUE(t) << errors.last().message;
  expect_records(*t, returned);
}

// A station that REPLACEs without a lock of its own must not lose another's
// update: its automatic lock reads the record again before n + 1 is computed.
TEST_F(ConcurrencyTest, TwoStationsCountWithReplace) {
  const char* rounds[] = {
      "REPLACE n WITH n + 1",
      "= RLOCK(); REPLACE n WITH n + 1; UNLOCK",  // the lock may be the other's: REPLACE waits
  };
  for (const char* round : rounds) {
    SCOPED_TRACE(round);
    std::string p = make({{"N", 'N', 10, 0}});
    {
      auto t = Table::open(p, OpenMode::Shared, errors);
      ASSERT_TRUE(t->append_blank());
      ASSERT_TRUE(t->replace(0, Value(0)));
    }
    {
      std::vector<std::unique_ptr<Worker>> ws;
      for (int i = 0; i < 2; ++i)
        ws.push_back(std::make_unique<Worker>(
            std::vector<std::string>{"run", dir.path().string(), "500", "USE shared", round}));
      for (auto& w : ws) EXPECT_EQ(w->wait(), 0);
    }
    auto t = Table::open(p, OpenMode::Shared, errors);
    ASSERT_TRUE(t->read(1));
    EXPECT_EQ(t->get(0).number(), 1000);
  }
}

// Records with three tags; each REPLACE of the writer sets all three fields
// from one number, so a record that holds part of one shows.
class KilledReplaceTest : public ConcurrencyTest {
 protected:
  static constexpr int kRecords = 20;
  static constexpr const char* kRound =
      "GO MOD(I, 20) + 1; REPLACE a WITH I, b WITH STR(I, 10), c WITH -I";

  KilledReplaceTest() { cx.set_data_dir(dir.path()); }

  void make_indexed() { testing::make_three_tag_table(cx, kRecords); }

  void expect_whole_and_indexed() { testing::expect_whole_and_indexed(dir.path(), kRecords); }

  Context cx;
};

TEST_F(KilledReplaceTest, EveryRecordWholeAndEveryTagRightAfterTwentyKills) {
  make_indexed();
  std::mt19937 rng(20240506);
  for (int kill = 0; kill < 20; ++kill) {
    SCOPED_TRACE(kill);
    Worker w({"run", dir.path().string(), "1000000", "USE shared", kRound});
    const int after = std::uniform_int_distribution<int>(1, 300)(rng);
    for (int done = 0; done < after;) {
      std::string l = w.line();
      ASSERT_EQ(l.substr(0, 2), "R ") << l;
      done = std::stoi(l.substr(2));
    }
    usleep(std::uniform_int_distribution<useconds_t>(0, 400)(rng));  // somewhere in a round
    w.kill_now();
    w.wait();
    expect_whole_and_indexed();
    if (HasFatalFailure()) return;
  }
}

// A shared table with the three tags of keyed_tags(), appended to by
// store_worker indexed in shared use and killed on the way.
class KilledAppendTest : public ConcurrencyTest {
 protected:
  KilledAppendTest() {
    cx.set_data_dir(dir.path());
    Session& s = attach_session(cx);
    EXPECT_TRUE(s.create("keyed", testing::keyed_structure(), "K"));
    for (const auto& t : testing::keyed_tags()) EXPECT_TRUE(s.index_on(*s.cur(), t.name, t.key));
    s.close_all();
  }
  std::string table() const { return (dir / "keyed.dbf").string(); }
  uint32_t records_now() {
    auto t = Table::open(table(), OpenMode::Shared, errors);
    return t ? t->record_count() : 0;
  }

  // The worker's next line "A <recno>", past the "P <recno>" of a slice let go.
  static std::string appended(Worker& w) {
    std::string l = w.line();
    while (l.rfind("P ", 0) == 0) l = w.line();
    return l;
  }

  // `kills` workers appending in the ways `odd` and `even` by turns, each
  // killed at a random moment of an append: the records returned are in
  // the file (in slices, those up to the slice let go last: the others wait
  // for one write with the lock), at most the one being appended besides,
  // and every tag has them.
  void kill_appends_at_random(uint32_t seed, int kills, const char* even, const char* odd) {
    std::mt19937 rng(seed);
    for (int kill = 0; kill < kills; ++kill) {
      const char* how = kill % 2 ? odd : even;
      SCOPED_TRACE(std::to_string(kill) + " " + how);
      const uint32_t at_start = records_now();
      const bool slices = std::string(how).find("flocked") != std::string::npos;
      Worker w({"indexed", table(), "1000000", how});
      const uint32_t after = at_start + std::uniform_int_distribution<uint32_t>(1, 200)(rng);
      uint32_t returned = 0, released = at_start;
      auto heard = [&](const std::string& l) {
        const uint32_t r = l.size() > 2 ? static_cast<uint32_t>(std::stoul(l.substr(2))) : 0;
        if (l.rfind("A ", 0) == 0) return returned = r, true;
        if (l.rfind("P ", 0) == 0) return released = r, true;
        return false;
      };
      while (returned < after) {
        const std::string l = w.line();
        ASSERT_TRUE(heard(l)) << l;
      }
      usleep(std::uniform_int_distribution<useconds_t>(0, 300)(rng));  // somewhere in an append
      w.kill_now();
      while (heard(w.line())) {
      }
      w.wait();
      const uint32_t records = records_now();
      ASSERT_GE(records, slices ? released : returned);
      ASSERT_LE(records, returned + 1);  // the one it was appending
      expect_found_by_every_tag(records);
      if (HasFailure()) return;
    }
  }

  // What the independent decoder (cdx_decode.py) says of keyed.cdx when
  // each tag should hold the keys of the records as they are read now.
  std::string decoded_tags(Session& s) {
    std::vector<std::pair<double, uint32_t>> kod;
    std::vector<std::pair<std::string, uint32_t>> nazwa, data;
    for (uint32_t r = 1; r <= s.reccount(); ++r) {
      s.go(r);
      const double k = s.field("", "KOD")->number();
      const std::string d = s.field("", "DATA")->date().dtos();
      const std::string n = text::str(k, 7);
      kod.emplace_back(k, r);
      nazwa.emplace_back(text::upper_ascii(s.field("", "NAZWA")->text()), r);
      data.emplace_back((d.empty() ? std::string(8, ' ') : d) + n, r);
    }
    std::sort(kod.begin(), kod.end());
    std::sort(nazwa.begin(), nazwa.end());
    std::sort(data.begin(), data.end());
    std::ostringstream js;
    auto tag = [&](const char* name, const auto& entries) {
      using Key = std::decay_t<decltype(entries.front().first)>;
      constexpr bool chars = std::is_same_v<Key, std::string>;
      js << "\"" << name << "\":{\"kind\":\"" << (chars ? "C" : "N") << "\",\"desc\":false,"
         << "\"entries\":[";
      for (size_t i = 0; i < entries.size(); ++i) {
        js << (i ? "," : "") << "[";
        if constexpr (chars)
          js << "\"" << text::rtrim(entries[i].first) << "\"";
        else
          js << entries[i].first;
        js << "," << entries[i].second << "]";
      }
      js << "]}";
    };
    js << "{";
    tag("KOD", kod);
    js << ",";
    tag("NAZWA", nazwa);
    js << ",";
    tag("DATA", data);
    js << "}";
    const std::filesystem::path want = dir / "expected.json";
    testkit::write_file(want, js.str());
    std::string out;
    testkit::run_command("/usr/bin/python3 '" QEL_SOURCE_DIR
                         "/tests/platform/store/cdx/interop/cdx_decode.py' '" +
                             (dir / "keyed.cdx").string() + "' '" + want.string() + "'",
                         &out, 120);
    return out;
  }

  // Opens the table as the next station would: `records` there, each
  // holding what the worker wrote or blank (an append cut short), and every
  // tag holding each one under the key of what it holds, also as the
  // independent decoder reads the file. Gives the number of blank records.
  uint32_t expect_found_by_every_tag(uint32_t records) {
    Context next;
    next.set_data_dir(dir.path());
    Session& s = attach_session(next);
    EXPECT_TRUE(s.use("keyed")) << next.errors().last().message;
    WorkArea* wa = s.cur();
    if (!wa || !wa->indexes) return ADD_FAILURE() << "no tags", 0;
    EXPECT_EQ(s.reccount(), records);
    EXPECT_TRUE(wa->indexes->verify()) << "a tag misses a record or holds a wrong key";
    EXPECT_EQ(decoded_tags(s), "tags KOD NAZWA DATA\nok\n");
    std::vector<uint32_t> whole;
    for (uint32_t r = 1; r <= s.reccount(); ++r) {
      s.go(r);
      const double kod = s.field("", "KOD")->number();
      EXPECT_TRUE(kod == 0 || kod == r) << "record " << r;
      if (kod == r) whole.push_back(r);
    }
    for (int tag = 1; tag <= 3; ++tag) {
      s.set_order(*wa, tag);
      for (uint32_t r : whole) {
        EXPECT_TRUE(s.seek(*wa, testing::keyed_seek(r, tag))) << "record " << r << " tag " << tag;
        EXPECT_EQ(s.recno(), r) << "tag " << tag;
      }
      std::set<uint32_t> recs;
      for (s.go_top(); !s.eof(); s.skip()) recs.insert(s.recno());
      EXPECT_EQ(recs.size(), records) << "tag " << tag;
    }
    return records - static_cast<uint32_t>(whole.size());
  }

  Context cx;
};

TEST_F(KilledAppendTest, AnAppendKilledBeforeItsReplaceIsFoundByEveryTag) {
  // "blank": killed while waiting between APPEND BLANK and its REPLACE: the
  // record waits for its values, so nothing of it is in the file or the count;
  // "cut": killed once the REPLACE wrote the record, before its keys;
  // "replaced": killed inside that REPLACE, the blank keys never entered.
  struct Case {
    const char* how;
    uint32_t kept;  // the last append's record is in the file
  };
  uint32_t records = 0;
  for (const auto& [how, kept] :
       {Case{"blank", 0}, Case{"cut", 1}, Case{"replaced", 1}, Case{"blank", 0}}) {
    SCOPED_TRACE(how);
    Worker w({"indexed", table(), "3", how});
    for (uint32_t r = records + 1; r <= records + 3; ++r)
      ASSERT_EQ(w.line(), "A " + std::to_string(r));
    records += 3;
    if (std::string(how) == "blank") {
      ASSERT_EQ(w.line(), "B " + std::to_string(records + 1));
      w.kill_now();
    }
    EXPECT_EQ(w.wait(), -1);  // "cut" and "replaced" end themselves by SIGKILL
    records += kept;
    EXPECT_EQ(records_now(), records);
    EXPECT_EQ(expect_found_by_every_tag(records), 0u);
    if (HasFailure()) return;
  }
}

// Another station meets an append waiting for its REPLACE as if it were not
// there yet: the count and the file without it, no tag holding it; once the
// REPLACE is made it is counted, whole and locked, and when its lock goes
// every tag finds it.
TEST_F(KilledAppendTest, AnAppendWaitingForItsReplaceShowsOnlyOnceWritten) {
  Worker w({"indexed", table(), "2", "waiting"});
  ASSERT_EQ(w.line(), "A 1");
  ASSERT_EQ(w.line(), "A 2");
  ASSERT_EQ(w.line(), "B 3");
  Context other;
  other.set_data_dir(dir.path());
  Session& s = attach_session(other);
  ASSERT_TRUE(s.use("keyed"));
  WorkArea& wa = *s.cur();
  const uint64_t seen = wa.table->change_count();
  EXPECT_EQ(s.reccount(), 2u);
  EXPECT_EQ(records_now(), 2u);
  for (int tag = 1; tag <= 3; ++tag) {
    s.set_order(wa, tag);
    EXPECT_FALSE(s.seek(wa, testing::keyed_seek(3, tag))) << "tag " << tag;
  }
  w.send("replace");
  ASSERT_EQ(w.line(), "R 3");
  EXPECT_EQ(s.reccount(), 3u);
  EXPECT_NE(wa.table->change_count(), seen);
  ASSERT_TRUE(s.go(3));
  EXPECT_EQ(s.field("", "KOD")->number(), 3);
  EXPECT_FALSE(s.rlock());  // still the appending station's
  w.close_stdin();
  EXPECT_EQ(w.wait(), 0);
  EXPECT_TRUE(s.rlock());
  s.unlock();
  s.close(wa.number);
  EXPECT_EQ(expect_found_by_every_tag(3), 0u);
}

// The same under the file lock of a slice, where the records appended since
// the slice was let go wait for one write with the lock: killed while the
// last one waits for its REPLACE, none of them is in the file nor in the
// count. The killing observer put in ends the hold of the tags' pages,
// which writes the records before them: killed inside the append or its
// REPLACE, only the last record is not there. The tags never hold a key of
// a record not there.
TEST_F(KilledAppendTest, AnAppendUnderTheFileLockKilledBeforeItsReplaceLeavesNothingHalfDone) {
  struct Case {
    const char* how;
    uint32_t kept;  // of the 71 appends
  };
  uint32_t records = 0;
  for (const auto& [how, kept] :
       {Case{"flockedblank", 64}, Case{"flockedcut", 70}, Case{"flockedreplaced", 70}}) {
    SCOPED_TRACE(how);
    Worker w({"indexed", table(), "70", how});  // past the first slice of 64
    for (uint32_t r = records + 1; r <= records + 70; ++r)
      ASSERT_EQ(appended(w), "A " + std::to_string(r));
    if (std::string(how) == "flockedblank") {
      ASSERT_EQ(w.line(), "B " + std::to_string(records + 71));
      w.kill_now();
    }
    EXPECT_EQ(w.wait(), -1);
    records += kept;
    EXPECT_EQ(records_now(), records);
    EXPECT_EQ(expect_found_by_every_tag(records), 0u);
    if (HasFailure()) return;
  }
}

// Two whole slices and a part: each slice's pages go out as it ends, the
// last part's as the work ends.
TEST_F(KilledAppendTest, AppendsInSlicesUnderTheFileLockReachTheNextStationWhole) {
  Worker w({"indexed", table(), "150", "flocked"});
  for (uint32_t r = 1; r <= 150; ++r) ASSERT_EQ(appended(w), "A " + std::to_string(r));
  EXPECT_EQ(w.wait(), 0);
  EXPECT_EQ(expect_found_by_every_tag(150), 0u);
}

// A station reading while another appends in slices: the records of a
// slice go out in one write, the count after them, so every count read
// covers records whole; each slice's records are all there once it is let go.
TEST_F(KilledAppendTest, ACountReadWhileSlicesAppendNeverCoversARecordNotWritten) {
  Worker w({"indexed", table(), "400", "flocked"});
  uint32_t seen = 0, released = 0;
  for (std::string l = w.line(); !l.empty(); l = w.line()) {
    if (l.rfind("P ", 0) == 0) released = static_cast<uint32_t>(std::stoul(l.substr(2)));
    auto t = Table::open(table(), OpenMode::Shared, errors);
    ASSERT_TRUE(t) << errors.last().message;
    const uint32_t n = t->record_count();
    ASSERT_GE(n, std::max(seen, released));
    if (n > 0) {
      ASSERT_TRUE(t->read(n));
      ASSERT_EQ(t->get(t->field_index("KOD")).number(), n) << "the last record counted";
    }
    seen = n;
  }
  EXPECT_EQ(w.wait(), 0);
  EXPECT_EQ(expect_found_by_every_tag(400), 0u);
}

TEST_F(KilledAppendTest, TwentyKillsAtRandomMomentsOfAppendsAndReplacesLeaveEveryRecordInEveryTag) {
  // Twenty of each: "shared", each record unlocked after its REPLACE, and
  // "flocked", in slices under the file lock (SliceHold) whose index pages
  // wait for the slice's end.
  kill_appends_at_random(20261228, 40, "shared", "flocked");
}

// An append handed its record whole, killed before the tags have its keys:
// alone, once the record is written, the record is in the file and the
// count and the next opening keys it; under the file lock of a slice,
// where it waits for one write, it is not (those before it went out as the
// killing observer ended the hold of the tags' pages).
TEST_F(KilledAppendTest, AWholeAppendKilledOnceWrittenIsFoundByEveryTag) {
  struct Case {
    const char* how;
    uint32_t before;  // appends that return first
    uint32_t kept;    // of those and the one killed
  };
  uint32_t records = 0;
  for (const auto& [how, before, kept] :
       {Case{"wholecut", 3, 4}, Case{"wholeflockedcut", 70, 70}}) {
    SCOPED_TRACE(how);
    Worker w({"indexed", table(), std::to_string(before), how});
    for (uint32_t r = records + 1; r <= records + before; ++r)
      ASSERT_EQ(appended(w), "A " + std::to_string(r));
    EXPECT_EQ(w.wait(), -1);
    records += kept;
    EXPECT_EQ(records_now(), records);
    EXPECT_EQ(expect_found_by_every_tag(records), 0u);
    if (HasFailure()) return;
  }
}

TEST_F(KilledAppendTest, KillsAtRandomMomentsOfWholeAppendsLeaveEveryRecordInEveryTag) {
  kill_appends_at_random(20261229, 20, "wholeshared", "wholeflocked");
}

// Records renamed under the table's file lock go to the file in runs, one
// write for many records: the next station sees every one of them once the
// lock goes, and a station killed in the middle leaves every record whole
// (but the one a cut write may cross) and every tag right.
class RenameUnderLockTest : public KilledAppendTest {
 protected:
  static constexpr uint32_t kRecords = 1000;  // 36 KB: runs cross pages
  RenameUnderLockTest() {
    Session& s = attach_session(cx);
    UseOptions uo;
    uo.mode = OpenMode::Exclusive;
    EXPECT_TRUE(s.use(table(), uo));
    for (uint32_t r = 1; r <= kRecords; ++r)
      EXPECT_TRUE(s.append_blank() && s.replace({}, testing::keyed_record(r)));
    s.close_all();
  }

  // As the next station opens the table: every record's name is that of a
  // pass up to `most` and at least `least`, except at most `torn` records
  // cut in the middle; every tag holds each record under the key of what
  // it holds (checked by the tags, by the independent decoder, and by a
  // seek of each record's name). Gives the records of each pass seen.
  std::map<uint32_t, uint32_t> expect_renamed(uint32_t least, uint32_t most, uint32_t torn) {
    Context next;
    next.set_data_dir(dir.path());
    Session& s = attach_session(next);
    std::map<uint32_t, uint32_t> passes;
    EXPECT_TRUE(s.use("keyed")) << next.errors().last().message;
    WorkArea* wa = s.cur();
    if (!wa || !wa->indexes) return ADD_FAILURE() << "no tags", passes;
    EXPECT_EQ(s.reccount(), kRecords);
    EXPECT_TRUE(wa->indexes->verify()) << "a tag misses a record or holds a wrong key";
    EXPECT_EQ(decoded_tags(s), "tags KOD NAZWA DATA\nok\n");
    uint32_t cut = 0;
    std::vector<std::string> names(kRecords + 1);
    for (uint32_t r = 1; r <= kRecords; ++r) {
      s.go(r);
      names[r] = text::rtrim(s.field("", "NAZWA")->text());
      std::optional<uint32_t> pass;
      for (uint32_t p = least; p <= most && !pass; ++p)
        if (names[r] == testing::rekeyed_name(r, p)) pass = p;
      if (pass)
        ++passes[*pass];
      else
        ++cut;
      EXPECT_EQ(s.field("", "KOD")->number(), r) << "record " << r;
    }
    EXPECT_LE(cut, torn) << "records neither before nor after their change";
    s.set_order(*wa, 2);
    for (uint32_t r = 1; r <= kRecords; ++r) {
      EXPECT_TRUE(s.seek(*wa, Value(names[r]))) << "record " << r;
      EXPECT_EQ(s.recno(), r);
    }
    return passes;
  }
};

TEST_F(RenameUnderLockTest, EveryRenameIsSeenByTheNextStationOnceTheLockGoes) {
  // held: the tags' pages wait for the lock's end too; locked: each
  // change's keys go in at once.
  for (const char* how : {"heldwait", "lockedwait"}) {
    SCOPED_TRACE(how);
    Worker w({"rekey", table(), "2", how});
    for (uint32_t pass = 1; pass <= 2; ++pass) {
      SCOPED_TRACE(pass);
      for (uint32_t r = 1; r <= kRecords; ++r)
        ASSERT_EQ(w.line(), "C " + std::to_string(r) + " " + std::to_string(pass));
      ASSERT_EQ(w.line(), "P " + std::to_string(pass));
      // The worker waits, its session open: what this station reads is what
      // the worker's handle has written, nothing held back.
      EXPECT_EQ(expect_renamed(pass, pass, 0)[pass], kRecords);
      w.send("go on");
    }
    w.close_stdin();
    EXPECT_EQ(w.wait(), 0);
  }
  // In slices of the file lock, the same.
  Worker slices({"rekey", table(), "1", "slices"});
  EXPECT_EQ(slices.wait(), 0);
  EXPECT_EQ(expect_renamed(1, 1, 0)[1], kRecords);
}

// Killed once its changes are made, before the lock goes: the tags' pages
// went out (held: as their hold ended; locked: change by change) only
// after the records they key, or the journal puts them right.
TEST_F(RenameUnderLockTest, AStationKilledBeforeItsLockGoesLeavesTagsAgreeingWithTheRecords) {
  for (const char* how : {"heldcut", "lockedcut", "slicescut"}) {
    SCOPED_TRACE(how);
    Worker w({"rekey", table(), "1", how});
    for (uint32_t r = 1; r <= kRecords; ++r) ASSERT_EQ(w.line(), "C " + std::to_string(r) + " 1");
    EXPECT_EQ(w.wait(), -1);
    expect_renamed(0, 1, 0);
    if (HasFailure()) return;
  }
}

TEST_F(RenameUnderLockTest, KillsInTheMiddleOfRenamesUnderTheLockLeaveRecordsWholeAndTagsRight) {
  std::mt19937 rng(20261229);
  for (int kill = 0; kill < 15; ++kill) {
    const char* how = kill % 3 == 0 ? "slices" : kill % 3 == 1 ? "held" : "locked";
    SCOPED_TRACE(std::to_string(kill) + " " + how);
    // Each worker starts its passes again at 1: the names of the records it
    // did not reach are those of the passes before.
    Worker w({"rekey", table(), "3", how});
    const uint32_t changes = std::uniform_int_distribution<uint32_t>(1, 2 * kRecords)(rng);
    uint32_t released = 0;
    for (uint32_t seen = 0; seen < changes;) {
      const std::string l = w.line();
      if (l.rfind("P ", 0) == 0) {
        released = static_cast<uint32_t>(std::stoul(l.substr(2)));
        continue;
      }
      ASSERT_EQ(l.substr(0, 2), "C ") << l;
      ++seen;
    }
    usleep(std::uniform_int_distribution<useconds_t>(0, 300)(rng));
    w.kill_now();
    for (std::string l = w.line(); !l.empty(); l = w.line())
      if (l.rfind("P ", 0) == 0) released = static_cast<uint32_t>(std::stoul(l.substr(2)));
    w.wait();
    // After the lock went at the end of pass k, each record is of pass k or
    // of the one under way (before: of any earlier worker's, or of pass 1),
    // but one record a cut write crossed.
    expect_renamed(released, released ? released + 1 : 3, 1);
    if (HasFailure()) return;
  }
}

// The offsets of lock_layout.h as seen by a process using plain fcntl.
TEST_F(ConcurrencyTest, OtherProcessesSeeLocksAtThePlatformOffsets) {
  for (bool cdx : {false, true}) {
    CreateOptions co;
    co.has_cdx_flag = cdx;
    std::string p = make(kLog, co);
    auto t = Table::open(p, OpenMode::Shared, errors);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(t->append_blank());
    t->unlock_all();
    ASSERT_TRUE(t->lock_record(2));
    auto probe = [&](uint64_t off, uint64_t len) {
      Worker w({"probe", p, std::to_string(off), std::to_string(len)});
      return w.line();
    };
    uint64_t rec2 = cdx ? 0x7FFFFFFE - 2 : 0x40000000 + t->header_length() + t->record_length();
    uint64_t rec3 = cdx ? 0x7FFFFFFE - 3 : rec2 + t->record_length();
    EXPECT_EQ(probe(rec2, 1), "locked") << cdx;
    EXPECT_EQ(probe(rec3, 1), "free") << cdx;
    EXPECT_EQ(probe(0x7FFFFFFF, 1), "locked") << "open-mode byte (read lock)";
    t->unlock_all();
    ASSERT_TRUE(t->lock_file());
    if (cdx) {
      EXPECT_EQ(probe(0x7FFFFFFE - 0x07FFFFFF, 1), "locked");
      EXPECT_EQ(probe(0x7FFFFFFD, 1), "locked");
      EXPECT_EQ(probe(0x7FFFFFFE, 1), "free");  // the header lock stays free
    } else {
      EXPECT_EQ(probe(0x40000001, 1), "locked");
      EXPECT_EQ(probe(0x7FFFFFFD, 1), "locked");
      EXPECT_EQ(probe(0x40000000, 1), "free");
    }
    t.reset();
  }
}

TEST_F(ConcurrencyTest, StoreFailsOnOtherProcessesLocks) {
  std::string p = make(kLog);
  {
    auto t = Table::open(p, OpenMode::Shared, errors);
    ASSERT_TRUE(t->append_blank());
  }
  auto t = Table::open(p, OpenMode::Shared, errors);
  uint64_t rec1 = 0x40000000 + t->header_length();
  {
    Worker w({"lockat", p, std::to_string(rec1), "1"});
    ASSERT_EQ(w.line(), "locked");
    const int reported = errors.count();
    EXPECT_FALSE(t->lock_record(1));  // the function form fails quietly
    EXPECT_FALSE(t->lock_file());
    EXPECT_EQ(errors.count(), reported);
    ASSERT_TRUE(t->read(1));
    EXPECT_FALSE(t->replace(2, Value("x")));  // the automatic lock reports it
    EXPECT_EQ(errors.last().number, 109);
  }
  EXPECT_TRUE(t->lock_record(1));
  {
    Worker w({"lockat", p, "0x40000001", "0x3FFFFFFD"});  // another station's FLOCK
    ASSERT_EQ(w.line(), "busy");                          // our record lock is in its range
  }
  t->unlock_all();
  {
    Worker w({"lockat", p, "0x40000001", "0x3FFFFFFD"});
    ASSERT_EQ(w.line(), "locked");
    EXPECT_FALSE(t->append_blank());
    EXPECT_EQ(errors.last().number, 108);
  }
}

// An append waits for another station's FLOCK as a record lock waits: the
// station that lets go within the wait sees the record appended after its own.
TEST_F(ConcurrencyTest, AnAppendWaitsForAnotherStationsFileLock) {
  std::string p = make(kLog);
  auto t = Table::open(p, OpenMode::Shared, errors);
  Worker w({"lockat", p, "0x40000001", "0x3FFFFFFD"});
  ASSERT_EQ(w.line(), "locked");
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    w.close_stdin();  // the station lets go of its lock
  });
  const int reported = errors.count();
  EXPECT_TRUE(t->append_blank());
  release.join();
  EXPECT_EQ(errors.count(), reported);
  EXPECT_EQ(t->record_count(), 1u);
}

}  // namespace
}  // namespace qel::store
