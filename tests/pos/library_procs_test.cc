// The small library procedures reached by name: the working date, the
// line-break converter, the pattern comparison and the producer-code layout
// the goods grids show.
#include "pos/common/library_procs.h"

#include "pos_fixture.h"
#include "shell/lib/register_lib.h"

namespace qel::pos {
namespace {

// Uses the fixture unchanged; what a single test needs on top of it, that test declares itself.
class LibraryProcs : public testing::PosTest {};

TEST_F(LibraryProcs, WorkingDateStaysThatOfTheStart) {
  clock_->set(*DateTime::from_parts(2024, 3, 5, 23, 59, 0));
  set("glob_dzis", Value(clock_->today()));
  // Two minutes later the clock is on 6 March while glob_dzis still holds the 5th, so an sdate
  // that read the clock would fail.
  clock_->set(*DateTime::from_parts(2024, 3, 6, 0, 1, 0));
  EXPECT_EQ(call("sdate", {}).date(), *Date::from_ymd(2024, 3, 5));
}

TEST_F(LibraryProcs, LineBreaksAndPatterns) {
  EXPECT_EQ(call("cnv_kres", {Value("a|b|c")}).text(), "a\rb\rc");
  struct Case {
    const char* text;
    const char* pattern;
    int len;
    bool match;
  };
  for (const Case& c : std::vector<Case>{{"ABCD", "A?C?", 4, true},
                                         {"AXCY", "A?C?", 4, true},
                                         {"ABDD", "A?C?", 4, false},
                                         {"A   ", "A???", 4, true},
                                         {"AB  ", "A   ", 4, false},
                                         {"A", "A ??", 4, true},
                                         {"ŁÓD", "ŁÓ?", 3, true},
                                         {"XYZ", "???", 0, true}})
    EXPECT_EQ(call("comp_str", {Value(c.text), Value(c.pattern), Value(c.len)}).logical(), c.match)
        << c.text << " / " << c.pattern;
}

TEST_F(LibraryProcs, ProducerCodeLayouts) {
  shell::settings::declare_group(cx_, shell::settings::groups::kIndUkl);
  shell::lib::register_text_functions(cx_.registry());
  // Letter A, in either case, groups by 3-3-2-2 and the rest, with no dash after the last
  // character. The first result has 21 characters, so the width 20 does not cut it; without a
  // letter the code is only filled with blanks to 20.
  for (const auto& [code, letter, shown] :
       std::vector<std::tuple<const char*, const char*, const char*>>{
           {"ABCDEFGHIJKLMNOPQ", "A", "ABC-DEF-GH-IJ-KLMNOPQ"},
           {"ABCD", "A", "ABC-D"},
           {"ABCD", "a", "ABC-D"},
           {"ABCD", "", "ABCD                "}})
    EXPECT_EQ(call("cnv_prod", {Value(code), Value(letter), Value(20)}).text(), shown)
        << code << " " << letter;
}

}  // namespace
}  // namespace qel::pos
