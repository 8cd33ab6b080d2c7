// Whatever another station or program changed between two holds of reads
// (a field, a deletion, an append) is seen by the next hold, and our own
// changes under a hold are read back as made.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/store/dbf_header.h"
#include "platform/store/os/os_file.h"
#include "towary_stations.h"

namespace qel::store {
namespace {

constexpr int kRecords = 200;

class ReadHoldTest : public testing::TowaryStations<kRecords> {
 protected:
  // Another station runs `did`: 0 when it went through.
  int other_station_did(const std::function<bool(Session&)>& did) {
    return other_station([&](Session& o) { return did(o) ? 0 : 1; });
  }

  // One hold over the whole list, as a page of a list is read: each record
  // as "kod:nazwa", a deleted one marked "*".
  std::string list() {
    ReadHold hold(*s);
    std::string out;
    for (s->go_top(); !s->eof(); s->skip()) {
      std::string n = s->field({}, "nazwa")->text();
      n.erase(n.find_last_not_of(' ') + 1);
      out += std::to_string(static_cast<int>(s->field({}, "kod")->number())) + ":" + n;
      out += s->deleted() ? "* " : " ";
    }
    return out;
  }

  // The list as it should read with record `k` shown as `shown` ("" drops it).
  static std::string expected(int count, int k = 0, const std::string& shown = "") {
    std::string out;
    for (int i = 1; i <= count; ++i) {
      const std::string row = std::to_string(i) + ":" + name_of(i) + " ";
      out += i == k ? shown : row;
    }
    return out;
  }
};

TEST_F(ReadHoldTest, AnotherStationsChangeBetweenTwoHoldsIsSeenByTheSecond) {
  s->deleted_hidden = false;
  struct Case {
    const char* what;
    std::function<bool(Session&)> change;
    std::string after;
  };
  const Case cases[] = {
      {"a field replaced",
       [](Session& o) {
         return o.seek(*o.cur(), Value(5)) && o.replace({}, {{"nazwa", Value("inna")}});
       },
       expected(kRecords, 5, "5:inna ")},
      {"a record deleted",
       [](Session& o) { return o.seek(*o.cur(), Value(7)) && o.delete_record(); },
       expected(kRecords, 7, "7:t7* ")},
      {"a record appended",
       [](Session& o) {
         return o.append_blank() && o.replace({}, {{"kod", Value(kRecords + 1)},
                                                   {"nazwa", Value(name_of(kRecords + 1))}});
       },
       expected(kRecords + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = list();
    ASSERT_EQ(list(), before);  // the second hold from what the first kept
    ASSERT_EQ(other_station_did(c.change), 0);
    EXPECT_EQ(list(), c.after);
    // Back as it was, by the other station, for the next case.
    ASSERT_EQ(other_station_did([&](Session& o) {
                o.deleted_hidden = false;
                if (o.reccount() > kRecords) {
                  o.go(kRecords + 1);
                  return o.replace({}, {{"kod", Value(0)}}) && o.delete_record();
                }
                return o.seek(*o.cur(), Value(5)) &&
                       o.replace({}, {{"nazwa", Value(name_of(5))}}) &&
                       o.seek(*o.cur(), Value(7)) && o.recall();
              }),
              0);
    s->deleted_hidden = true;
    EXPECT_EQ(list(), expected(kRecords));
    s->deleted_hidden = false;
  }
}

// A change of ours keeps the copies right, and a station's change made
// after ours is still seen.
TEST_F(ReadHoldTest, OurOwnChangeBetweenHoldsKeepsTheCopiesRight) {
  list();
  ASSERT_TRUE(s->seek(*s->cur(), Value(9)));
  ASSERT_TRUE(s->replace({}, {{"nazwa", Value("nasza")}}));
  EXPECT_EQ(list(), expected(kRecords, 9, "9:nasza "));
  ASSERT_EQ(other_station_did([](Session& o) {
              return o.seek(*o.cur(), Value(9)) && o.replace({}, {{"nazwa", Value("ich")}});
            }),
            0);
  EXPECT_EQ(list(), expected(kRecords, 9, "9:ich "));
}

// A program that knows nothing of our stations (a sibling system writing
// the same files) is seen at the next hold too.
TEST_F(ReadHoldTest, BytesWrittenByAnotherProgramAreSeenByTheNextHold) {
  const std::string first = list();
  OsFile f;
  ASSERT_EQ(f.open(dir / "towary.dbf", OsFile::Access::ReadWrite), OsFile::OpenResult::Ok);
  char head[12];
  ASSERT_TRUE(f.read_at(0, head, sizeof head));
  const uint32_t header_len = static_cast<uint8_t>(head[8]) | static_cast<uint8_t>(head[9]) << 8;
  const uint32_t record_len = static_cast<uint8_t>(head[10]) | static_cast<uint8_t>(head[11]) << 8;
  // Record 3's name, written behind every station's back.
  ASSERT_TRUE(f.write_at(header_len + 2 * record_len + 1 + 6, "obce", 4));
  EXPECT_NE(list(), first);
  EXPECT_EQ(list(), expected(kRecords, 3, "3:obce "));
  ASSERT_EQ(other_station_did([](Session& o) {
              return o.seek(*o.cur(), Value(100)) && o.replace({}, {{"nazwa", Value("sto")}});
            }),
            0);
  std::string now = expected(kRecords, 3, "3:obce ");
  now.replace(now.find("100:t100 "), 9, "100:sto ");
  EXPECT_EQ(list(), now);
}

// Held records come from a mapping of the file: within one hold a record
// read again is still the copy read first, and a file cut short under it
// fails the read as a short file does, with no crash, until it is whole.
TEST_F(ReadHoldTest, WithinAHoldARecordReadAgainIsItsCopyAndACutFileFailsTheRead) {
  const std::string whole = list();
  const auto path = dir / "towary.dbf";
  std::string bytes;
  {
    OsFile f;
    ASSERT_EQ(f.open(path, OsFile::Access::ReadWrite), OsFile::OpenResult::Ok);
    bytes.resize(f.size());
    ASSERT_TRUE(f.read_at(0, bytes.data(), bytes.size()));
  }
  const uint32_t header_len = static_cast<uint8_t>(bytes[8]) | static_cast<uint8_t>(bytes[9]) << 8;
  const uint32_t record_len = static_cast<uint8_t>(bytes[10]) | static_cast<uint8_t>(bytes[11])
                                                                    << 8;
  auto name_now = [&] {
    std::string n = s->field({}, "nazwa")->text();
    return n.substr(0, n.find_last_not_of(' ') + 1);
  };
  {
    ReadHold hold(*s);
    ASSERT_TRUE(s->go(3));
    EXPECT_EQ(name_now(), "t3");
    OsFile f;
    ASSERT_EQ(f.open(path, OsFile::Access::ReadWrite), OsFile::OpenResult::Ok);
    ASSERT_TRUE(f.write_at(header_len + 2 * record_len + 1 + 6, "obce", 4));
    ASSERT_TRUE(s->go(4));
    ASSERT_TRUE(s->go(3));
    EXPECT_EQ(name_now(), "t3") << "the copy of this hold";
  }
  EXPECT_EQ(list(), expected(kRecords, 3, "3:obce "));
  {
    // A pass reading each record once keeps no copy: read again, a record
    // is the file's as it stands.
    ReadHold hold(*s);
    Table* t = s->area(s->current())->table.get();
    t->read_once(true);
    ASSERT_TRUE(s->go(3));
    EXPECT_EQ(name_now(), "obce");
    OsFile f;
    ASSERT_EQ(f.open(path, OsFile::Access::ReadWrite), OsFile::OpenResult::Ok);
    ASSERT_TRUE(f.write_at(header_len + 2 * record_len + 1 + 6, "t3  ", 4));
    ASSERT_TRUE(s->go(4));
    ASSERT_TRUE(s->go(3));
    EXPECT_EQ(name_now(), "t3") << "no copy kept";
    t->read_once(false);
  }
  {
    // Read where the mapping shows it, the loaded record is a copy again once
    // the hold ends: a later write shows only when the record is read.
    {
      ReadHold hold(*s);
      s->hold_reads_once();
      ASSERT_TRUE(s->go(3));
      EXPECT_EQ(name_now(), "t3");
    }
    OsFile f;
    ASSERT_EQ(f.open(path, OsFile::Access::ReadWrite), OsFile::OpenResult::Ok);
    ASSERT_TRUE(f.write_at(header_len + 2 * record_len + 1 + 6, "obce", 4));
    EXPECT_EQ(name_now(), "t3") << "the record as it was read";
    ASSERT_TRUE(s->go(3));
    EXPECT_EQ(name_now(), "obce");
    ASSERT_TRUE(f.write_at(header_len + 2 * record_len + 1 + 6, "t3  ", 4));
  }
  const int errors_before = cx.errors().count();
  std::filesystem::resize_file(path, header_len + 100 * record_len);
  {
    ReadHold hold(*s);
    EXPECT_TRUE(s->go(50));
    EXPECT_FALSE(s->go(150));
  }
  EXPECT_GT(cx.errors().count(), errors_before);
  // Cut short while a hold reads the mapping, the file fails the read, also
  // where records are read in place.
  for (const bool once : {false, true}) {
    SCOPED_TRACE(once ? "read once" : "copies");
    {
      OsFile f;
      ASSERT_EQ(f.open(path, OsFile::Access::ReadWrite), OsFile::OpenResult::Ok);
      ASSERT_TRUE(f.write_at(0, bytes.data(), bytes.size()));
    }
    ReadHold first(*s);
    if (once) s->hold_reads_once();
    ASSERT_TRUE(s->go(120));
    const int errors_then = cx.errors().count();
    std::filesystem::resize_file(path, header_len + 100 * record_len);
    EXPECT_TRUE(s->go(50));
    EXPECT_FALSE(s->go(150));
    EXPECT_GT(cx.errors().count(), errors_then);
  }
  {
    OsFile f;
    ASSERT_EQ(f.open(path, OsFile::Access::ReadWrite), OsFile::OpenResult::Ok);
    ASSERT_TRUE(f.write_at(0, bytes.data(), bytes.size()));
  }
  EXPECT_EQ(list(), whole);
}

}  // namespace
}  // namespace qel::store
