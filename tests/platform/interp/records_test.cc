// REPLACE, DELETE, RECALL with scopes, FOR and WHILE; GO, SKIP, LOCATE/CONTINUE.
#include "interp_fixture.h"

namespace qel::interp {
namespace {

// Runs the commands that change or move between records as program text and checks the stored
// columns, the record pointer and the error codes. SetUp builds the five-record goods table anew
// for each test, so tests share nothing. Within a test the statements do share the pointer,
// deletion marks and SET options, and most expected results depend on where the statement before
// left them.
class Records : public InterpTest {
 protected:
  void SetUp() override { make_goods(); }
  // Asks through the language, so the answer is for the selected area; at the end of the five
  // records it is 6.
  double recno() { return eval("RECNO()").number(); }
};

struct ScopeCase {
  const char* before;  // statements run first ("" none)
  const char* statement;
  std::vector<double> ilosc;  // ILOSC of records 1..5 afterwards
  double recno;               // the record pointer afterwards (6 = EOF)
};

// With no scope REPLACE takes the current record; a FOR alone widens that to all records, a WHILE
// alone to the rest. NEXT counts the records that FOR rejects: NEXT 3 from record 2 covers 2, 3
// and 4, though kod 3 is left as it was. A scope that runs out of records ends at 6, while NEXT
// stops on its last record and WHILE on the first that fails, here record 4 with ILOSC 0.
TEST_F(Records, ReplaceFollowsScopeForAndWhile) {
  // ILOSC starts as 2 3 4 0 6; KOD is 1..5.
  const ScopeCase cases[] = {
      {"GO 2", "REPLACE ilosc WITH 9", {2, 9, 4, 0, 6}, 2},
      {"GO 2", "REPLACE ALL ilosc WITH 9", {9, 9, 9, 9, 9}, 6},
      {"GO 2", "REPLACE ilosc WITH 9 NEXT 2", {2, 9, 9, 0, 6}, 3},
      {"GO 2", "REPLACE ilosc WITH 9 NEXT 0", {2, 3, 4, 0, 6}, 2},
      {"GO 2", "REPLACE ilosc WITH 9 REST", {2, 9, 9, 9, 9}, 6},
      {"GO 2", "REPLACE ilosc WITH 9 RECORD 4", {2, 3, 4, 9, 6}, 4},
      {"GO 2", "REPLACE ilosc WITH 9 FOR kod > 3", {2, 3, 4, 9, 9}, 6},
      {"GO 2", "REPLACE ilosc WITH 9 WHILE ilosc > 0", {2, 9, 9, 0, 6}, 4},
      {"GO 2", "REPLACE ilosc WITH 9 NEXT 3 FOR kod <> 3", {2, 9, 4, 9, 6}, 4},
      {"GO 2", "repl all ilosc with kod for mod(kod, 2) = 0", {2, 2, 4, 4, 6}, 6},
      {"GO BOTTOM", "REPLACE ilosc WITH 9 WHILE .T. FOR kod = 5", {2, 3, 4, 0, 9}, 6},
  };
  for (const ScopeCase& c : cases) {
    SCOPED_TRACE(c.statement);
    // Restores 2 3 4 0 6 for each case. This must come before c.before, because REPLACE ALL leaves
    // the pointer at the end.
    ok({"REPLACE ALL ilosc WITH IIF(kod = 4, 0, kod + 1)", c.before, c.statement});
    // column() puts the pointer back, as the check of recno() after it still sees where the
    // statement ended.
    EXPECT_EQ(column("ilosc"), c.ilosc);
    EXPECT_EQ(recno(), c.recno);
  }
}

TEST_F(Records, ReplaceHiddenRecordsStayAlone) {
  ok({"SET DELETED ON", "GO 3", "DELETE", "REPLACE ALL ilosc WITH 9"});
  // Record 3 keeps its 4. column() lists it even with DELETED ON, so the untouched value can be
  // checked.
  EXPECT_EQ(column("ilosc"), (std::vector<double>{9, 9, 4, 9, 9}));
  ok({"SET DELETED OFF", "REPLACE ALL ilosc WITH 7"});
  EXPECT_EQ(column("ilosc"), (std::vector<double>{7, 7, 7, 7, 7}));
}

TEST_F(Records, ReplaceSeveralFieldsInTurn) {
  // ILOSC of record 2 goes from 3 to 6 and CENA then takes 6; expressions worked out from the old
  // record would give CENA 3.
  ok({"GO 2", "REPLACE ilosc WITH ilosc * 2, cena WITH ilosc ADDITIVE"});
  EXPECT_EQ(eval("ilosc").number(), 6);
  EXPECT_EQ(eval("cena").number(), 6);  // the second expression sees the first's result
  ok({"REPLACE nazwa WITH 'Żółw' + ' ąę'"});
  EXPECT_EQ(eval("RTRIM(nazwa)").text(), "Żółw ąę");
}

// Two areas on one table stand for two stations: what one writes, the
// other's command reads again under its own lock before it computes.
TEST_F(Records, CommandsReadTheRecordAgainUnderTheirLock) {
  struct Case {
    const char* other;  // run in the second area, on record 2
    const char* here;   // then in the first area, which read record 2 before
    double ilosc;
    bool deleted;
  } cases[] = {
      {"REPLACE ilosc WITH ilosc + 1", "REPLACE ilosc WITH ilosc + 1", 5, false},
      {"REPLACE ilosc WITH ilosc + 1", "REPLACE ilosc WITH 9 NEXT 1 FOR ilosc = 3", 4, false},
      {"DELETE", "REPLACE ilosc WITH ilosc + 1", 4, true},
      {"REPLACE ilosc WITH 7", "DELETE", 7, true},
      {"DELETE", "REPLACE cena WITH 1, ilosc WITH ilosc * 2", 6, true},
  };
  // DELETED is OFF so that a record marked by one area stays within reach of the other's command.
  ok({"SET DELETED OFF", "USE goods SHARED", "USE goods AGAIN ALIAS g2 IN 2 SHARED"});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.other) + " / " + c.here);
    // Both areas read record 2 with ILOSC 3 before the second one writes, which leaves the first
    // with an old copy. The UNLOCK after c.other lets the first area take its own lock. In the
    // first case 3 becomes 4 and then 5; computing from the old copy would give 4. The closing GO
    // 2 in area 2 reads the outcome through the other handle.
    ok({"SELECT 1", "GO 2", "RECALL", "REPLACE ilosc WITH 3", "SELECT 2", "GO 2", "SELECT 1",
        "GO 2", "SELECT 2", c.other, "UNLOCK", "SELECT 1", c.here, "UNLOCK", "SELECT 2", "GO 2"});
    EXPECT_EQ(eval("ilosc").number(), c.ilosc);
    EXPECT_EQ(eval("DELETED()").logical(), c.deleted);
  }
}

