#include "platform/report/engine.h"

#include <gtest/gtest.h>

#include "platform/report/layout_reader.h"
#include "platform/text/codepage.h"
#include "table_data.h"
#include "testkit/temp_dir.h"

namespace qel::report {
namespace {

using testing::Row;
using testing::TableData;
using Lines = std::vector<std::string>;

Layout parse(const std::string& xml) {
  ErrorSink errors;
  auto l = parse_layout(xml, errors);
  EXPECT_TRUE(l) << errors.last().message;
  return l ? *l : Layout{};
}

// The texts of a page, trimmed, in drawing order.
Lines texts(const Page& p) {
  Lines out;
  for (const Op& op : p.ops)
    if (const auto* t = std::get_if<TextOp>(&op)) out.push_back(text::alltrim(t->text));
  return out;
}

// The top of every text op that reads `s`, to see where bands landed.
std::vector<double> tops_of(const Page& p, const std::string& s) {
  std::vector<double> out;
  for (const Op& op : p.ops)
    if (const auto* t = std::get_if<TextOp>(&op); t && text::alltrim(t->text) == s)
      out.push_back(t->r.y);
  return out;
}

std::vector<Row> turnover() {
  const std::pair<const char*, double> lines[] = {{"Alfa", 10.5}, {"Alfa", 20},   {"Alfa", 30},
                                                  {"Beta", 5},    {"Beta", 7.25}, {"Żuraw", 100}};
  std::vector<Row> rows;
  for (const auto& [k, v] : lines) rows.push_back({{"kontr", Value(k)}, {"wartosc", Value(v, 2)}});
  return rows;
}

class Engine : public ::testing::Test {
 protected:
  std::optional<Document> run(const Layout& l, TableData& d) { return render(l, d); }
  ErrorSink errors_;
};

TEST_F(Engine, GroupsAndTotals) {
  const Layout l = parse(R"(<report name="obroty" point="," separator=" ">
    <group name="kontr" expr="kontr">
      <header height="5"><field w="50" h="5" name="kontr"/></header>
      <footer height="5">
        <expr w="50" h="5" value="razem"/>
        <field x="50" w="30" h="5" name="wartosc" calc="sum" format="999,999.99"/>
        <field x="80" w="10" h="5" name="wartosc" calc="count"/>
        <field x="90" w="30" h="5" name="wartosc" calc="avg" format="9999.99"/>
      </footer>
    </group>
    <detail height="5">
      <field x="50" w="30" h="5" name="wartosc" format="9999.99"/>
      <field x="80" w="30" h="5" name="wartosc" calc="sum" format="9999.99"/>
    </detail>
    <summary height="5">
      <text w="20" h="5">Ogółem</text>
      <field x="50" w="30" h="5" name="wartosc" calc="sum" format="999,999.99"/>
      <field x="80" w="10" h="5" name="wartosc" calc="count"/>
      <field x="90" w="30" h="5" name="wartosc" calc="max"/>
      <field x="120" w="30" h="5" name="kontr"/>
    </summary>
  </report>)");
  TableData data(turnover(), errors_);
  // A footer shows the last row of its group, not the row that closed it.
  data.define("razem", [](const Row& r) { return Value("Razem " + r.at("kontr").text()); });
  const auto doc = run(l, data);
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->pages.size(), 1u);
  EXPECT_EQ(
      texts(doc->pages[0]),
      (Lines{"Alfa",       "10,50", "10,50",  "20,00",  "30,50",  "30,00",  "60,50",  "Razem Alfa",
             "60,50",      "3",     "20,17",  "Beta",   "5,00",   "65,50",  "7,25",   "72,75",
             "Razem Beta", "12,25", "2",      "6,13",   "Żuraw",  "100,00", "172,75", "Razem Żuraw",
             "100,00",     "1",     "100,00", "Ogółem", "172,75", "6",      "100,00", "Żuraw"}));
  EXPECT_EQ(errors_.count(), 0);
}

TEST_F(Engine, NestedGroupsCloseInnerFirstAndReopenUnderANewOuter) {
  const Layout l = parse(R"(<report>
    <group name="mag" expr="mag">
      <header height="5"><field w="20" h="5" name="mag"/></header>
      <footer height="5"><text w="20" h="5">/mag</text>
        <field x="20" w="20" h="5" name="ilosc" calc="sum"/></footer>
    </group>
    <group name="kat" expr="kat">
      <header height="5"><field w="20" h="5" name="kat"/></header>
      <footer height="5"><text w="20" h="5">/kat</text>
        <field x="20" w="20" h="5" name="ilosc" calc="sum"/>
        <field x="40" w="20" h="5" name="ilosc" calc="sum" reset="mag"/></footer>
    </group>
    <detail height="5"><field w="20" h="5" name="ilosc"/></detail>
  </report>)");
  // The inner value stays "A" while the outer one changes: both groups turn.
  TableData data({{{"mag", Value("01")}, {"kat", Value("A")}, {"ilosc", Value(1)}},
                  {{"mag", Value("01")}, {"kat", Value("B")}, {"ilosc", Value(2)}},
                  {{"mag", Value("02")}, {"kat", Value("B")}, {"ilosc", Value(4)}}},
                 errors_);
  const auto doc = run(l, data);
  ASSERT_TRUE(doc);
  EXPECT_EQ(texts(doc->pages[0]),
            (Lines{"01",   "A", "1",  "/kat", "1", "1",    "B", "2", "/kat", "2", "3",
                   "/mag", "3", "02", "B",    "4", "/kat", "4", "4", "/mag", "4"}));
}

// A6 paper: 148 mm high, 10 mm margins, a 10 mm page header and an 8 mm
// page footer leave 110 mm, room for 22 rows of 5 mm.
constexpr const char* kPaged = R"(<report name="lista" paper="A6">
  <page-header height="10"><text w="40" h="5">Lista towarów</text>
    <field x="40" w="40" h="5" name="nazwa"/></page-header>
  <group name="grp" expr="grp" new-page="%NEWPAGE%">
    <header height="%GH%"><field w="40" h="5" name="grp"/></header>
  </group>
  <detail height="5"><field w="40" h="5" name="nazwa"/>
    <field x="40" w="20" h="5" name="ilosc"/></detail>
  <summary height="5"><text w="20" h="5">Razem</text>
    <field x="20" w="20" h="5" name="ilosc" calc="sum"/></summary>
  <page-footer height="8"><text w="40" h="5">Strona {page} z {pages}</text>
    <field x="40" w="20" h="5" name="ilosc" calc="sum"/>
    <field x="60" w="20" h="5" name="ilosc" calc="sum" reset="report"/>
    <field x="80" w="20" h="5" name="nazwa"/></page-footer>
</report>)";

