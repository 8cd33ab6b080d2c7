// REPLACEs that change a key field, none, a FOR clause's field, or a field a
// key reads through a function leave every tag as a rebuild from the records
// makes it, in shared and in exclusive use.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/session.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

namespace fs = std::filesystem;

struct Tag {
  const char* name;
  const char* key;
  const char* cond;
};
// A plain field, UPPER(), TTOC() (all made from the bytes), a FOR tag, and
// keys the evaluator computes from functions of fields.
const Tag kTags[] = {
    {"kod", "STR(kod,6)", ""},
    {"nazwa", "UPPER(nazwa)", ""},
    {"czas", "TTOC(czas)+grupa", ""},
    {"grupa", "grupa+STR(kod,6)", "status=\"N\""},
    {"zera", "PADL(ALLTRIM(STR(kod,6)),6,\"0\")", ""},
    {"lewa", "LEFT(nazwa,3)+STR(ilosc,8,2)", "ilosc>2"},
};

class KeyChangesTest : public ::testing::TestWithParam<OpenMode> {
 protected:
  void SetUp() override {
    cx.set_data_dir(dir.path());
    s = &attach_session(cx);
    Structure st = {{"KOD", 'N', 6, 0},   {"NAZWA", 'C', 12, 0}, {"CZAS", 'T', 8, 0},
                    {"STATUS", 'C', 1, 0}, {"GRUPA", 'C', 4, 0},  {"ILOSC", 'N', 8, 2},
                    {"UWAGI", 'C', 10, 0}};
    ASSERT_TRUE(Table::create(dir / "t.dbf", st, cx.errors()));
    UseOptions ex;
    ex.mode = OpenMode::Exclusive;
    ASSERT_TRUE(s->use("t", ex));
    for (const Tag& t : kTags) ASSERT_TRUE(s->index_on(*s->cur(), t.name, t.key, t.cond));
    const char* names[] = {"śruba", "Adapter", "opaska", "Łożysko", "zawór", "adapter"};
    for (int i = 0; i < 6; ++i) {
      ASSERT_TRUE(s->append_blank());
      ASSERT_TRUE(s->replace({}, {{"kod", Value(10 - i)},
                                  {"nazwa", Value(names[i])},
                                  {"czas", Value(at(3 + i))},
                                  {"status", Value(i % 2 ? "N" : " ")},
                                  {"grupa", Value(i % 3 ? "AB" : "C")},
                                  {"ilosc", Value(i * 1.5, 2)}}));
    }
    s->close_all();
    UseOptions mode;
    mode.mode = GetParam();
    ASSERT_TRUE(s->use("t", mode));
  }
  static DateTime at(int hour) {
    return *DateTime::from_parts(2024, 3, 5, hour % 24, 7 * hour % 60, 11 * hour % 60);
  }
  // Each tag's walk: the record numbers in its order.
  static std::vector<std::vector<uint32_t>> walks(Session& s) {
    std::vector<std::vector<uint32_t>> out;
    for (size_t n = 1; n <= std::size(kTags); ++n) {
      EXPECT_TRUE(s.set_order(*s.cur(), static_cast<int>(n)));
      std::vector<uint32_t> w;
      for (s.go_top(); !s.eof(); s.skip()) w.push_back(s.recno());
      out.push_back(w);
    }
    return out;
  }
  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  Session* s = nullptr;
};

TEST_P(KeyChangesTest, EveryTagIsWhatARebuildMakes) {
  struct Change {
    const char* what;
    uint32_t recno;
    std::vector<std::pair<std::string, Value>> values;
  };
  const std::vector<Change> changes = {
      {"no key field", 2, {{"uwagi", Value("bez klucza")}}},
      {"the same value again", 3, {{"kod", Value(8)}, {"nazwa", Value("opaska")}}},
      {"a key field", 1, {{"kod", Value(42)}}},
      {"a text key", 4, {{"nazwa", Value("Zawleczka")}}},
      {"a date-time key", 5, {{"czas", Value(at(1))}}},
      {"the FOR field, out of the tag", 2, {{"status", Value(" ")}}},
      {"the FOR field, into the tag", 3, {{"status", Value("N")}}},
      {"a field in two tags", 6, {{"grupa", Value("ZZ")}}},
      {"a field read through functions", 6, {{"kod", Value(7)}}},
      {"a number in a FOR clause and key", 1, {{"ilosc", Value(9.25, 2)}}},
      {"the same but out of the FOR", 4, {{"ilosc", Value(1.0, 2)}}},
      {"no key field after a key change", 1, {{"uwagi", Value("znowu")}}},
  };
  WorkArea& wa = *s->cur();
  for (const Change& c : changes) {
    ASSERT_TRUE(s->go(c.recno)) << c.what;
    ASSERT_TRUE(s->replace({}, c.values)) << c.what;
    EXPECT_TRUE(wa.indexes->verify()) << c.what;
  }
  const auto ours = walks(*s);
  s->close_all();
  // A copy of the records with its tags built from them again.
  const fs::path copy = dir.path() / "copy";
  fs::create_directories(copy);
  fs::copy_file(dir / "t.dbf", copy / "t.dbf");
  fs::copy_file(dir / "t.cdx", copy / "t.cdx");
  Context cx2{std::make_shared<TestClock>()};
  cx2.set_data_dir(copy);
  Session& s2 = attach_session(cx2);
  UseOptions ex;
  ex.mode = OpenMode::Exclusive;
  ASSERT_TRUE(s2.use("t", ex));
  ASSERT_TRUE(s2.reindex(*s2.cur()));
  EXPECT_EQ(ours, walks(s2));
  // The changed records did move: the walks are not the ones of the start.
  EXPECT_NE(ours[0], (std::vector<uint32_t>{6, 5, 4, 3, 2, 1}));
}

INSTANTIATE_TEST_SUITE_P(Modes, KeyChangesTest,
                         ::testing::Values(OpenMode::Shared, OpenMode::Exclusive),
                         [](const auto& info) {
                           return info.param == OpenMode::Shared ? "Shared" : "Exclusive";
                         });

}  // namespace
}  // namespace qel::store
