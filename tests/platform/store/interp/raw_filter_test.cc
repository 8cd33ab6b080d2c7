// Filters tested on the record's bytes agree with the evaluator, for every
// comparison form, with SET EXACT on and off, and fall back when the area
// gets another table.
#include <gtest/gtest.h>

#include <string>

#include "interp_fixture.h"
#include "platform/store/interp/raw_filter.h"

namespace qel::interp {
namespace {

class RawFilter : public InterpTest {
 protected:
  void SetUp() override {
    ok({"CREATE TABLE t (kod C(4), znak C(1), nazwa C(10), n N(3))"});
    const char* rows[][3] = {{"AB", "Z", "Śruba"}, {"ABCD", " ", "Nakrętka"}, {"A", "Z", "x"},
                             {"", "z", "Wkręt"},   {"ABC", "Y", "ab?"},       {"B", "Z", "AB"}};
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
    ok({"SET FILTER TO"});
    return out;
  }
};

TEST_F(RawFilter, AgreesWithTheEvaluator) {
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
                         "kod == 'AB  '"};
  for (const char* exact : {"OFF", "ON"}) {
    ok({std::string("SET EXACT ") + exact});
    for (const char* c : conds) {
      // `.AND. .T.` is not a shape the byte test takes: the evaluator decides.
      EXPECT_EQ(seen(c), seen(std::string("(") + c + ") .AND. .T.")) << c << " EXACT " << exact;
    }
  }
  ok({"SET EXACT OFF"});
  EXPECT_EQ(seen("kod = 'AB'"), "1,2,5");
  EXPECT_EQ(seen("kod == 'AB  '"), "1");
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
    EXPECT_EQ(static_cast<bool>(store::raw_filter(*e, wa, *cx.session, [] { return true; })), c.raw)
        << c.cond;
  }
}

}  // namespace
}  // namespace qel::interp
