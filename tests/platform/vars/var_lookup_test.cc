// Lookups by name answered from the thread's recent answers: every change
// of what a name holds (made, released, aliased, the store gone and another
// in its place) gives the answer the index gives.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/text/codepage.h"
#include "platform/vars/name_pattern.h"
#include "platform/vars/var_store.h"

namespace qel::vars {
namespace {

TEST(VarLookup, AMissingNameIsFoundOnceMadeAndMissingOnceReleased) {
  VarStore s;
  s.declare("other", Value(1));
  for (const char* spelt : {"mm_r23", "MM_R23", "Mm_R23 "}) {
    EXPECT_EQ(s.find(spelt), nullptr) << spelt;
    s.set("mm_r23", Value(2.5));
    ASSERT_NE(s.find(spelt), nullptr) << spelt;
    EXPECT_EQ(s.find(spelt)->number(), 2.5);
    EXPECT_TRUE(s.release(spelt));
    EXPECT_EQ(s.find(spelt), nullptr) << spelt;
    EXPECT_EQ(s.find("other")->number(), 1);
  }
  s.set("mm_r23", Value(1.0));
  s.release_all();
  EXPECT_EQ(s.find("mm_r23"), nullptr);
  s.declare_array("mm_r23", 2);
  EXPECT_EQ(s.find("mm_r23"), nullptr);  // an array: no scalar
  EXPECT_TRUE(s.is_array("MM_R23"));
}

TEST(VarLookup, AnAliasMadeAfterALookupIsFollowed) {
  VarStore s;
  s.declare("target", Value("t"));
  s.declare("second", Value("own"));
  EXPECT_EQ(s.get("second").text(), "own");
  s.alias("second", "target");
  EXPECT_EQ(s.get("second").text(), "t");
  s.set("SECOND", Value("u"));
  EXPECT_EQ(s.get("target").text(), "u");
}

TEST(VarLookup, AStoreInTheRoomOfAnotherTakesNoneOfItsAnswers) {
  std::optional<VarStore> s;
  s.emplace();
  s->declare("a", Value(1));
  s->declare("b", Value(2));
  EXPECT_EQ(s->find("b")->number(), 2);
  EXPECT_EQ(s->find("c"), nullptr);
  s.emplace();  // the same address, other variables
  s->declare("c", Value(3));
  EXPECT_EQ(s->find("b"), nullptr);
  ASSERT_NE(s->find("c"), nullptr);
  EXPECT_EQ(s->find("c")->number(), 3);
  VarStore t;  // two stores, one name
  t.declare("c", Value(4));
  EXPECT_EQ(s->find("c")->number(), 3);
  EXPECT_EQ(t.find("c")->number(), 4);
}

TEST(VarLookup, ManyNamesOfManyLengthsKeepTheirOwnValues) {
  VarStore s;
  // More names than the recent answers hold, of lengths below, at and past
  // their room, looked up in two spellings and after releases squeezed the slots.
  auto name = [](int i) { return "v" + std::string(static_cast<size_t>(i % 31), 'x') + std::to_string(i); };
  for (int i = 0; i < 600; ++i) s.declare(name(i), Value(i));
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 600; ++i) {
      const std::string n = name(i);
      const Value* v = s.find(round == 1 ? text::upper(n) : n);
      if (round == 2 && i % 3 == 0) {
        EXPECT_EQ(v, nullptr) << n;
        continue;
      }
      ASSERT_NE(v, nullptr) << n;
      EXPECT_EQ(v->number(), i) << n;
    }
    if (round == 1)
      for (int i = 0; i < 600; i += 3) s.release(name(i));
  }
}

TEST(VarLookup, FoldingIntoARoomGivesWhatFoldNameGives) {
  std::string room;
  for (const char* n : {"", " ", "A", "abcdefgh", "ABCDEFGHI", "Mm_Wart_Netto_23", "@[`{Zz",
                        "  Std_Param  ", "ŻÓŁW_abc", "x\xc5\x81y", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAZ"}) {
    fold_name_into(n, room);
    EXPECT_EQ(room, fold_name(n)) << n;
  }
  // Every ASCII byte in each place of a word and past it.
  for (size_t len = 1; len <= 17; ++len)
    for (int c = 1; c < 128; ++c)
      for (size_t at = 0; at < len; ++at) {
        std::string n(len, 'q');
        n[at] = static_cast<char>(c);
        fold_name_into(n, room);
        std::string want = n;
        for (char& ch : want)
          if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        // blanks at either end are dropped
        const size_t b = want.find_first_not_of(' '), e = want.find_last_not_of(' ');
        want = b == std::string::npos ? "" : want.substr(b, e - b + 1);
        ASSERT_EQ(room, want) << len << " " << c << " " << at;
      }
}

}  // namespace
}  // namespace qel::vars