std::string paged(bool new_page, double group_header) {
  std::string s = kPaged;
  s.replace(s.find("%NEWPAGE%"), 9, new_page ? "true" : "false");
  const std::string gh = group_header > 0 ? std::to_string(group_header) : "0";
  s.replace(s.find("%GH%"), 4, gh);
  if (group_header <= 0)
    s.replace(s.find("<header"), s.find("</header>") + 9 - s.find("<header"), "");
  return s;
}

std::vector<Row> goods(int n, int per_group = 1000) {
  std::vector<Row> rows;
  for (int i = 1; i <= n; ++i)
    rows.push_back({{"nazwa", Value("Towar " + std::to_string(i))},
                    {"ilosc", Value(i)},
                    {"grp", Value("G" + std::to_string((i - 1) / per_group + 1))}});
  return rows;
}

TEST_F(Engine, TwoPagesWithPageNumbersAndPageTotals) {
  const Layout l = parse(paged(false, 0));
  TableData data(goods(30), errors_);
  const auto doc = run(l, data);
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->pages.size(), 2u);
  const Lines p1 = texts(doc->pages[0]), p2 = texts(doc->pages[1]);
  // Page header on the row about to print; the footer on the last one printed.
  EXPECT_EQ(Lines(p1.begin(), p1.begin() + 2), (Lines{"Lista towarów", "Towar 1"}));
  EXPECT_EQ(Lines(p1.end() - 4, p1.end()), (Lines{"Strona 1 z 2", "253", "253", "Towar 22"}));
  EXPECT_EQ(Lines(p2.begin(), p2.begin() + 4),
            (Lines{"Lista towarów", "Towar 23", "Towar 23", "23"}));
  EXPECT_EQ(Lines(p2.end() - 6, p2.end()),
            (Lines{"Razem", "465", "Strona 2 z 2", "212", "465", "Towar 30"}));
  EXPECT_EQ(tops_of(doc->pages[1], "Strona 2 z 2"), (std::vector<double>{148 - 10 - 8}));
}

