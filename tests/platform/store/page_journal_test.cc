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

}  // namespace
}  // namespace qel::store
