// Comments, macros, splitting at ';' and keyword abbreviation.
#include "platform/interp/statement_text.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/interp/reader.h"

namespace qel::interp {
namespace {

// Checks the steps that work on statement text alone: cutting comments, putting in macros,
// splitting at ';' and matching shortened keywords. Each is a plain function from text to a
// result, so no tables, files or interpreter are set up, and the tests can run in any order.
TEST(StatementText, Comments) {
  struct Case {
    const char* line;
    const char* stripped;
  } cases[] = {
      {"* a comment", ""},
      {"   *USE x", ""},
      {"NOTE anything", ""},
      {"note anything", ""},
      {"USE kli && open it", "USE kli "},
      {"? \"a && b\" && c", "? \"a && b\" "},
      {"? [x && y]", "? [x && y]"},
      {"? 2*3", "? 2*3"},
      {"NOTEBOOK = 1", "NOTEBOOK = 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(strip_comment(c.line), c.stripped) << c.line;
}

TEST(StatementText, Macros) {
  std::map<std::string, std::string> vars{{"f", "goods"}, {"n", "3"}};
  // An empty optional marks an unknown name, which is different from a variable holding empty
  // text.
  auto lookup = [&](std::string_view name) -> std::optional<std::string> {
    auto it = vars.find(std::string(name));
    if (it == vars.end()) return std::nullopt;
    return it->second;
  };
  struct Case {
    // A dot ends the macro's name and is used up, so `&f.x` joins into goodsx. An unknown name
    // inside quotes stays as typed.
    const char* in;
    const char* out;
  } cases[] = {
      {"USE &f", "USE goods"},     {"USE &f. ALIAS g", "USE goods ALIAS g"},
      {"USE &f.x", "USE goodsx"},  {"GO &n", "GO 3"},
      {"? \"&f\"", "? \"goods\""}, {"? \"&nothing\"", "? \"&nothing\""},
      {"? a & b", "? a & b"},
  };
  for (const Case& c : cases) EXPECT_EQ(substitute_macros(c.in, lookup).value_or("?"), c.out);
  std::string missing;
  // Outside quotes an unknown name fails the whole line, and the third argument receives the name
  // for the message.
  EXPECT_FALSE(substitute_macros("USE &nothing", lookup, &missing));
  EXPECT_EQ(missing, "nothing");
  // Substituted text is not substituted again.
  vars["loop"] = "&loop";
  EXPECT_EQ(substitute_macros("? &loop", lookup).value_or("?"), "? &loop");
}

TEST(StatementText, SplitsOutsideQuotesAndBrackets) {
  // Blank pieces are dropped, but the others keep their leading blanks.
  EXPECT_EQ(split_statements("USE a; LIST;  ; ? 1"),
            (std::vector<std::string>{"USE a", " LIST", " ? 1"}));
  EXPECT_EQ(split_statements("? \"a;b\"; ? 'c;d'; ? [e;f]; ? f(1;2)"),
            (std::vector<std::string>{"? \"a;b\"", " ? 'c;d'", " ? [e;f]", " ? f(1;2)"}));
  EXPECT_TRUE(split_statements("   ").empty());
}

// At least four letters are needed, or the whole keyword if it is shorter, and every letter given
// must match.
TEST(StatementText, KeywordsCutToFourLetters) {
  struct Case {
    const char* word;
    const char* keyword;
    bool match;
  } cases[] = {
      {"REPL", "REPLACE", true},      {"repla", "REPLACE", true}, {"REP", "REPLACE", false},
      {"REPLACED", "REPLACE", false}, {"USE", "USE", true},       {"US", "USE", false},
      {"next", "NEXT", true},         {"NEX", "NEXT", false},     {"", "ALL", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(abbreviates(c.word, c.keyword), c.match) << c.word << " " << c.keyword;
}

}  // namespace
}  // namespace qel::interp
