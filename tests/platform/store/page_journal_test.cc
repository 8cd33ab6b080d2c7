// A station killed after its page journal record and before the index
// pages went out: the next station to take the index lock, reading or
// writing, writes them again and finds every record under every tag, also
// one that has been reading since before any station wrote a journal; a
// record cut short, or one for another state of the file, is left alone.
#include "platform/store/cdx/page_journal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/store/session.h"
#include "testkit/temp_dir.h"
#include "workers/keyed_record.h"
#include "workers/worker_process.h"

namespace qel::store {
namespace {

namespace fs = std::filesystem;

std::string bytes_of(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void put_bytes(const fs::path& p, const std::string& b) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << b;
}

class PageJournalTest : public ::testing::Test {
 protected:
  static constexpr uint32_t kFirst = 300;
  void SetUp() override {
    cx.set_data_dir(dir.path());
    Session& s = attach_session(cx);
    ASSERT_TRUE(s.create("keyed", testing::keyed_structure(), "K"));
    for (const auto& t : testing::keyed_tags()) ASSERT_TRUE(s.index_on(*s.cur(), t.name, t.key));
    for (uint32_t r = 1; r <= kFirst; ++r)
      ASSERT_TRUE(s.append_blank() && s.replace({}, testing::keyed_record(r)));
    s.close_all();
  }
  fs::path cdx() const { return dir / "keyed.cdx"; }

  // Appends record kFirst + 1 in shared use, then puts the index back as it
  // was and leaves a journal record of the pages the append wrote, as a
  // station killed between the two would. `cut`: the record cut short.
  void die_after_the_journal(bool cut) {
    const std::string before = bytes_of(cdx());
    {
      Context c;
      c.set_data_dir(dir.path());
      Session& s = attach_session(c);
      ASSERT_TRUE(s.use("keyed"));
      ASSERT_TRUE(s.append_blank() && s.replace({}, testing::keyed_record(kFirst + 1)));
      s.unlock();
    }
    const std::string after = bytes_of(cdx());
    ASSERT_NE(before, after);
    cdx::PageJournal j(cdx());
    j.start(reinterpret_cast<const uint8_t*>(before.data()) + 4);
    for (size_t at = 0; at < after.size(); at += 512) {
      const std::string page = after.substr(at, 512);
      if (at >= before.size() || before.compare(at, 512, page) != 0)
        j.add(at, page.data(), page.size());
    }
    ASSERT_TRUE(j.write());
    put_bytes(cdx(), before);
    if (cut) fs::resize_file(cdx::PageJournal::path_for(cdx()), 40);
  }

  // The tags by which the next station finds record kFirst + 1 (the old
  // ones found too); with `write_first` that station appends first.
  int found_by_every_tag(bool write_first) {
    Context c;
    c.set_data_dir(dir.path());
    Session& s = attach_session(c);
    EXPECT_TRUE(s.use("keyed"));
    WorkArea& wa = *s.cur();
    if (write_first) {
      EXPECT_TRUE(s.append_blank() && s.replace({}, testing::keyed_record(kFirst + 2)));
      s.unlock();
    }
    int found = 0;
    for (int tag = 1; tag <= 3; ++tag) {
      s.set_order(wa, tag);
      found += s.seek(wa, testing::keyed_seek(kFirst + 1, tag)) && s.recno() == kFirst + 1;
      for (uint32_t r : {1u, kFirst / 2, kFirst})
        EXPECT_TRUE(s.seek(wa, testing::keyed_seek(r, tag))) << r << " tag " << tag;
    }
    EXPECT_TRUE(wa.indexes->verify()) << "a tag misses a record or holds a wrong key";
    return found;
  }

