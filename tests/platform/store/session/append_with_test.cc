// An append with its values in one call: in shared use the record is in the
// file once, whole, with the count after it, every tag finds it under its
// values, and the append hook hears of it; a value that does not fit leaves
// the blank record, as APPEND BLANK and REPLACE would.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/store/index_set.h"
#include "platform/store/session.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

class AppendWith : public ::testing::Test {
 protected:
  void SetUp() override {
    cx.set_data_dir(dir.path());
    s = &attach_session(cx);
    ASSERT_TRUE(s->create("towary", {{"KOD", 'N', 3, 0}, {"NAZWA", 'C', 10, 0}}, "TOWARY"));
    ASSERT_TRUE(s->index_on(*s->cur(), "KOD", "kod"));
    ASSERT_TRUE(s->index_on(*s->cur(), "NAZWA", "UPPER(nazwa)"));
    s->close(s->current());
    ASSERT_TRUE(s->use("towary"));  // shared
  }
  WorkArea& wa() { return *s->cur(); }

  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  Session* s = nullptr;
};

TEST_F(AppendWith, TheRecordGoesOutWithItsValuesAndEveryTagHasIt) {
  std::vector<uint32_t> told;
  s->on_append = [&](WorkArea&, uint32_t r) { return told.push_back(r), true; };
  struct Case {
    int kod;
    const char* nazwa;
    bool fits;
  };
  const Case cases[] = {{7, "siedem", true}, {1000, "za duzy", false}, {3, "trzy", true}};
  uint32_t recno = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kod);
    ++recno;
    EXPECT_EQ(s->append_with(wa(), {{0, Value(c.kod)}, {1, Value(c.nazwa)}}), c.fits);
    EXPECT_EQ(s->recno(), recno);
    s->unlock();
  }
  EXPECT_EQ(told, (std::vector<uint32_t>{1, 2, 3}));
  // Another station reads what the file holds.
  Context other{std::make_shared<TestClock>()};
  other.set_data_dir(dir.path());
  Session& o = attach_session(other);
  ASSERT_TRUE(o.use("towary"));
  ASSERT_EQ(o.reccount(), 3u);
  const char* kept[] = {"siedem", "", "trzy"};
  for (uint32_t r = 1; r <= 3; ++r) {
    ASSERT_TRUE(o.go(r));
    std::string n = o.field({}, "nazwa")->text();
    n.erase(n.find_last_not_of(' ') + 1);
    EXPECT_EQ(n, kept[r - 1]) << "record " << r;
  }
  EXPECT_TRUE(o.cur()->indexes->verify());
  ASSERT_TRUE(o.set_order(*o.cur(), "NAZWA"));
  ASSERT_TRUE(o.seek(*o.cur(), Value("TRZY")));
  EXPECT_EQ(o.recno(), 3u);
}

// Under our own file lock the record's number is known before it is made:
// the hook hears of it first, and a hook that refuses leaves no record.
TEST_F(AppendWith, UnderTheFileLockTheHookIsToldFirstAndMayRefuse) {
  ASSERT_TRUE(s->flock());
  std::vector<std::pair<uint32_t, uint32_t>> told;  // number, records then
  bool refuse = false;
  s->on_append = [&](WorkArea& a, uint32_t r) {
    told.emplace_back(r, a.table->record_count());
    return !refuse;
  };
  ASSERT_TRUE(s->append_with(wa(), {{0, Value(1)}, {1, Value("jeden")}}));
  refuse = true;
  EXPECT_FALSE(s->append_with(wa(), {{0, Value(2)}, {1, Value("dwa")}}));
  EXPECT_EQ(s->reccount(), 1u);
  refuse = false;
  ASSERT_TRUE(s->append_with(wa(), {{0, Value(3)}, {1, Value("trzy")}}));
  EXPECT_EQ(told, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 0}, {2, 1}, {2, 1}}));
  s->unlock();
  EXPECT_TRUE(wa().indexes->verify());
  ASSERT_TRUE(s->set_order(wa(), "NAZWA"));
  ASSERT_TRUE(s->seek(wa(), Value("TRZY")));
  EXPECT_EQ(s->recno(), 2u);
}

