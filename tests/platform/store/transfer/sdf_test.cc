#include "platform/store/transfer/sdf.h"

#include <gtest/gtest.h>

#include "platform/store/transfer/text_lines.h"
#include "platform/text/codepage.h"
#include "testkit/temp_dir.h"

namespace qel::transfer {
namespace {

using store::FieldDef;
using text::CodePage;

Date ymd(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

const store::Structure kFields = {
    {"INDEKS", 'N', 8, 0}, {"NAZWA", 'C', 12, 0}, {"CENA", 'N', 9, 2},
    {"UWAGI", 'M', 4, 0},  {"DATA", 'D', 8, 0},   {"AKTYWNY", 'L', 1, 0},
};

std::vector<Row> rows_of(std::string_view bytes, const store::Structure& fields,
                         const ReadOptions& opts = {}) {
  std::vector<Row> out;
  read_sdf(
      bytes, fields,
      [&](Row& r) {
        out.push_back(r);
        return true;
      },
      opts);
  return out;
}

TEST(TextLinesTest, LineEndsAndEndMark) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\rb\r\n\r\nc", {"a", "b", "", "c"}},
      {"a\r\n\x1A", {"a"}},
      {"a\r\nb\x1A"
       "c\r\n",
       {"a", "b"}},
      {"", {}},
      {"\r\n", {""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for_each_line(c.bytes, [&](std::string_view l) {
      got.emplace_back(l);
      return true;
    });
    EXPECT_EQ(got, c.lines) << c.bytes;
  }
}

TEST(SdfTest, LineHasFieldWidthsAndSkipsMemos) {
  Row row = {Value(42),     Value("Śruba"),          Value(3.5),
             Value("memo"), Value(ymd(2024, 1, 31)), Value(true)};
  std::string line = sdf_line(kFields, row, CodePage::Win1250);
  EXPECT_EQ(line,
            "      42"
            "\x8Cruba" +
                std::string(7, ' ') +
                "     3.50"
                "20240131"
                "T");
  EXPECT_EQ(line.size(), 8u + 12 + 9 + 8 + 1);
}

TEST(SdfTest, RoundTripInEveryCodePage) {
  Row row = {Value(7),  Value("Zażółć gęślą"),    Value(-12.25),
             Value(""), Value(ymd(1999, 12, 31)), Value(false)};
  for (CodePage cp : {CodePage::Win1250, CodePage::Cp852, CodePage::Mazovia, CodePage::Plain}) {
    std::string line = sdf_line(kFields, row, cp);
    ASSERT_EQ(line.size(), 38u);
    Row back = sdf_row(line, kFields, ReadOptions{cp, DateOrder::Ymd});
    std::string want_text = cp == CodePage::Plain ? "Zazolc gesla" : "Zażółć gęślą";
    EXPECT_EQ(back[0].number(), 7);
    EXPECT_EQ(back[1], Value(want_text)) << static_cast<int>(cp);
    EXPECT_EQ(back[2].number(), -12.25);
    EXPECT_EQ(back[3], Value(std::string()));
    EXPECT_EQ(back[4], Value(ymd(1999, 12, 31)));
    EXPECT_EQ(back[5], Value(false));
  }
}

TEST(SdfTest, ShortLinesFillBlanksAndLongLinesAreCut) {
  store::Structure fields = {{"A", 'C', 3, 0}, {"B", 'N', 4, 0}, {"C", 'C', 2, 0}};
  auto rows = rows_of("ab\r\nxyz  12zz-extra\r\n\r\nxyz 7", fields);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (Row{Value("ab"), Value(0.0, 0), Value("")}));
  EXPECT_EQ(rows[1], (Row{Value("xyz"), Value(12.0, 0), Value("zz")}));
  EXPECT_EQ(rows[2], (Row{Value(""), Value(0.0, 0), Value("")}));  // a blank line is a row
  EXPECT_EQ(rows[3], (Row{Value("xyz"), Value(7.0, 0), Value("")}));
}

TEST(SdfTest, FileRoundTripWithLineEndsAndEndMark) {
  testkit::TempDir dir;
  std::vector<Row> rows = {
      {Value(1), Value("Łożysko"), Value(10.0), Value(), Value(ymd(2024, 5, 1)), Value(true)},
      {Value(2), Value(""), Value(0.0), Value(), Value(Date()), Value(false)},
  };
  size_t next = 0;
  ErrorSink errors;
  ASSERT_TRUE(copy_to_sdf(
      dir / "out.txt", kFields,
      [&](Row& r) { return next < rows.size() ? (r = rows[next++], true) : false; }, errors));
  std::string bytes = testkit::read_file(dir / "out.txt");
  EXPECT_EQ(bytes.size(), 2 * (38u + 2) + 1);
  EXPECT_EQ(bytes.substr(38, 2), "\r\n");
  EXPECT_EQ(bytes.back(), '\x1A');

  std::vector<Row> back;
  ASSERT_TRUE(append_from_sdf(
      dir / "out.txt", kFields,
      [&](Row& r) {
        back.push_back(r);
        return true;
      },
      errors));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0][1], Value("Łożysko"));
  EXPECT_EQ(back[0][4], Value(ymd(2024, 5, 1)));
  EXPECT_EQ(back[1][4], Value(Date()));
  EXPECT_EQ(errors.count(), 0);
}

TEST(SdfTest, SinkCanStopTheReading) {
  int seen = 0;
  size_t n = read_sdf("a\r\nb\r\nc\r\n", {{"A", 'C', 1, 0}}, [&](Row&) { return ++seen < 2; }, {});
  EXPECT_EQ(seen, 2);
  EXPECT_EQ(n, 2u);
}

TEST(SdfTest, FileFailuresAreReported) {
  testkit::TempDir dir;
  ErrorSink errors;
  EXPECT_FALSE(append_from_sdf(
      dir / "missing.txt", kFields, [](Row&) { return true; }, errors));
  EXPECT_EQ(errors.last().number, err::kFileNotFound);
  EXPECT_FALSE(copy_to_sdf(
      dir / "no" / "such" / "dir.txt", kFields, [](Row&) { return false; }, errors));
  EXPECT_EQ(errors.last().number, err::kCannotCreate);
  EXPECT_EQ(errors.count(), 2);
}

}  // namespace
}  // namespace qel::transfer
