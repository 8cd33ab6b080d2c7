/*
 * Drives a session over one small table and checks that its index tags list, find and keep the
 * right records. A fixture fills six records with known codes, names and statuses; the tests build
 * tags, pick an order and compare walks or seeks with record numbers worked out by hand. Changes,
 * pack, reopening, flush and other processes then act on such a table, and the order is checked
 * again. Building, dropping and rebuilding tags need exclusive use, so a test that goes on in
 * shared use closes the table and opens it anew first.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/store/session.h"
#include "platform/text/codepage.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

class IndexTest : public ::testing::Test {
 protected:
  // Records 1 to 6 get codes 10 down to 5, so the order by code is the record order reversed.
  // Dates rise with the record number, and the even records have status N. Names 2 and 6 differ in
  // case alone, which gives them equal keys under UPPER(nazwa). The expected lists in the tests
  // rest on these values.
  void SetUp() override {
    cx.set_data_dir(dir.path());
    s = &attach_session(cx);
    Structure st = {
        {"KOD", 'N', 6, 0}, {"NAZWA", 'C', 20, 0}, {"DATA", 'D', 8, 0}, {"STATUS", 'C', 1, 0}};
    ASSERT_TRUE(Table::create(dir / "towary.dbf", st, cx.errors()));
    UseOptions ex;
    ex.mode = OpenMode::Exclusive;
    ASSERT_TRUE(s->use("towary", ex));
    const char* names[] = {"śruba", "Adapter", "opaska", "Łożysko", "zawór", "adapter"};
    for (int i = 0; i < 6; ++i) add(10 - i, names[i], 2024, 1 + i, i % 2 ? "N" : " ");
  }
  // The new record takes the next number, so the first add in a test makes record 7. The day must
  // exist in January, as the optional date is dereferenced unchecked. A failed ASSERT here leaves
  // this helper but not the test that called it. In shared use the caller unlocks afterwards.
  void add(int kod, const std::string& nazwa, int y, int d, const std::string& status) {
    ASSERT_TRUE(s->append_blank());
    ASSERT_TRUE(s->replace({}, {{"kod", Value(kod)},
                                {"nazwa", Value(nazwa)},
                                {"data", Value(*Date::from_ymd(y, 1, d))},
                                {"status", Value(status)}}));
  }
  // Follows whatever order is set at the time and leaves the session at end of file, so a test
  // that then needs a current record has to go to one.
  std::vector<uint32_t> walk() {
    std::vector<uint32_t> out;
    for (s->go_top(); !s->eof(); s->skip()) out.push_back(s->recno());
    return out;
  }
  std::vector<uint32_t> walk_back() {
    std::vector<uint32_t> out;
    for (s->go_bottom(); !s->bof() && !s->eof(); s->skip(-1)) {
      out.push_back(s->recno());
      if (s->bof()) break;
    }
    return out;
  }
  // Looked up on each call because closing and reopening the table may change the current area; a
  // table must be open.
  WorkArea& wa() { return *s->cur(); }
  // Members are destroyed in reverse order, so the context goes before the folder it keeps its
  // data in.
  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  Session* s = nullptr;
};

TEST_F(IndexTest, TagsOrderTheWalkBothWays) {
  ASSERT_TRUE(s->index_on(wa(), "kod", "STR(kod,6)"));
  ASSERT_TRUE(s->index_on(wa(), "nazwa", "UPPER(nazwa)"));
  ASSERT_TRUE(s->index_on(wa(), "data", "DTOS(data)+STR(kod,6)", "status=\"N\""));
  EXPECT_EQ(wa().indexes->count(), 3);
  ASSERT_TRUE(s->set_order(wa(), 1));
  EXPECT_EQ(walk(), (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));
  ASSERT_TRUE(s->set_order(wa(), "NAZWA"));
  // Windows-1250 byte order: plain letters first, then Ł (0xA3) and Ś (0x8C) by code value.
  EXPECT_EQ(walk(), (std::vector<uint32_t>{2, 6, 3, 5, 1, 4}));
  s->go_bottom();
  EXPECT_EQ(s->recno(), 4u);
  ASSERT_TRUE(s->set_order(wa(), 3));  // the FOR clause keeps only status N
  EXPECT_EQ(walk(), (std::vector<uint32_t>{2, 4, 6}));
  std::vector<uint32_t> back;
  s->go_bottom();
  // Stepping back from record 2, the first in this tag, sets bof and ends the loop without adding
  // a record twice.
  while (!s->bof()) {
    back.push_back(s->recno());
    s->skip(-1);
  }
  EXPECT_EQ(back, (std::vector<uint32_t>{6, 4, 2}));
  EXPECT_FALSE(s->set_order(wa(), 4));
  EXPECT_EQ(cx.errors().last().number, err::kTagNotFound);
}

TEST_F(IndexTest, SeekExactPrefixAndNear) {
  // The newly built tag becomes the current order, so the seeks below need no set_order.
  ASSERT_TRUE(s->index_on(wa(), "nazwa", "UPPER(nazwa)"));
  EXPECT_TRUE(s->seek(wa(), Value("ADAPTER")));
  // Records 2 and 6 both have the key ADAPTER; equal keys stand in record order, so 2 is found
  // first.
  EXPECT_EQ(s->recno(), 2u);
  EXPECT_TRUE(wa().found);
  EXPECT_TRUE(s->seek(wa(), Value("OP")));  // a prefix finds with SET EXACT OFF
  EXPECT_EQ(s->recno(), 3u);
  EXPECT_FALSE(s->seek(wa(), Value("B")));
  EXPECT_TRUE(s->eof());
  // With near set a failed seek still returns false, but it stops on the first key after the one
  // sought instead of at end of file.
  s->near = true;
  EXPECT_FALSE(s->seek(wa(), Value("B")));
  EXPECT_FALSE(s->eof());
  EXPECT_EQ(s->recno(), 3u);  // OPASKA follows B
  // A deleted record with the key is passed over.
  s->near = false;
  s->go(2);
  s->delete_record();
  EXPECT_TRUE(s->seek(wa(), Value("ADAPTER")));
  EXPECT_EQ(s->recno(), 6u);
  // A number on a text tag finds nothing, not the first record.
  ASSERT_TRUE(s->index_on(wa(), "kods", "STR(kod,6)"));
  // STR(kod,6) pads on the left, so code 7 is sought as five spaces and a 7.
  EXPECT_TRUE(s->seek(wa(), Value("     7")));
  EXPECT_EQ(s->recno(), 4u);
  EXPECT_FALSE(s->seek(wa(), Value(7)));
  EXPECT_FALSE(wa().found);
  EXPECT_TRUE(s->eof());
  ASSERT_TRUE(s->index_on(wa(), "kod", "kod"));
  EXPECT_TRUE(s->seek(wa(), Value(7)));
  EXPECT_EQ(s->recno(), 4u);
  EXPECT_FALSE(s->seek(wa(), Value(70)));
  // Order 0 is the physical order, which has no keys to seek in.
  ASSERT_TRUE(s->set_order(wa(), 0));
  EXPECT_FALSE(s->seek(wa(), Value(7)));
  EXPECT_EQ(cx.errors().last().number, err::kNoOrder);
}

TEST_F(IndexTest, ChangesKeepTagsRight) {
  ASSERT_TRUE(s->index_on(wa(), "kod", "STR(kod,6)"));
  ASSERT_TRUE(s->index_on(wa(), "nowe", "nazwa", "status=\"N\""));
  s->go(1);
  // One change does two things to the tags: it moves the key of record 1 from 10 to 1 in KOD, and
  // it brings the record into NOWE, whose FOR clause it did not meet before.
  ASSERT_TRUE(s->replace({}, {{"kod", Value(1)}, {"status", Value("N")}}));
  add(0, "aaa", 2023, 5, "N");
  s->set_order(wa(), 1);
  EXPECT_EQ(walk(), (std::vector<uint32_t>{7, 1, 6, 5, 4, 3, 2}));
  s->set_order(wa(), 2);
  EXPECT_EQ(walk(), (std::vector<uint32_t>{2, 7, 6, 1, 4}));  // raw bytes: A < a < ś < Ł
  // Pack drops the deleted records and rebuilds every tag.
  s->go(6);
  s->delete_record();
  ASSERT_TRUE(s->pack());
  EXPECT_EQ(s->reccount(), 6u);
  s->set_order(wa(), 1);
  // Old record 7, with code 0, has moved up to number 6, so the rebuilt tag must point to the new
  // numbers.
  EXPECT_EQ(walk(), (std::vector<uint32_t>{6, 1, 5, 4, 3, 2}));
  ASSERT_TRUE(s->delete_tag(wa(), "kod"));
  EXPECT_EQ(wa().indexes->count(), 1);
  // Tags are numbered by position, so NOWE moves from 2 to 1 once KOD is gone.
  EXPECT_EQ(wa().indexes->tag(1)->name, "NOWE");
  // An empty name drops every tag, and with them go the index file and bit 0x01 of the table's
  // flags.
  ASSERT_TRUE(s->delete_tag(wa(), ""));
  EXPECT_FALSE(std::filesystem::exists(dir / "towary.cdx"));
  EXPECT_EQ(wa().table->table_flags() & 0x01, 0);
}

// In exclusive use an appended record's keys wait for its first change; every
// way of looking at the tags, and closing, must still find the record there.
TEST_F(IndexTest, AppendedRecordsAreInTheTagsBeforeAndAfterTheirFirstChange) {
  ASSERT_TRUE(s->index_on(wa(), "kod", "STR(kod,6)"));
  ASSERT_TRUE(s->index_on(wa(), "nowe", "nazwa", "status=\"N\""));
  ASSERT_TRUE(s->append_blank());  // 7: blank keys, left blank
  ASSERT_TRUE(s->set_order(wa(), 1));
  EXPECT_EQ(walk(), (std::vector<uint32_t>{7, 6, 5, 4, 3, 2, 1}));
  ASSERT_TRUE(s->append_blank());  // 8, deleted and recalled: its blank key stays
  ASSERT_TRUE(s->delete_record());
  ASSERT_TRUE(s->recall());
  ASSERT_TRUE(s->append_blank());  // 9, filled at once
  ASSERT_TRUE(
      s->replace({}, {{"kod", Value(8)}, {"nazwa", Value("bęben")}, {"status", Value("N")}}));
  ASSERT_TRUE(s->append_blank());  // 10, filled by two changes
  // Status is still blank after this change, so the record enters NOWE only with the second one.
  ASSERT_TRUE(s->replace({}, {{"kod", Value(20)}}));
  ASSERT_TRUE(s->replace({}, {{"status", Value("N")}, {"nazwa", Value("aaa")}}));
  ASSERT_TRUE(s->append_blank());  // 11, still blank when the table closes
  // A blank code is keyed as 0, so 7, 8 and 11 come first in record order. Records 3 and 9 share
  // code 8 and also stand in record order.
  const std::vector<uint32_t> by_kod{7, 8, 11, 6, 5, 4, 3, 9, 2, 1, 10};
  const std::vector<uint32_t> by_name{2, 10, 6, 9, 4};  // raw bytes: A < a < b < Ł
  EXPECT_EQ(walk(), by_kod);
  EXPECT_TRUE(s->seek(wa(), Value("    20")));
  EXPECT_EQ(s->recno(), 10u);
  ASSERT_TRUE(s->set_order(wa(), 2));
  EXPECT_EQ(walk(), by_name);
  s->close_all();
  UseOptions ex;
  ex.mode = OpenMode::Exclusive;
  ASSERT_TRUE(s->use("towary", ex));
  ASSERT_TRUE(s->set_order(wa(), 1));
  EXPECT_EQ(walk(), by_kod);
  ASSERT_TRUE(s->set_order(wa(), 2));
  EXPECT_EQ(walk(), by_name);
}
TEST_F(IndexTest, TagsSurviveReopeningAndReindex) {
  ASSERT_TRUE(s->index_on(wa(), "kod", "STR(kod,6)"));
  ASSERT_TRUE(s->index_on(wa(), "nazwa", "UPPER(nazwa)"));
  s->close_all();
  ASSERT_TRUE(s->use("towary"));
  // The tags came back with a plain use that named no index file.
  ASSERT_TRUE(wa().indexes);
  EXPECT_EQ(wa().indexes->count(), 2);
  EXPECT_EQ(wa().indexes->tag(2)->name, "NAZWA");
  add(3, "mufa", 2024, 9, " ");  // shared: the tags follow under the locks
  s->unlock();
  s->set_order(wa(), 1);
  EXPECT_EQ(walk(), (std::vector<uint32_t>{7, 6, 5, 4, 3, 2, 1}));
  s->close_all();
  UseOptions ex;
  ex.mode = OpenMode::Exclusive;
  ASSERT_TRUE(s->use("towary", ex));
  ASSERT_TRUE(s->reindex(wa()));
  s->set_order(wa(), 2);
  EXPECT_EQ(walk(), (std::vector<uint32_t>{2, 6, 7, 3, 5, 1, 4}));
}

// What FLUSH wrote is what a station finds if this one stops right after it.
TEST_F(IndexTest, FlushWritesTheTagsOfExclusiveUse) {
  ASSERT_TRUE(s->index_on(wa(), "kod", "STR(kod,6)"));
  add(3, "mufa", 2024, 9, " ");
  add(4, "tuleja", 2024, 10, " ");
  ASSERT_TRUE(s->flush());
  // The files are copied while the first session still has them open, so the second one sees just
  // what flush put on disk and nothing written at closing.
  testkit::TempDir copy;
  for (const char* f : {"towary.dbf", "towary.cdx"}) std::filesystem::copy_file(dir / f, copy / f);
  Context other_cx{std::make_shared<TestClock>()};
  other_cx.set_data_dir(copy.path());
  Session& other = attach_session(other_cx);
  ASSERT_TRUE(other.use("towary"));
  ASSERT_TRUE(other.set_order(*other.cur(), 1));
  std::vector<uint32_t> order;
  for (other.go_top(); !other.eof(); other.skip()) order.push_back(other.recno());
  EXPECT_EQ(order, (std::vector<uint32_t>{7, 8, 6, 5, 4, 3, 2, 1}));
}
TEST_F(IndexTest, SingleTagFilesOfAFreeTable) {
  ASSERT_TRUE(s->index_to(wa(), "nazwy", "UPPER(nazwa)"));
  EXPECT_TRUE(std::filesystem::exists(dir / "nazwy.idx"));
  EXPECT_EQ(walk(), (std::vector<uint32_t>{2, 6, 3, 5, 1, 4}));
  ASSERT_TRUE(s->index_on(wa(), "kod", "STR(kod,6)"));  // structural tags count after the files
  EXPECT_EQ(wa().indexes->count(), 2);
  EXPECT_EQ(wa().indexes->tag(1)->name, "NAZWY");
  EXPECT_EQ(wa().indexes->tag(2)->name, "KOD");
  s->close_all();
  UseOptions o;
  o.idx_files = {"nazwy"};
  ASSERT_TRUE(s->use("towary", o));
  // The file named at opening is the current order at once, without set_order.
  EXPECT_EQ(s->order_number(wa()), 1);
  add(1, "bęben", 2024, 3, " ");
  s->unlock();
  EXPECT_EQ(walk(), (std::vector<uint32_t>{2, 6, 7, 3, 5, 1, 4}));
  ASSERT_TRUE(s->set_order(wa(), 2));
  EXPECT_EQ(walk(), (std::vector<uint32_t>{7, 6, 5, 4, 3, 2, 1}));
}

TEST_F(IndexTest, NeedsExclusiveUseToBuildATag) {
  s->close_all();
  ASSERT_TRUE(s->use("towary"));
  EXPECT_FALSE(s->index_on(wa(), "kod", "STR(kod,6)"));
  EXPECT_EQ(cx.errors().last().number, err::kAccessDenied);
  EXPECT_FALSE(wa().indexes);
}

TEST_F(IndexTest, NeedsExclusiveUseToDropOrRebuildTags) {
  ASSERT_TRUE(s->index_on(wa(), "kod", "STR(kod,6)"));
  s->close_all();
  ASSERT_TRUE(s->use("towary"));
  for (const auto& change : std::vector<std::function<bool()>>{
           [&] { return s->delete_tag(wa(), "kod"); }, [&] { return s->delete_tag(wa(), ""); },
           [&] { return s->reindex(wa()); }}) {
    // Cleared each time, so that the error checked comes from this call and not from the one
    // before.
    cx.errors().clear();
    EXPECT_FALSE(change());
    EXPECT_EQ(cx.errors().last().number, err::kAccessDenied);
  }
  ASSERT_TRUE(wa().indexes);
  EXPECT_EQ(wa().indexes->count(), 1);
}

// Two processes append and replace on one shared table with tags; every tag
// then lists every visible record exactly once, in key order.
TEST_F(IndexTest, TwoProcessesKeepTheTagsWhole) {
  ASSERT_TRUE(s->index_on(wa(), "kod", "STR(kod,6)"));
  ASSERT_TRUE(s->index_on(wa(), "nazwa", "UPPER(nazwa)+STR(kod,6)"));
  // Closed before the fork so that the children do not inherit an open table; each opens its own.
  s->close_all();
  pid_t kids[2];
  for (int k = 0; k < 2; ++k) {
    kids[k] = fork();
    if (kids[k] == 0) {
      Context c2{std::make_shared<TestClock>()};
      c2.set_data_dir(dir.path());
      Session s2(c2);
      if (!s2.use("towary")) _exit(2);
      for (int i = 0; i < 150; ++i) {
        if (!s2.append_blank()) _exit(3);
        // The first child writes codes 1000 to 1149 and the second 2000 to 2149, so their new
        // records never share a code.
        int kod = 1000 + k * 1000 + i;
        if (!s2.replace({}, {{"kod", Value(kod)},
                             {"nazwa", Value("p" + std::to_string(k) + "_" + std::to_string(i))}}))
          _exit(4);
        s2.unlock();
        // Both children also compete for record 1, 15 times each, so its key keeps moving while
        // the other process appends. A lock not granted just skips that turn.
        if (i % 10 == 0) {
          s2.go(1);
          if (!s2.rlock()) continue;
          s2.replace({}, {{"kod", Value(s2.field({}, "KOD")->number() + 1)}});
          s2.unlock();
        }
      }
      // Leaves without returning into the test, so the child runs neither the fixture's teardown
      // nor the checks below.
      _exit(0);
    }
  }
  for (pid_t k : kids) {
    int st = 0;
    waitpid(k, &st, 0);
    // The raw status is printed on failure; on Linux the exit code is in its second byte, so code
    // 3 shows as 768.
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << st;
  }
  ASSERT_TRUE(s->use("towary"));
  // Six records from the fixture and 150 from each child.
  EXPECT_EQ(s->reccount(), 306u);
  for (int tag = 1; tag <= 2; ++tag) {
    ASSERT_TRUE(s->set_order(wa(), tag));
    std::vector<uint32_t> seen = walk();
    ASSERT_EQ(seen.size(), 306u) << "tag " << tag;
    // Sorted, the numbers must run 1 to 306 without a gap, which rules out both a missing record
    // and one listed twice.
    std::vector<uint32_t> sorted = seen;
    std::sort(sorted.begin(), sorted.end());
    for (uint32_t i = 0; i < sorted.size(); ++i) ASSERT_EQ(sorted[i], i + 1);
    std::string prev;
    for (uint32_t r : seen) {
      s->go(r);
      // Adding 1000000 gives all codes the same number of digits, so comparing strings agrees with
      // comparing numbers: 9 becomes 1000009 and 1000 becomes 1001000, while plain "9" would sort
      // after "1000". Names are compared in Windows-1250 bytes like the tag's keys, because UTF-8
      // would put Ł before Ś.
      std::string key =
          tag == 1 ? std::to_string(static_cast<int>(s->field({}, "KOD")->number()) + 1000000)
                   : text::from_utf8(text::upper(s->field({}, "NAZWA")->text()),
                                     text::CodePage::Win1250);
      // Equal keys are allowed because the name is compared without the code that the second tag
      // appends: records 2 and 6 are both ADAPTER here.
      EXPECT_LE(prev, key) << "tag " << tag << " rec " << r;
      prev = key;
    }
  }
}

}  // namespace
}  // namespace qel::store