// An append the hook makes meanwhile, whole too, has a record of its own:
// neither record goes out with the other's values.
TEST_F(AppendWith, AnAppendTheHookMakesKeepsItsOwnRecord) {
  ASSERT_TRUE(s->select(0));
  ASSERT_TRUE(s->create("kopie", {{"KOD", 'N', 3, 0}, {"NAZWA", 'C', 10, 0}}, "KOPIE"));
  WorkArea& towary = *s->area("TOWARY");
  WorkArea& kopie = *s->area("KOPIE");
  ASSERT_TRUE(s->flock("TOWARY"));
  bool inside = false;
  s->on_append = [&](WorkArea& a, uint32_t) {
    if (inside || &a != &towary) return true;
    inside = true;
    const bool ok = s->append_with(kopie, {{0, Value(9)}, {1, Value("kopia")}});
    inside = false;
    return ok;
  };
  ASSERT_TRUE(s->append_with(towary, {{0, Value(5)}, {1, Value("piec")}}));
  ASSERT_TRUE(s->append_with(towary, {{0, Value(6)}, {1, Value("szesc")}}));
  s->on_append = nullptr;
  s->unlock("TOWARY");
  auto text_of = [&](std::string_view alias, uint32_t r) {
    EXPECT_TRUE(s->select(alias) && s->go(r));
    std::string n = s->field({}, "nazwa")->text();
    return n.erase(n.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(text_of("TOWARY", 1), "piec");
  EXPECT_EQ(text_of("TOWARY", 2), "szesc");
  EXPECT_EQ(text_of("KOPIE", 1), "kopia");
  EXPECT_EQ(text_of("KOPIE", 2), "kopia");
  EXPECT_TRUE(towary.indexes->verify());
}

// Records that share a key's fields with the one appended before share its
// key; a key that reads anything else, or a FOR clause, is its own.
TEST_F(AppendWith, KeysSharedWithTheRecordBeforeAreRight) {
  s->close(s->current());
  UseOptions alone;
  alone.mode = OpenMode::Exclusive;
  ASSERT_TRUE(s->use("towary", alone));
  ASSERT_TRUE(s->index_on(wa(), "numer", "STR(kod,3)+STR(RECNO(),4)"));
  ASSERT_TRUE(s->index_on(wa(), "duze", "UPPER(nazwa)", "kod > 1"));
  s->close(s->current());
  ASSERT_TRUE(s->use("towary"));
  ASSERT_TRUE(s->flock());
  const std::pair<int, const char*> rows[] = {{1, "same"}, {2, "same"}, {2, "same"}, {3, "inna"}};
  for (auto [kod, nazwa] : rows)
    ASSERT_TRUE(s->append_with(wa(), {{0, Value(kod)}, {1, Value(nazwa)}}));
  s->unlock();
  EXPECT_TRUE(wa().indexes->verify());
  ASSERT_TRUE(s->set_order(wa(), "NUMER"));
  ASSERT_TRUE(s->seek(wa(), Value("  2   3")));
  EXPECT_EQ(s->recno(), 3u);
  ASSERT_TRUE(s->set_order(wa(), "DUZE"));
  ASSERT_TRUE(s->seek(wa(), Value("SAME")));
  EXPECT_EQ(s->recno(), 2u);
}

// Appends of the same fields one after another, each record the same bytes
// as APPEND BLANK and REPLACE make of its values, whichever of them are as
// in the record before (a record made from the last one's where they are).
TEST(AppendWithAgain, EachRecordIsTheBytesOfItsOwnValues) {
  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  cx.set_data_dir(dir.path());
  Session& s = attach_session(cx);
  const Structure fields = {{"KOD", 'N', 6, 2},  {"NAZWA", 'C', 8, 0},     {"DATA", 'D', 8, 0},
                            {"JEST", 'L', 1, 0}, {"ILE", 'N', 5, 0, 0x02}, {"CENA", 'B', 8, 2}};
  ASSERT_TRUE(s.create(dir.path() / "whole.dbf", fields, "WHOLE"));
  ASSERT_TRUE(s.select(0));
  ASSERT_TRUE(s.create(dir.path() / "steps.dbf", fields, "STEPS"));
  ASSERT_TRUE(s.area("WHOLE") && s.area("STEPS"));
  const Date d1 = *Date::from_ymd(2026, 3, 1), d2 = *Date::from_ymd(2026, 3, 2);
  auto line = [](double kod, const char* nazwa, Date data, bool jest, Value ile, double cena) {
    return std::vector<std::pair<int, Value>>{{0, Value(kod)},  {1, Value(nazwa)},
                                              {2, Value(data)}, {3, Value(jest)},
                                              {4, ile},         {5, Value(cena)}};
  };
  struct Case {
    const char* what;
    std::vector<std::pair<int, Value>> values;
  };
  const Case cases[] = {
      {"first", line(1.5, "jeden", d1, true, Value(3), 0.0)},
      {"all as before", line(1.5, "jeden", d1, true, Value(3), 0.0)},
      {"a number and a shorter text", line(2.25, "dwa", d1, true, Value(3), 0.0)},
      {"a date, a logical, a zero's sign", line(2.25, "dwa", d2, false, Value(3), -0.0)},
      {"null", line(2.25, "dwa", d2, false, Value(), -0.0)},
      {"a value after null", line(2.25, "dwa", d2, false, Value(7), 1.0)},
      {"a value that does not fit", line(12345.0, "dwa", d2, false, Value(7), 1.0)},
      {"after it", line(2.25, "dwa", d2, false, Value(7), 1.0)},
      {"other fields", {{1, Value("trzy")}, {0, Value(3.0)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorkArea& whole = *s.area("WHOLE");
    WorkArea& steps = *s.area("STEPS");
    const bool fits = s.append_with(whole, c.values);
    EXPECT_EQ(s.append_blank("STEPS") && s.replace_at(steps, c.values), fits);
    EXPECT_EQ(whole.table->raw(), steps.table->raw());
  }
  EXPECT_EQ(s.reccount("WHOLE"), s.reccount("STEPS"));
}

}  // namespace
}  // namespace qel::store
