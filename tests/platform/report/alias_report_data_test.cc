// Report data from a store alias: the demo layout printed from a table
// gives the same pages as from memory; rows follow the alias's order,
// filter and a FOR condition; what is missing is reported.
#include "platform/report/alias_report_data.h"

#include <gtest/gtest.h>

#include "platform/interp/interpreter.h"
#include "sales_table.h"
#include "testkit/temp_dir.h"

namespace qel::report {
namespace {

// The texts of a document's pages, blanks trimmed (fields come padded).
// "½" is not in Windows-1250: a table holds "?" in its place.
std::vector<std::vector<std::string>> page_texts(const Document& doc) {
  std::vector<std::vector<std::string>> out;
  for (const Page& p : doc.pages) {
    out.emplace_back();
    for (const auto& op : p.ops) {
      const auto* t = std::get_if<TextOp>(&op);
      if (!t) continue;
      std::string s = text::alltrim(t->text);
      for (size_t at; (at = s.find("½")) != std::string::npos;) s.replace(at, 2, "?");
      out.back().push_back(s);
    }
  }
  return out;
}

class AliasReportDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testing::open_sales(cx, dir.path())); }
  void run(const std::string& statement) {
    ASSERT_TRUE(sh.run(statement)) << statement << ": " << cx.errors().last().message;
  }
  // The rows a data source gives, by one expression.
  std::vector<std::string> rows(AliasReportData& data, const std::string& what = "indeks") {
    std::vector<std::string> out;
    if (!data.prepare(layout)) return out;
    while (data.next()) out.push_back(text::alltrim(data.evaluate(what).value_or(Value()).text()));
    return out;
  }

  testkit::TempDir dir;
  Context cx{std::make_shared<TestClock>()};
  interp::Interpreter sh{cx};
  Layout layout = [] {
    Layout l;
    l.alias = "sprzedaz";
    return l;
  }();
};

TEST_F(AliasReportDataTest, TheDemoPrintsTheSameFromTheStoreAsFromMemory) {
  ErrorSink errors;
  const auto from_memory = testing::render_demo(errors);
  ASSERT_TRUE(from_memory) << errors.last().message;
  const auto demo = read_layout(testing::demo_layout_path(), cx.errors());
  ASSERT_TRUE(demo);
  AliasReportData data(cx);
  const auto from_store = render(*demo, data);
  ASSERT_TRUE(from_store) << cx.errors().last().message;
  EXPECT_EQ(from_store->pages.size(), 2u);
  EXPECT_EQ(page_texts(*from_store), page_texts(*from_memory));
  EXPECT_EQ(data.rows(), 60);
  EXPECT_TRUE(cx.session->eof("sprzedaz"));  // printing leaves the alias at its end
}

TEST_F(AliasReportDataTest, RowsFollowTheOrderFilterDeletedAndFor) {
  run("GO BOTTOM");
  run("DELETE");  // the last of K2 in the tag's order: 100159
  run("SET FILTER TO ilosc > 5");
  AliasReportData filtered(cx);
  // Quantities 1 + i % 7 exceed 5 on lines 5, 6, 12, 13, …
  std::vector<std::string> expected;
  for (int i = 0; i < 59; ++i)
    if (1 + i % 7 > 5) expected.push_back(std::to_string(100100 + i));
  EXPECT_EQ(rows(filtered), expected);

  run("SET FILTER TO");
  AliasReportData k1(cx, "kontr = 'K1' AND cena > 10");
  expected.clear();
  for (int i = 20; i < 40; ++i)
    if (2.5 + (i % 5) * 3.25 > 10) expected.push_back(std::to_string(100100 + i));
  EXPECT_EQ(rows(k1), expected);
  EXPECT_FALSE(k1.failed());

  run("SET ORDER TO 0");  // physical: the table was written in reverse
  AliasReportData physical(cx, "kontr = 'K0'");
  std::vector<std::string> got = rows(physical);
  ASSERT_EQ(got.size(), 20u);
  EXPECT_EQ(got.front(), "100119");
  EXPECT_EQ(got.back(), "100100");
}

TEST_F(AliasReportDataTest, ExpressionsSeeTheAliasAndTheVariablesWhateverIsCurrent) {
  run("PUBLIC m_narzut");
  run("m_narzut = 2");
  run("SELECT 0");  // another area is current while the report runs
  const int current = cx.session->current();
  AliasReportData data(cx);
  ASSERT_TRUE(data.prepare(layout));
  ASSERT_TRUE(data.next());
  EXPECT_EQ(data.evaluate("ilosc * cena * m_narzut")->number(), 1 * 2.5 * 2);
  EXPECT_EQ(text::alltrim(data.field("kontr_opis")->text()), "Hurtownia Łódź");
  EXPECT_EQ(data.field("m_firma")->text(), "Firma Handlowa „Zażółć” Sp. z o.o.");
  EXPECT_EQ(data.evaluate("RECNO()")->number(), 60);  // the first line, written last
  EXPECT_EQ(cx.session->current(), current);
}

TEST_F(AliasReportDataTest, WhatIsMissingIsReported) {
  struct Case {
    std::string alias, for_condition, variable;
    int error;
  };
  for (const Case& c : std::vector<Case>{{"brak", "", "", err::kAliasNotFound},
                                         {"", "", "m_brak", err::kVariableNotFound},
                                         {"", "ilosc >", "", err::kMissingOperand}}) {
    cx.errors().clear();
    Layout l = layout;
    if (!c.variable.empty()) l.variables = {"m_firma", c.variable};
    AliasReportData data(cx, c.for_condition, c.alias);
    EXPECT_FALSE(data.prepare(l)) << c.error;
    EXPECT_EQ(cx.errors().last().number, c.error);
    EXPECT_FALSE(data.next());
  }
  run("SELECT 0");
  AliasReportData none(cx);
  Layout no_alias;
  EXPECT_FALSE(none.prepare(no_alias));
  EXPECT_EQ(cx.errors().last().number, err::kNoTable);
}

TEST_F(AliasReportDataTest, AForThatFailsOnARowEndsTheRows) {
  AliasReportData data(cx, "IIF(kontr = 'K1', nazwa, .T.)");  // text where a condition belongs
  EXPECT_EQ(rows(data).size(), 20u);
  EXPECT_TRUE(data.failed());
  EXPECT_EQ(cx.errors().last().number, err::kDataTypeMismatch);
}

}  // namespace
}  // namespace qel::report
