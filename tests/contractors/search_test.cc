// The picker's two searches over the customer file: the steps of the search
// as typed and the order each leaves, and "szukaj" walking on, running off
// the end and starting again from the top.
#include "contractors/pickers/search.h"

#include <string>

#include "contractors/contractors_fixture.h"

namespace qel::contractors {
namespace {

class Search : public testing::ContractorsTest {
 protected:
  void SetUp() override {
    ContractorsTest::SetUp();
    customer(12, {{"nazwa", Value("KOWALSKI")},
                  {"nip", Value("526-000-11-22")},
                  {"nip_0", Value(shell::lib::cnv_nip("526-000-11-22"))},
                  {"kod_bis", Value("K-77")}});
    customer(526, {{"nazwa", Value("NOWAK")}, {"nazwa_1", Value("Nowak Jan")}});
    customer(30, {{"nazwa", Value("12 KRZESEŁ")}, {"info", Value("stały klient hurt")}});
    customer(40, {{"nazwa", Value("HURTOWNIA")}, {"nip_0", Value(shell::lib::cnv_nip("PL 777"))}});
  }
  int order() { return s().order_number(*s().area("ODB")); }
  // Typed into the customers' text search: found at `code`, or nothing (-1).
  void expect_text_search(const std::string& typed, double code) {
    SCOPED_TRACE(typed);
    TextSearch ts;
    EXPECT_EQ(ts.press(cx_, Kind::Customers, typed), code >= 0);
    if (code >= 0) {
      EXPECT_EQ(code_now(), code);
    }
  }
};

TEST_F(Search, StepsAsTypedFindInTheirOrderAndLeaveTheLastTagTried) {
  struct Case {
    const char* typed;
    double code;  // -1: none current
    int order;
  } cases[] = {
      {"12", 12, 1},              // the code wins over a short name "12 ..."
      {"12 k", 12, 1},            // VAL() 12 is a code: it wins over the name "12 K..."
      {"krze", -1, 5},            // the name "12 KRZESEŁ" begins with 12, not with KRZE
      {" kow", 12, 2},            // trimmed, capitals, by short name
      {"526-000-11-22", 526, 1},  // leading digits are a code, which wins
      {"5260001122", 12, 6},      // no such code: the normalised tax number
      {"PL 777", 40, 6},          // value 0: never a code
      {"K-7", 12, 5},             // client card code
      {"ZZZ", -1, 5},             // nothing: past the end, in tag 5 order
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const bool found = find_as_typed(cx_, Kind::Customers, c.typed);
    EXPECT_EQ(found, c.code >= 0);
    EXPECT_EQ(code_now(), c.code);
    EXPECT_EQ(order(), c.order);
  }
}

TEST_F(Search, TextSearchWalksOnRunsOffAndStartsAgain) {
  s().set_order(*s().area("ODB"), 1);
  TextSearch ts;
  EXPECT_TRUE(ts.press(cx_, Kind::Customers, "hurt"));
  EXPECT_EQ(code_now(), 30);  // "stały klient hurt" in the notes, code order
  EXPECT_TRUE(ts.press(cx_, Kind::Customers, "hurt"));
  EXPECT_EQ(code_now(), 40);
  EXPECT_FALSE(ts.press(cx_, Kind::Customers, "hurt"));  // after the last match: none current
  EXPECT_TRUE(s().eof("ODB"));
  EXPECT_TRUE(ts.press(cx_, Kind::Customers, "hurt"));  // the press after that: from the top
  EXPECT_EQ(code_now(), 30);
  ts.text_changed();
  EXPECT_TRUE(ts.press(cx_, Kind::Customers, "nowak jan"));
  EXPECT_EQ(code_now(), 526);
}

// "szukaj" in capitals of the short name, the name lines and the notes
// joined as they stand in the record, Polish letters included.
TEST_F(Search, TextSearchMatchesCapitalsOfTheJoinedFields) {
  customer(50, {{"nazwa_2", Value("Zakład w Łodzi")}});
  customer(60, {{"nazwa", Value("ŚLĄSK")}, {"nazwa_4", Value("woj. śląskie, żółte")}});
  customer(70, {{"nazwa_3", Value("x`y{z@w[ q abcdefgŁhijklmnopq")}});
  s().set_order(*s().area("ODB"), 1);
  struct Case {
    std::string typed;
    double code;  // -1: none found
  } cases[] = {
      {"łodzi", 50},
      {"ZAKŁAD W Ł", 50},
      {"ŚLĄSKIE, ŻÓŁTE", 60},
      {"śląsk", 60},
      {"k" + std::string(20, ' ') + "nowak jan", 526},  // NAZWA's padding, then NAZWA_1
      {"☃", -1},                                        // not a letter of the file's page
      {"łodzi zakład", -1},
      // ASCII next to the letters' range, and letters both sides of a
      // Polish one within eight bytes: only a..z become capitals.
      {"x`y{z@w[ q", 70},
      {"X@Y", -1},
      {"X`Y[", -1},
      {"abcdefgłhijklmnopq", 70},
  };
  for (const Case& c : cases) expect_text_search(c.typed, c.code);
}

// Records of plain ASCII are looked at where the text could start: a start
// near a field's end runs on into the next field as they are joined, the
// last name line into the notes after its blanks included.
TEST_F(Search, TextSearchOfAsciiRecordsRunsOnAcrossTheFields) {
  customer(80, {{"nazwa_4", Value("ul. Krotka 5 koniec")}, {"info", Value("poczatek, nr 12-34")}});
  customer(90, {{"nazwa", Value("KONIE")}, {"info", Value("koniek nr 12-35 Konie")}});
  const store::Table& t = *s().area("ODB")->table;
  const int at = t.field_index("nazwa_4");
  ASSERT_GE(at, 0);
  const size_t pad = static_cast<size_t>(t.fields()[static_cast<size_t>(at)].len) - 19;
  s().set_order(*s().area("ODB"), 1);
  struct Case {
    std::string typed;
    double code;  // -1: none found
  } cases[] = {
      {"KONIEC" + std::string(pad, ' ') + "POCZ", 80},  // the blanks of NAZWA_4, then INFO
      {"koniec" + std::string(pad + 1, ' ') + "pocz", -1},
      {"konie", 80},   // both hold it: the first in code order
      {"konieK", 90},  // 80's "koniec" starts it, 90's "koniek" has it
      {"nr 12-3", 80},
      {"-35", 90},
      {"2-34", 80},
      {"k", 12},     // one letter: the first record holding it
      {"35 KONIEX", -1},
      {"5 konie", 80},
  };
  for (const Case& c : cases) expect_text_search(c.typed, c.code);
}

}  // namespace
}  // namespace qel::contractors