// In each statement the value 7 for ILOSC is good and a later field fails, so finding 3 still in
// record 2 shows that no field is written until all have been computed and fitted.
TEST_F(Records, ReplaceOfSeveralFieldsChangesAllOrNothing) {
  ok({"GO 2"});
  EXPECT_EQ(fails("REPLACE ilosc WITH 7, cena WITH 'x'"), err::kDataTypeMismatch);
  EXPECT_EQ(fails("REPLACE ilosc WITH 7, nazwa WITH 'y', cena WITH 1 / 0"), err::kDivisionByZero);
  EXPECT_EQ(fails("REPLACE ilosc WITH 7, kod WITH 100000"), err::kNumericOverflow);
  EXPECT_EQ(column("ilosc"), (std::vector<double>{2, 3, 4, 0, 6}));
  EXPECT_EQ(eval("RTRIM(nazwa)").text(), "Nakrętka");
}

TEST_F(Records, ReplaceInAnotherArea) {
  // The first REPLACE names the area with IN, the second with the field's prefix. KOD comes from
  // the current goods record, which is 1, so X becomes 5 + 1.
  ok({"SELECT 2", "CREATE TABLE other (x N(3))", "APPEND BLANK", "SELECT goods",
      "REPLACE x WITH 5 IN other", "REPLACE other.x WITH other.x + kod"});
  EXPECT_EQ(eval("other.x").number(), 6);
  EXPECT_EQ(eval("ALIAS()").text(), "GOODS");
}

TEST_F(Records, ReplaceFailuresLeaveRecords) {
  EXPECT_EQ(fails("REPLACE nothing WITH 1"), err::kFieldNotFound);
  EXPECT_EQ(fails("REPLACE ALL ilosc WITH 'x'"), err::kDataTypeMismatch);
  EXPECT_EQ(fails("REPLACE ilosc WITH 1000000"), err::kNumericOverflow);
  EXPECT_EQ(fails("REPLACE ilosc 5"), err::kSyntax);
  EXPECT_EQ(fails("REPLACE ilosc WITH 5 NEXT"), err::kMissingOperand);
  EXPECT_EQ(fails("REPLACE ilosc WITH 5 ALL ALL"), err::kUnknownPhrase);
  EXPECT_EQ(fails("REPLACE ilosc WITH 5 FOR kod"), err::kDataTypeMismatch);
  // Holds for the ALL form as well: the failing statement changes none of the five records.
  EXPECT_EQ(column("ilosc"), (std::vector<double>{2, 3, 4, 0, 6}));
}

