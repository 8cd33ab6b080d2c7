// COPY TO of every field copies the records as they stand, in runs: the new
// table holds the records the walk visits, byte for byte but for the memo
// pointers, with their memos, delete marks and null flags, whether the
// records fill one run or several.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/store/copy.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"
#include "testkit/temp_dir.h"

namespace qel::store {
namespace {

// Every `step`-th record from the top.
class EveryNth : public RecordWalk {
 public:
  EveryNth(Session& s, std::string alias, uint32_t step) : s_(s), alias_(alias), step_(step) {}
  bool next() override {
    for (;;) {
      if (!started_ ? (started_ = true, s_.go_top(alias_)) : s_.skip(1, alias_)) {
        if (s_.eof(alias_)) return false;
        if (s_.recno(alias_) % step_ == 0) return true;
      } else {
        return false;
      }
    }
  }

 private:
  Session& s_;
  std::string alias_;
  uint32_t step_;
  bool started_ = false;
};

// A table of `n` records: memos on every third, a null on every fifth, a
// mark on every seventh, deleted every eleventh.
void fill(Session& s, uint32_t n) {
  FieldDef ilosc{"ILOSC", 'N', 8, 2};
  ilosc.flags = 0x02;  // nullable
  ASSERT_TRUE(s.create("src",
                       {{"KOD", 'N', 6, 0},
                        {"NAZWA", 'C', 60, 0},
                        {"DATA", 'D', 8, 0},
                        {"AKT", 'L', 1, 0},
                        ilosc,
                        {"OPIS", 'M', 4, 0}},
                       "SRC"));
  const Value null_value;
  for (uint32_t r = 1; r <= n; ++r) {
    ASSERT_TRUE(s.append_blank());
    std::vector<std::pair<std::string, Value>> v = {{"kod", Value(static_cast<int>(r))},
                                                    {"nazwa", Value("Żółw " + std::to_string(r))}};
    if (r % 3 == 0) v.emplace_back("opis", Value("opis " + std::to_string(r)));
    if (r % 5 == 0) v.emplace_back("ilosc", null_value);
    if (r % 7 == 0) v.emplace_back("akt", Value(true));
    ASSERT_TRUE(s.replace({}, v));
    if (r % 11 == 0) {
      ASSERT_TRUE(s.delete_record());
    }
  }
}

TEST(CopyRuns, TheCopyHoldsTheVisitedRecordsAsTheyStand) {
  struct Case {
    const char* what;
    uint32_t records;
    uint32_t step;  // 0: the whole table
    bool deleted_hidden;
  };
  const Case cases[] = {
      {"one run", 50, 0, false},
      {"several runs", 6000, 0, false},  // past 256 KB of records
      {"every third", 6000, 3, false},
      {"deleted hidden", 300, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::TempDir dir;
    Context cx{std::make_shared<TestClock>()};
    cx.set_data_dir(dir.path());
    Session* s = &attach_session(cx);
    fill(*s, c.records);
    if (HasFailure()) return;
    s->deleted_hidden = c.deleted_hidden;
    WorkArea& src = *s->area("SRC");
    std::vector<uint32_t> want;
    for (uint32_t r = 1; r <= c.records; ++r)
      if ((c.step == 0 || r % c.step == 0) && !(c.deleted_hidden && r % 11 == 0)) want.push_back(r);
    CopySpec spec;
    EveryNth nth(*s, "SRC", c.step ? c.step : 1);
    if (c.step) spec.walk = &nth;
    ASSERT_TRUE(copy_to(*s, "SRC", dir / "dest.dbf", spec)) << cx.errors().last().message;
    auto t = Table::open(dir / "dest.dbf", OpenMode::Shared, cx.errors());
    ASSERT_TRUE(t);
    ASSERT_EQ(t->record_count(), want.size());
    const int opis = t->field_index("OPIS");
    // OPIS's pointer, after the delete flag and the fields before it, differs.
    size_t memo_at = 1;
    for (int f = 0; f < opis; ++f) memo_at += static_cast<size_t>(t->fields()[f].len);
    for (size_t k = 0; k < want.size(); ++k) {
      ASSERT_TRUE(t->read(static_cast<uint32_t>(k + 1)) && s->go(want[k], "SRC"));
      const std::string_view a = t->raw(), b = src.table->raw();
      ASSERT_EQ(a.substr(0, memo_at), b.substr(0, memo_at)) << "record " << want[k];
      ASSERT_EQ(a.substr(memo_at + 4), b.substr(memo_at + 4)) << "record " << want[k];
      EXPECT_EQ(t->get(opis).text(), src.table->get(opis).text()) << "record " << want[k];
      EXPECT_EQ(t->deleted(), want[k] % 11 == 0);
    }
  }
}

// A table held alone is copied as the moves through it visit it: in the
// order that controls it, past what its filter or SET DELETED hides, the
// older format's texts in its code page; and the area stands at the end of
// the table after, as after the moves.
TEST(CopyRuns, ATableHeldAloneIsCopiedAsItsMovesVisitIt) {
  struct Case {
    const char* what;
    bool ordered, filtered, deleted_hidden, older;
  };
  const Case cases[] = {
      {"physical order", false, false, false, false},
      {"deleted hidden", false, false, true, false},
      {"older format", false, false, true, true},
      {"by a tag", true, false, true, false},
      {"filtered", false, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testkit::TempDir dir;
    Context cx{std::make_shared<TestClock>()};
    cx.set_data_dir(dir.path());
    Session* s = &attach_session(cx);
    fill(*s, 40);
    if (HasFailure()) return;
    s->deleted_hidden = c.deleted_hidden;
    WorkArea& src = *s->area("SRC");
    ASSERT_EQ(src.table->mode(), OpenMode::Exclusive);
    if (c.ordered) ASSERT_TRUE(s->index_on(src, "DESC", "KOD", {}, true));
    if (c.filtered)
      s->set_filter(src, [&] { return src.table->get(0).number() > 25; }, "KOD > 25");
    // What the moves visit, in their order.
    std::vector<std::string> want;
    s->scan(src, [&] {
      want.emplace_back(src.table->raw().substr(0, 1 + 6 + 60));
      return true;
    });
    ASSERT_FALSE(want.empty());
    CopySpec spec;
    spec.fields = {"kod", "nazwa"};
    if (c.older) {
      spec.type = CopyType::Fox2x;
      spec.code_page = text::CodePage::Cp852;
    }
    s->go_top("SRC");
    ASSERT_TRUE(copy_to(*s, "SRC", dir / "dest.dbf", spec)) << cx.errors().last().message;
    EXPECT_TRUE(s->eof("SRC"));
    EXPECT_EQ(s->recno("SRC"), src.table->record_count() + 1);
    auto t = Table::open(dir / "dest.dbf", OpenMode::Shared, cx.errors());
    ASSERT_TRUE(t);
    ASSERT_EQ(t->record_count(), want.size());
    for (uint32_t k = 0; k < want.size(); ++k) {
      ASSERT_TRUE(t->read(k + 1));
      std::string bytes(want[k]);
      if (c.older) {
        const std::string name = text::from_utf8(
            text::to_utf8(bytes.substr(7), text::CodePage::Win1250), text::CodePage::Cp852);
        bytes = bytes.substr(0, 7) + name;
      }
      EXPECT_EQ(t->raw(), bytes) << "record " << k + 1;
    }
  }
}

// Texts side by side go over together in the older format's page, in the
// fields' order or another: each field's bytes are its text in that page.
TEST(CopyRuns, TextsSideBySideComeInTheOlderPage) {
  struct Case {
    const char* what;
    std::vector<std::string> fields;  // empty: every field
  };
  const Case cases[] = {
      {"every field", {}},
      {"reordered", {"c", "a", "b"}},
      {"one left out", {"a", "c"}},
  };
  const std::vector<std::string> a = {"Żółw", "gęś", "abc", ""}, b = {"Łódź ąę", "", "x", "ŚĆŃ"},
                                 c = {"źdźbło", "zwykły", "", "Ó"};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    testkit::TempDir dir;
    Context cx{std::make_shared<TestClock>()};
    cx.set_data_dir(dir.path());
    Session& s = attach_session(cx);
    ASSERT_TRUE(s.create("src",
                         {{"A", 'C', 5, 0}, {"B", 'C', 7, 0}, {"N", 'N', 6, 2}, {"C", 'C', 9, 0}},
                         "SRC"));
    for (size_t r = 0; r < a.size(); ++r) {
      ASSERT_TRUE(s.append_blank());
      ASSERT_TRUE(s.replace({}, {{"a", Value(a[r])},
                                 {"b", Value(b[r])},
                                 {"n", Value(r * 1.5, 2)},
                                 {"c", Value(c[r])}}));
    }
    CopySpec spec;
    spec.fields = k.fields;
    spec.type = CopyType::Fox2x;
    spec.code_page = text::CodePage::Cp852;
    ASSERT_TRUE(copy_to(s, "SRC", dir / "dest.dbf", spec)) << cx.errors().last().message;
    auto t = Table::open(dir / "dest.dbf", OpenMode::Shared, cx.errors());
    ASSERT_TRUE(t);
    ASSERT_EQ(t->record_count(), a.size());
    const std::vector<std::string> names =
        k.fields.empty() ? std::vector<std::string>{"a", "b", "n", "c"} : k.fields;
    for (uint32_t r = 0; r < a.size(); ++r) {
      ASSERT_TRUE(t->read(r + 1));
      std::string want = " ";
      for (const std::string& n : names) {
        if (n == "n") {
          want += text::str(r * 1.5, 6, 2);
          continue;
        }
        const std::string& v = n == "a" ? a[r] : n == "b" ? b[r] : c[r];
        const size_t width = n == "a" ? 5 : n == "b" ? 7 : 9;
        std::string bytes = text::from_utf8(v, text::CodePage::Cp852);
        bytes.resize(width, ' ');
        want += bytes;
      }
      EXPECT_EQ(t->raw(), want) << "record " << r + 1;
    }
  }
}

}  // namespace
}  // namespace qel::store
