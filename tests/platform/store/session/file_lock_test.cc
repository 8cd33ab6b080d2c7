// While a station holds FLOCK() its reads come from memory; what another
// station changed between two such locks must be seen once the lock is taken
// again, and what it writes under the lock must reach the others at once.
#include <gtest/gtest.h>

#include <functional>

#include "towary_stations.h"

namespace qel::store {
namespace {

constexpr int kRecords = 300;

class FileLockTest : public testing::TowaryStations<kRecords> {
 protected:
  static std::string nazwa(Session& on) {
    std::string t = on.field({}, "nazwa")->text();
    return t.substr(0, t.find_last_not_of(' ') + 1);
  }
  static bool seek(Session& on, int kod) { return on.seek(*on.cur(), Value(kod)); }
  std::string nazwa() { return nazwa(*s); }
  int walked() {
    int n = 0;
    for (s->go_top(); !s->eof(); s->skip()) ++n;
    return n;
  }
};

TEST_F(FileLockTest, ChangesBetweenTwoLocksAreSeenWhenTheLockIsTakenAgain) {
  ASSERT_TRUE(s->flock());
  EXPECT_EQ(walked(), kRecords);  // records and index pages now held in memory
  ASSERT_TRUE(seek(*s, 5));
  const uint32_t five = s->recno();
  s->unlock();

  EXPECT_EQ(
      other_station([](Session& o) {
        if (!o.seek(*o.cur(), Value(5)) || !o.rlock()) return 1;
        if (!o.replace({}, {{"kod", Value(9999)}, {"nazwa", Value("zmieniony")}})) return 2;
        o.unlock();
        if (!o.append_blank() || !o.replace({}, {{"kod", Value(0)}, {"nazwa", Value("nowy")}}))
          return 3;
        o.unlock();
        return 0;
      }),
      0);

  ASSERT_TRUE(s->flock());
  EXPECT_EQ(s->recno(), five);
  EXPECT_EQ(nazwa(), "zmieniony");  // the loaded record is read again
  EXPECT_EQ(s->reccount(), uint32_t{kRecords + 1});
  EXPECT_FALSE(seek(*s, 5));
  ASSERT_TRUE(seek(*s, 9999));
  EXPECT_EQ(s->recno(), five);
  s->go_top();
  EXPECT_EQ(nazwa(), "nowy");
  EXPECT_EQ(walked(), kRecords + 1);
  s->unlock();
  EXPECT_EQ(cx.errors().count(), 0) << cx.errors().last().message;
}

// A screenful read under a hold: the records it read stay as read, our own
// writes show at once, and another station's change shows once it ends.
TEST_F(FileLockTest, AHeldReadShowsOneMomentAndOtherStationsChangesAfterIt) {
  auto rename = [this](int kod, const char* name) {
    return other_station([kod, name](Session& o) {
      if (!o.seek(*o.cur(), Value(kod)) || !o.rlock()) return 1;
      if (!o.replace({}, {{"nazwa", Value(name)}})) return 2;
      o.unlock();
      return 0;
    });
  };
  {
    ReadHold hold(*s);
    ASSERT_TRUE(seek(*s, 10));
    EXPECT_EQ(nazwa(), "t10");
    ASSERT_TRUE(seek(*s, 11));
    EXPECT_EQ(rename(10, "inny"), 0);
    ASSERT_TRUE(seek(*s, 10));
    EXPECT_EQ(nazwa(), "t10");
    ASSERT_TRUE(s->rlock());
    ASSERT_TRUE(s->replace({}, {{"nazwa", Value("nasz")}}));
    s->unlock();
    ASSERT_TRUE(seek(*s, 11));
    ASSERT_TRUE(seek(*s, 10));
    EXPECT_EQ(nazwa(), "nasz");
  }
  ASSERT_TRUE(seek(*s, 12));
  ASSERT_TRUE(seek(*s, 10));
  EXPECT_EQ(nazwa(), "nasz");
  EXPECT_EQ(rename(12, "dalej"), 0);
  ASSERT_TRUE(seek(*s, 12));
  EXPECT_EQ(nazwa(), "dalej");
  EXPECT_EQ(cx.errors().count(), 0) << cx.errors().last().message;
}

// The handler may open a window and wait: under a hold it would keep other
// stations' writes out meanwhile, so it is called once the hold has ended.
TEST_F(FileLockTest, AFailureUnderAHoldReachesTheHandlerAfterIt) {
  int calls = 0;
  cx.errors().set_handler([&](const ErrorEvent&) {
    ++calls;
    return ErrorAction::Continue;
  });
  {
    ReadHold hold(*s);
    EXPECT_FALSE(s->go(kRecords + 5));
    EXPECT_EQ(calls, 0);
  }
  EXPECT_EQ(calls, 1);
  cx.errors().set_handler({});
}

TEST_F(FileLockTest, ChangesUnderTheLockReachOtherStationsBeforeItIsLetGo) {
  ASSERT_TRUE(s->flock());
  EXPECT_EQ(walked(), kRecords);
  ASSERT_TRUE(seek(*s, 7));
  ASSERT_TRUE(s->replace({}, {{"kod", Value(7777)}}));
  ASSERT_TRUE(s->append_blank());
  ASSERT_TRUE(s->replace({}, {{"kod", Value(8888)}, {"nazwa", Value("pod blokadą")}}));

  EXPECT_EQ(other_station([](Session& o) {
              if (o.reccount() != kRecords + 1) return 1;
              if (o.seek(*o.cur(), Value(7)) || !o.seek(*o.cur(), Value(7777))) return 2;
              if (!o.seek(*o.cur(), Value(8888))) return 3;
              if (nazwa(o) != "pod blokadą") return 4;
              if (o.rlock()) return 5;  // the table is still locked
              return 0;
            }),
            0);
  s->unlock();
  EXPECT_EQ(cx.errors().count(), 0) << cx.errors().last().message;
}

// Under the file lock an appended record waits for its first change and
// goes out in one write, its count right after; left blank, it goes out
// as it is left. Another station never counts a record not in the file.
TEST_F(FileLockTest, ABlankAppendUnderTheLockReachesOtherStationsAsItIsLeft) {
  const std::function<void(Session&)> leave[] = {
      [](Session& on) { on.unlock(); },
      [](Session& on) { on.go(3); },
      [](Session& on) { on.append_blank(); },
      [](Session& on) { on.flush(); },
      [](Session& on) {
        on.replace({}, {{"kod", Value(9999)}});
      },
  };
  int records = kRecords;
  for (const auto& left : leave) {
    SCOPED_TRACE(records);
    ASSERT_TRUE(s->flock());
    ASSERT_TRUE(s->append_blank());
    const int blank = ++records;
    const auto counted = [](int n) {
      return [n](Session& o) { return o.reccount() == static_cast<uint32_t>(n) ? 0 : 1; };
    };
    EXPECT_EQ(other_station(counted(records - 1)), 0) << "counted before it was written";
    left(*s);
    if (s->reccount() > static_cast<uint32_t>(records)) ++records;  // appended again
    s->unlock();
    EXPECT_EQ(other_station([&](Session& o) {
                if (o.reccount() != static_cast<uint32_t>(records)) return 1;
                if (!o.go(static_cast<uint32_t>(blank))) return 2;
                const double kod = o.field({}, "kod")->number();
                if (kod != 0 && kod != 9999) return 3;
                // Found by its key (earlier blanks share it).
                for (bool f = seek(o, static_cast<int>(kod)); f && !o.eof(); o.skip())
                  if (o.recno() == static_cast<uint32_t>(blank)) return 0;
                return 4;
              }),
              0);
  }
  EXPECT_EQ(cx.errors().count(), 0) << cx.errors().last().message;
}

}  // namespace
}  // namespace qel::store