TEST_F(Records, DeleteAndRecallScopes) {
  // ILOSC is above 3 in records 3 and 5, so two get marked. DELETED stays OFF, or COUNT FOR
  // DELETED() would not meet them.
  ok({"SET DELETED OFF", "DELETE FOR ilosc > 3"});
  EXPECT_EQ(eval("DELETED()").logical(), false);  // at EOF
  ok({"COUNT FOR DELETED() TO n"});
  EXPECT_EQ(cx.vars->get("n").number(), 2);
  ok({"GO 3", "RECALL", "COUNT FOR DELETED() TO n"});
  EXPECT_EQ(cx.vars->get("n").number(), 1);
  ok({"SET DELETED ON", "COUNT TO n"});
  EXPECT_EQ(cx.vars->get("n").number(), 4);
  ok({"RECALL ALL", "COUNT TO n"});
  EXPECT_EQ(cx.vars->get("n").number(), 4);  // hidden records are outside every scope
  ok({"SET DELETED OFF", "RECALL ALL", "SET DELETED ON", "COUNT TO n"});
  EXPECT_EQ(cx.vars->get("n").number(), 5);
}

TEST_F(Records, GoAndSkip) {
  ok({"GO BOTTOM"});
  EXPECT_EQ(recno(), 5);
  ok({"SKIP -2"});
  EXPECT_EQ(recno(), 3);
  ok({"GOTO 1", "SKIP", "SKIP 2"});
  EXPECT_EQ(recno(), 4);
  // GO takes an expression, here 2 + 3. SKIP from the last record reaches the end without an
  // error; only the next SKIP, begun at the end, fails.
  ok({"n = 2", "GO n + 3", "SKIP"});
  EXPECT_TRUE(eval("EOF()").logical());
  EXPECT_EQ(fails("SKIP"), err::kEndOfFile);
  EXPECT_EQ(fails("GO 99"), err::kRecordOutOfRange);
  EXPECT_EQ(fails("GO 'x'"), err::kDataTypeMismatch);
  // Stepping back from the first record sets BOF() but leaves the pointer on record 1.
  ok({"GO TOP", "SKIP -1"});
  EXPECT_TRUE(eval("BOF()").logical());
  EXPECT_EQ(recno(), 1);
}

TEST_F(Records, LocateAndContinue) {
  ok({"LOCATE FOR ilosc > 3"});
  EXPECT_TRUE(eval("FOUND()").logical());
  EXPECT_EQ(recno(), 3);
  ok({"CONTINUE"});
  EXPECT_EQ(recno(), 5);
  ok({"CONTINUE"});
  EXPECT_FALSE(eval("FOUND()").logical());
  EXPECT_TRUE(eval("EOF()").logical());
  // The search starts at record 2 and finds 2, then 3. CONTINUE keeps the WHILE, so ILOSC 0 in
  // record 4 ends it there and not at the end of the table.
  ok({"GO 2", "LOCATE FOR kod > 1 WHILE ilosc > 2", "CONTINUE", "CONTINUE"});
  EXPECT_FALSE(eval("FOUND()").logical());
  EXPECT_EQ(recno(), 4);  // the WHILE stopped there
  // An unsuccessful NEXT 2 from record 1 stops on record 2, the last one looked at.
  ok({"GO 1", "LOCATE NEXT 2 FOR kod = 5"});
  EXPECT_FALSE(eval("FOUND()").logical());
  EXPECT_EQ(recno(), 2);
  ok({"LOCATE FOR nazwa = 'Wk'"});
  EXPECT_EQ(recno(), 4);
  // The literal is padded to the 12 characters of NAZWA, because == does not accept a mere prefix
  // as = does in the search above.
  ok({"LOCA FOR UPPER(nazwa) == 'GWÓŹDŹ      '"});
  EXPECT_EQ(recno(), 5);
}

TEST_F(Records, ContinueNeedsLocateInThisArea) {
  // No LOCATE has run yet. Below, area 2 has no open table, and that is reported although goods
  // has a search to continue.
  EXPECT_EQ(fails("CONTINUE"), err::kSyntax);
  ok({"LOCATE FOR kod = 2", "SELECT 2"});
  EXPECT_EQ(fails("CONTINUE"), err::kNoTable);
}

TEST_F(Records, AppendBlankIn) {
  // The new record becomes current in goods although area 2 was selected when it was added.
  ok({"SELECT 2", "APPEND BLANK IN goods", "SELECT goods"});
  EXPECT_EQ(eval("RECCOUNT()").number(), 6);
  EXPECT_EQ(recno(), 6);
  EXPECT_EQ(fails("APPEND"), err::kUnknownPhrase);
}

}  // namespace
}  // namespace qel::interp
