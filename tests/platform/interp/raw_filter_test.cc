// Filters tested on the record's bytes agree with the evaluator, for every
// comparison form, with SET EXACT on and off, and fall back when the area
// gets another table.
#include <gtest/gtest.h>

#include <string>

#include "interp_fixture.h"
#include "platform/interp/raw_filter.h"

namespace qel::interp {
namespace {

// Checks that testing a filter on the stored bytes hides the same records as the evaluator does.
// SetUp fills a six-record table and leaves it open in the current area; seen() sets a condition,
// scans, and returns the visible record numbers as text. The tests run each condition twice, once
// plain and once with `.AND. .T.` added, a shape that byte_filter() refuses, so the two lists come
// by different routes and must be equal. Later tests add deleted records, locks and changes made
// in mid-scan.
class RawFilter : public InterpTest {
 protected:
  void SetUp() override {
    ok({"CREATE TABLE t (kod C(4), znak C(1), nazwa C(10), n N(3))"});
    const char* rows[][3] = {{"AB", "Z", "Śruba"}, {"ABCD", " ", "Nakrętka"}, {"A", "Z", "x"},
                             {"", "z", "Wkręt"},   {"ABC", "Y", "ab?"},       {"B", "Z", "AB"}};
    // APPEND BLANK leaves the pointer on the new record, so the unscoped REPLACE fills just that
    // one and record numbers follow the order of rows.
    for (auto& r : rows)
      ok({"APPEND BLANK", std::string("REPLACE kod WITH '") + r[0] + "', znak WITH '" + r[1] +
                              "', nazwa WITH '" + r[2] + "'"});
  }
  // Visible records under the filter, as "1,3,…".
  std::string seen(const std::string& cond) {
    ok({"SET FILTER TO " + cond});
    std::string out;
    cx.session->scan(*cx.session->cur(), [&] {
      out += (out.empty() ? "" : ",") + std::to_string(cx.session->recno());
      return true;
    });
    // Drops the filter before returning, so the statements that a test runs next meet every record
    // again.
    ok({"SET FILTER TO"});
    return out;
  }
};

TEST_F(RawFilter, AgreesWithTheEvaluator) {
  // Literals shorter than, equal to and longer than the four bytes of kod exercise blank padding:
  // 'AB' is stored as 'AB  '. A few, such as 'ab?', are refused by the byte test, so both sides
  // then use the evaluator.
  const char* conds[] = {"kod = 'AB'",
                         "kod == 'AB'",
                         "kod = ''",
                         "kod == ''",
                         "kod = 'ABCDE'",
                         "kod != 'AB'",
                         "kod # 'A'",
                         "kod <> 'ABC'",
                         "znak = 'Z'",
                         "t.znak = 'Z' .AND. kod = 'A'",
                         "znak = 'Y' .OR. kod == 'B   '",
                         ".NOT. znak = 'Z'",
                         "nazwa = 'AB'",
                         "nazwa = 'ab?'",
                         "kod = 'AB  '",
                         "kod == 'AB  '",
                         "kod = 'ABCD  '",
                         "kod = 'ABCD X'",
                         "kod == 'ABCD'",
                         "znak = ' '"};
  for (const char* exact : {"OFF", "ON"}) {
    ok({std::string("SET EXACT ") + exact});
    for (const char* c : conds) {
      // `.AND. .T.` is not a shape the byte test takes: the evaluator decides.
      EXPECT_EQ(seen(c), seen(std::string("(") + c + ") .AND. .T.")) << c << " EXACT " << exact;
    }
  }
  // The loop ended with EXACT ON. The fixed lists below catch an error shared by both routes,
  // which comparing them with each other would miss.
  ok({"SET EXACT OFF"});
  // With EXACT OFF the right side need only be a prefix: AB, ABCD and ABC match, which are records
  // 1, 2 and 5.
  EXPECT_EQ(seen("kod = 'AB'"), "1,2,5");
  EXPECT_EQ(seen("kod == 'AB  '"), "1");
}

// Moves forward pass over hidden records without loading them when the
// table's records are held in memory: what they visit, where they end and
// what a body changing records ahead leaves must be what the evaluator gives.
TEST_F(RawFilter, PassesOverHiddenRecordsAsTheEvaluator) {
  // Marks records 1, 3 and 6. As the filter hides record 5 ('Y'), DELETED ON leaves 2,4 and
  // DELETED OFF leaves 1,2,3,4,6.
  ok({"GO 1", "DELETE", "GO 6", "DELETE", "GO 3", "DELETE", "USE"});
  struct Case {
    const char* use;
    bool flock;
    const char* deleted;
    const char* seen;
  } cases[] = {
      {"USE t EXCLUSIVE", false, "ON", "2,4"}, {"USE t EXCLUSIVE", false, "OFF", "1,2,3,4,6"},
      {"USE t SHARED", false, "ON", "2,4"},    {"USE t SHARED", false, "OFF", "1,2,3,4,6"},
      {"USE t SHARED", true, "ON", "2,4"},     {"USE t SHARED", true, "OFF", "1,2,3,4,6"}};
  store::Session& s = *cx.session;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.use) + (c.flock ? " FLOCK" : "") + " DELETED " + c.deleted);
    ok({c.use, std::string("SET DELETED ") + c.deleted});
    if (c.flock) {
      ASSERT_TRUE(s.flock());
    }
    // Takes the text after the last comma, so "2,4" gives "4": the record where a step back from
    // the end must land.
    const std::string all = c.seen, last = all.substr(all.rfind(',') + 1);
    for (const char* cond : {"znak # 'Y'", "(znak # 'Y') .AND. .T."}) {
      SCOPED_TRACE(cond);
      EXPECT_EQ(seen(cond), c.seen);
      ok({std::string("SET FILTER TO ") + cond, "GO TOP"});
      std::string moves;
      // The step past the last visible record still succeeds and only sets eof(), so the ASSERT
      // holds on the final turn too.
      while (!s.eof()) {
        moves += (moves.empty() ? "" : ",") + std::to_string(s.recno());
        ASSERT_TRUE(s.skip());
      }
      EXPECT_EQ(moves, c.seen);
      // The end position is the record count plus one, 6 + 1, however many records at the tail are
      // hidden.
      EXPECT_EQ(s.recno(), 7u);
      ASSERT_TRUE(s.skip(-1));
      EXPECT_EQ(std::to_string(s.recno()), last);
      ok({"SET FILTER TO"});
    }
    ok({"UNLOCK", "USE"});
  }
  // The body changes records ahead: the first visited one marks record 4
  // (now 'z') and deletes record 5; another handle's change shows as well.
  for (const char* use : {"USE t EXCLUSIVE", "USE t SHARED"}) {
    for (const char* cond : {"znak = 'Z'", "znak = 'Z' .AND. .T."}) {
      SCOPED_TRACE(std::string(use) + ": " + cond);
      // Undoes what the previous round's body did to records 4 and 5. DELETED must be OFF for
      // RECALL ALL, since a hidden record is outside its scope.
      ok({"CLOSE TABLES ALL", use, "SET DELETED OFF", "RECALL ALL", "SET DELETED ON", "GO 4",
          "REPLACE znak WITH 'z'", "GO 5", "REPLACE znak WITH 'Z'",
          std::string("SET FILTER TO ") + cond});
      std::string visits;
      bool first = true;
      s.scan(*s.cur(), [&] {
        visits += (visits.empty() ? "" : ",") + std::to_string(s.recno());
        if (first) {
          first = false;
          // GO 1 puts the pointer back on the record being visited after the edits ahead of it.
          ok({"GO 4", "REPLACE znak WITH 'Z'", "GO 5", "DELETE", "GO 1"});
        }
        return true;
      });
      // At the start 1, 3, 5 and 6 match. The body makes 4 match and hides 5, so a list of matches
      // fixed before the walk would wrongly give 1,3,5,6.
      EXPECT_EQ(visits, "1,3,4,6");
    }
  }
  // IN 2 leaves area 1 current, so the filter belongs to the first handle. Record 2 alone fails it
  // when the scan begins.
  ok({"CLOSE TABLES ALL", "USE t SHARED", "SET DELETED OFF", "RECALL ALL", "SET DELETED ON",
      "REPLACE ALL znak WITH 'Z'", "GO 2", "REPLACE znak WITH ' '",
      "USE t AGAIN ALIAS t2 IN 2 SHARED", "SET FILTER TO znak = 'Z'"});
  std::string visits;
  s.scan(*s.cur(), [&] {
    visits += (visits.empty() ? "" : ",") + std::to_string(s.recno());
    // The write goes through the second handle while record 1 is visited; SELECT 1 then restores
    // the area being scanned.
    if (s.recno() == 1) ok({"SELECT 2", "GO 2", "REPLACE znak WITH 'Z'", "SELECT 1"});
    return true;
  });
  EXPECT_EQ(visits, "1,2,3,4,5,6");
}

TEST_F(RawFilter, TakesOnlyTheShapesItKnows) {
  struct Case {
    const char* cond;
    bool raw;
  } cases[] = {{"kod = 'AB'", true},    {"t.kod == 'A' .OR. .NOT. znak # 'Z'", true},
               {"kod = 'ĄB'", false},   {"kod = 'A?'", false},
               {"'AB' = kod", false},   {"n = 3", false},
               {"x.kod = 'AB'", false}, {"kod = 'AB' .AND. .T.", false},
               {"kod > 'AB'", false},   {"UPPER(kod) = 'AB'", false}};
  store::WorkArea& wa = *cx.session->cur();
  for (const Case& c : cases) {
    auto e = expr::Expression::compile(c.cond, cx.errors());
    ASSERT_TRUE(e) << c.cond;
    // A null result means that the shape is left to the evaluator, not that the condition is bad:
    // each one compiled above. Refused here are a non-ASCII letter or '?' in the literal, a
    // literal on the left, a numeric field, a foreign alias, a logical constant, '>' and a
    // function call.
    EXPECT_EQ(store::byte_filter(*e, wa) != nullptr, c.raw) << c.cond;
  }
}

}  // namespace
}  // namespace qel::interp