  testkit::TempDir dir;
  Context cx;
};

TEST_F(PageJournalTest, AReaderNextWritesADeadWritersPagesAgain) {
  die_after_the_journal(false);
  EXPECT_EQ(found_by_every_tag(false), 3);
}

TEST_F(PageJournalTest, AWriterNextWritesADeadWritersPagesAgain) {
  die_after_the_journal(false);
  EXPECT_EQ(found_by_every_tag(true), 3);
}

TEST_F(PageJournalTest, AStationReadingBeforeAnyJournalStillHonoursOneThatAppears) {
  ASSERT_FALSE(fs::exists(cdx::PageJournal::path_for(cdx())));
  testing::WorkerProcess reader(
      QEL_STORE_WORKER, {"seeker", (dir / "keyed.dbf").string(), std::to_string(kFirst + 1)});
  ASSERT_EQ(reader.line(), "ready");
  die_after_the_journal(false);
  reader.close_stdin();
  EXPECT_EQ(reader.line(), "found " + std::to_string(kFirst + 1) + " ok");
  EXPECT_EQ(reader.wait(), 0);
}

TEST_F(PageJournalTest, ARecordCutShortIsLeftAlone) {
  die_after_the_journal(true);
  const std::string before = bytes_of(cdx());
  // As if killed inside the journal's write: nothing of the session went
  // out, so the index stays as it was (the table's change journal puts the
  // record's keys right when its own slot says so).
  Context c;
  c.set_data_dir(dir.path());
  Session& s = attach_session(c);
  ASSERT_TRUE(s.use("keyed"));
  WorkArea& wa = *s.cur();
  s.set_order(wa, 1);
  EXPECT_TRUE(s.seek(wa, testing::keyed_seek(kFirst, 1)));
  EXPECT_FALSE(s.seek(wa, testing::keyed_seek(kFirst + 1, 1)));
  EXPECT_EQ(bytes_of(cdx()), before);
}

// A record is laid out and summed as earlier builds wrote it: a record a
// station of an earlier build left when it was killed is still written
// again. The writes' lengths take the sum through its every step: whole
// runs of words, single words and bytes.
TEST(PageJournalRecord, IsTheBytesEarlierBuildsWrote) {
  testkit::TempDir dir;
  const fs::path index = dir / "x.cdx";
  std::string page(512, '\0');
  for (size_t i = 0; i < page.size(); ++i) page[i] = static_cast<char>(i * 7 + 3);
  const uint8_t seen[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  cdx::PageJournal j(index);
  j.start(seen);
  j.add(1024, page.data(), 512);
  j.add(0, page.data() + 100, 12);
  j.add(4096, page.data() + 5, 7);
  ASSERT_TRUE(j.write());
  // Each write: its offset (8 bytes) and length (4), little-endian, then its bytes.
  auto le = [](uint64_t v, int n) {
    std::string b;
    for (int i = 0; i < n; ++i) b += static_cast<char>(v >> (8 * i));
    return b;
  };
  const std::string writes = le(1024, 8) + le(512, 4) + page + le(0, 8) + le(12, 4) +
                             page.substr(100, 12) + le(4096, 8) + le(7, 4) + page.substr(5, 7);
  auto sum = [](const std::string& b) {
    uint64_t h = 1469598103934665603ull ^ b.size();
    size_t i = 0;
    for (; i + 8 <= b.size(); i += 8) {
      uint64_t w = 0;
      for (int k = 7; k >= 0; --k) w = w << 8 | static_cast<uint8_t>(b[i + k]);
      h = (h ^ w) * 0x9E3779B97F4A7C15ull;
      h ^= h >> 29;
    }
    for (; i < b.size(); ++i) h = (h ^ static_cast<uint8_t>(b[i])) * 1099511628211ull;
    return h;
  };
  const std::string seen_bytes(reinterpret_cast<const char*>(seen), 8);
  const std::string head = std::string("QPJ1") + std::string(4, '\0') + seen_bytes +
                           le(writes.size(), 8) + le(sum(seen_bytes) ^ sum(writes), 8);
  EXPECT_EQ(bytes_of(cdx::PageJournal::path_for(index)), head + writes);
}

}  // namespace
}  // namespace qel::store
