// What a statement that cannot run reports.
#include "interp_fixture.h"

namespace qel::interp {
namespace {

using Errors = InterpTest;

TEST_F(Errors, NumbersByCause) {
  struct Case {
    const char* statement;
    int number;
  } cases[] = {
      {"FROBNICATE x", err::kUnknownCommand},
      {"REP x WITH 1", err::kUnknownCommand},  // three letters are no abbreviation
      {"123", err::kSyntax},
      {"? 1 +", err::kMissingOperand},
      {"? 'open", err::kSyntax},
      {"? nothing", err::kVariableNotFound},
      {"? nic.pole", err::kAliasNotFound},
      {"? 1 / 0", err::kDivisionByZero},
      {"? 'a' + 1", err::kDataTypeMismatch},
      {"LIST", err::kNoTable},
      {"GO TOP", err::kNoTable},
      {"REPLACE a WITH 1", err::kNoTable},
      {"APPEND BLANK", err::kNoTable},
      {"SKIP IN nic", err::kAliasNotFound},
      {"SELECT 40000", err::kBadWorkArea},
      {"USE x.dbf IN 99999", err::kBadWorkArea},
      {"? 1 2", err::kUnknownPhrase},
      {"x = 1 2", err::kUnknownPhrase},
      {"SAVE x", err::kUnknownPhrase},
      {"STORE 1 x", err::kSyntax},
      {"DO", err::kSyntax},
      {"USE (1)", err::kInvalidPath},
  };
  for (const Case& c : cases) EXPECT_EQ(fails(c.statement), c.number) << c.statement;
}

TEST_F(Errors, TheStatementIsNamed) {
  fails("FROBNICATE  x");
  EXPECT_EQ(cx.errors().last().statement, "FROBNICATE  x");
  EXPECT_NE(cx.errors().last().message.find("FROBNICATE"), std::string::npos);
}

TEST_F(Errors, BlankAndCommentLinesRun) {
  ok({"", "   ", "* USE nothing", "NOTE nothing at all", "&& only a comment", "WAIT", "CLEAR"});
  EXPECT_EQ(cx.errors().count(), 0);
}

TEST_F(Errors, HandlerHearsEachFailureOnce) {
  std::vector<int> heard;
  cx.errors().set_handler([&](const ErrorEvent& e) {
    heard.push_back(e.number);
    return ErrorAction::Continue;
  });
  fails("USE nothing");
  fails("LIST FOR x");
  EXPECT_EQ(heard, (std::vector<int>{err::kFileNotFound, err::kNoTable}));
}

// A command that goes on to its end after something inside it reported an
// error (a damaged page met on a walk, a memo that cannot be read) has
// still failed: the handler hears the error and the statement says so.
TEST_F(Errors, AnErrorInsideAStatementThatFinishesFailsIt) {
  cx.registry().add("damaged", [](Context& c, std::vector<Value>&) {
    c.errors().raise(err::kTableDamaged, "Tabela 'x.dbf' jest uszkodzona.");
    return Value(true);
  });
  make_goods();
  std::vector<int> heard;
  cx.errors().set_handler([&](const ErrorEvent& e) {
    heard.push_back(e.number);
    return ErrorAction::Continue;
  });
  const char* statements[] = {"COUNT FOR damaged() TO n", "? damaged()", "x = damaged()",
                              "REPLACE ALL ilosc WITH IIF(damaged(), 1, 2)", "LIST FOR damaged()"};
  for (const char* s : statements) {
    heard.clear();
    EXPECT_EQ(fails(s), err::kTableDamaged) << s;
    EXPECT_FALSE(heard.empty()) << s;
  }
  ok({"COUNT TO n"});  // the next statement starts clean
}

}  // namespace
}  // namespace qel::interp