TEST_F(Engine, GroupOnANewPageAndAHeaderNeverLeftAlone) {
  {
    TableData data(goods(6, 3), errors_);
    const auto doc = run(parse(paged(true, 5)), data);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pages.size(), 2u);
    EXPECT_EQ(tops_of(doc->pages[1], "G2"), (std::vector<double>{20}));
  }
  {
    // 21 rows and a group header fill the first page to its last 5 mm:
    // the second group's header would stand there alone, so it moves.
    TableData data(goods(25, 21), errors_);
    const auto doc = run(parse(paged(false, 5)), data);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pages.size(), 2u);
    EXPECT_TRUE(tops_of(doc->pages[0], "G2").empty());
    EXPECT_EQ(tops_of(doc->pages[1], "G2"), (std::vector<double>{20}));
  }
}

TEST_F(Engine, WhenConditionsAndPictures) {
  testkit::TempDir tmp;
  testkit::write_file(tmp / "logo.png", "");  // exists; drawing it is the painter's business
  ErrorSink errors;
  const auto l = parse_layout(R"(<report>
    <detail height="10">
      <field w="20" h="5" name="nazwa" when="pokaz"/>
      <picture x="20" w="10" h="10" file="logo.png"/>
      <picture x="30" w="10" h="10" file="brak.png"/>
      <picture x="40" w="10" h="10" expr="obraz"/>
    </detail></report>)",
                              errors, "t", tmp.path());
  ASSERT_TRUE(l);
  TableData data({{{"nazwa", Value("A")}, {"pokaz", Value(true)}, {"obraz", Value("logo.png")}},
                  {{"nazwa", Value("B")}, {"pokaz", Value(false)}, {"obraz", Value("")}}},
                 errors);
  const auto doc = render(*l, data);
  ASSERT_TRUE(doc);
  EXPECT_EQ(texts(doc->pages[0]), (Lines{"A"}));
  int pictures = 0;
  for (const Op& op : doc->pages[0].ops)
    if (const auto* p = std::get_if<PictureOp>(&op)) {
      ++pictures;
      EXPECT_EQ(p->file, (tmp / "logo.png").string());
    }
  EXPECT_EQ(pictures, 3);  // the missing file and the empty name are left out
}

// Ten characters a line, 4 mm a line.
class FixedMeasure : public TextMeasure {
 public:
  double wrapped_height(const std::string& t, const FontSpec&, double) const override {
    return 4.0 * static_cast<double>((text::length(t) + 9) / 10);
  }
};

TEST_F(Engine, StretchingBoxGrowsItsBand) {
  const Layout l = parse(R"(<report>
    <detail height="5"><field w="30" h="4" name="opis" stretch="true"/>
      <field x="30" w="10" h="4" name="nr"/></detail></report>)");
  TableData data({{{"opis", Value("krótki")}, {"nr", Value(1)}},
                  {{"opis", Value("opis na trzy wiersze, dość długi")}, {"nr", Value(2)}},
                  {{"opis", Value("ostatni")}, {"nr", Value(3)}}},
                 errors_);
  FixedMeasure measure;
  const auto doc = render(l, data, RenderOptions{{}, &measure});
  ASSERT_TRUE(doc);
  EXPECT_EQ(tops_of(doc->pages[0], "3"), (std::vector<double>{10 + 5 + 16}));
  const auto& long_box = std::get<TextOp>(doc->pages[0].ops[2]);
  EXPECT_TRUE(long_box.wrap);
  EXPECT_DOUBLE_EQ(long_box.r.h, 16);
}

TEST_F(Engine, EmptyDataStillPrintsHeadersAndSummary) {
  TableData data({}, errors_);
  data.define("nazwa", [](const Row&) { return Value(""); });
  data.define("ilosc", [](const Row&) { return Value(0); });
  const auto doc = run(parse(paged(false, 0)), data);
  ASSERT_TRUE(doc);
  ASSERT_EQ(doc->pages.size(), 1u);
  EXPECT_EQ(texts(doc->pages[0]),
            (Lines{"Lista towarów", "", "Razem", "0", "Strona 1 z 1", "0", "0", ""}));
}

TEST_F(Engine, FailingExpressionStopsTheRun) {
  const Layout l = parse(R"(<report><detail height="5">
    <expr w="20" h="5" value="nieznana"/></detail></report>)");
  TableData data(goods(3), errors_);
  EXPECT_FALSE(run(l, data));
  EXPECT_EQ(errors_.last().number, err::kVariableNotFound);
  EXPECT_EQ(data.evaluations, 1);
}

}  // namespace
}  // namespace qel::report
