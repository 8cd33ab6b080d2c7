#include "platform/store/transfer/delimited.h"

#include <gtest/gtest.h>

#include "testkit/temp_dir.h"

namespace qel::transfer {
namespace {

using text::CodePage;
using Pieces = std::vector<std::string>;

Date ymd(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

const store::Structure kFields = {
    {"KOD_PROD", 'C', 20, 0}, {"ILOSC", 'N', 12, 3}, {"OPIS", 'M', 4, 0},
    {"DATA", 'D', 8, 0},      {"VAT", 'L', 1, 0},    {"NAZWA", 'C', 30, 0},
};

const Row kRow = {Value("AB-12  "),       Value(2.5),  Value("memo"),
                  Value(ymd(2024, 3, 9)), Value(true), Value("Pióro, \"wieczne\"")};

TEST(DelimitedTest, LineFormsOfTheDelimitedClauses) {
  struct Case {
    Delimiters d;
    std::string want;
  } cases[] = {
      {Delimiters::standard(), "\"AB-12\",2.500,20240309,T,\"Pióro, \"\"wieczne\"\"\""},
      {Delimiters::with_tab(), "\"AB-12\"\t2.500\t20240309\tT\t\"Pióro, \"\"wieczne\"\"\""},
      {Delimiters::with_character(';'), "\"AB-12\";2.500;20240309;T;\"Pióro, \"\"wieczne\"\"\""},
      {Delimiters::with_character('|'), "\"AB-12\"|2.500|20240309|T|\"Pióro, \"\"wieczne\"\"\""},
      {Delimiters::with_quote('\''), "'AB-12',2.500,20240309,T,'Pióro, \"wieczne\"'"},
      {Delimiters::with_blank(), "AB-12 2.500 20240309 T Pióro, \"wieczne\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(delimited_line(kFields, kRow, c.d, CodePage::Plain),
              text::from_utf8(c.want, CodePage::Plain))
        << c.want;
}

TEST(DelimitedTest, SplittingHandlesQuotes) {
  struct Case {
    std::string line;
    Pieces want;
  } cases[] = {
      {"a,b,c", {"a", "b", "c"}},
      {"\"a,b\",c", {"a,b", "c"}},
      {"\"say \"\"hi\"\"\",2", {"say \"hi\"", "2"}},
      {"\"5\" bolt\",2", {"5\" bolt", "2"}},  // a lone mark inside stays text
      {"\"ab\"  ,3", {"ab", "3"}},            // blanks after the closing mark
      {"  \"ab\",3", {"ab", "3"}},            // and before the opening one
      {",,", {"", "", ""}},
      {"\"\",x", {"", "x"}},
      {"", {""}},
      {"a,", {"a", ""}},
      {"\"open", {"open"}},
      {"x\"y,z", {"x\"y", "z"}},  // a mark inside a bare field is text
  };
  for (const Case& c : cases)
    EXPECT_EQ(split_delimited(c.line, Delimiters::standard()), c.want) << c.line;

  EXPECT_EQ(split_delimited("\"a\tb\"\t1", Delimiters::with_tab()), (Pieces{"a\tb", "1"}));
  EXPECT_EQ(split_delimited("a;\"b;c\";", Delimiters::with_character(';')),
            (Pieces{"a", "b;c", ""}));
  EXPECT_EQ(split_delimited("x y  z", Delimiters::with_blank()), (Pieces{"x", "y", "", "z"}));
}

TEST(DelimitedTest, RowsTakeFieldsInOrder) {
  store::Structure fields = {
      {"A", 'C', 5, 0}, {"M", 'M', 4, 0}, {"B", 'N', 6, 2}, {"C", 'D', 8, 0}};
  ReadOptions opts;
  EXPECT_EQ(delimited_row("abcdefg,12.345,20240101,extra", fields, Delimiters::standard(), opts),
            (Row{Value("abcde"), Value(""), Value(12.345), Value(ymd(2024, 1, 1))}));
  EXPECT_EQ(delimited_row("x", fields, Delimiters::standard(), opts),
            (Row{Value("x"), Value(""), Value(0.0), Value(Date())}));
  opts.date_order = DateOrder::Dmy;
  EXPECT_EQ(delimited_row("x,1,09/03/2024", fields, Delimiters::standard(), opts)[3],
            Value(ymd(2024, 3, 9)));
}

TEST(DelimitedTest, RoundTripInEveryCodePageAndSeparator) {
  Row want = {Value("AB-12"),         Value(2.5),  Value(""),
              Value(ymd(2024, 3, 9)), Value(true), Value("Pióro, \"wieczne\"")};
  for (CodePage cp : {CodePage::Win1250, CodePage::Cp852, CodePage::Mazovia}) {
    for (Delimiters d : {Delimiters::standard(), Delimiters::with_tab(),
                         Delimiters::with_character(';'), Delimiters::with_character('|')}) {
      std::string line = delimited_line(kFields, kRow, d, cp);
      EXPECT_EQ(delimited_row(line, kFields, d, ReadOptions{cp, DateOrder::Ymd}), want)
          << static_cast<int>(cp) << " " << d.separator;
    }
  }
}

TEST(DelimitedTest, FileWithMixedLineEnds) {
  testkit::TempDir dir;
  std::string bytes = "\"Żółty\",1.5\r\n\"Zielony\",2\n,\n\"Biały\",3";
  testkit::write_file(dir / "in.csv", text::from_utf8(bytes, CodePage::Win1250));
  store::Structure fields = {{"NAZWA", 'C', 10, 0}, {"ILOSC", 'N', 8, 2}};
  std::vector<Row> rows;
  ErrorSink errors;
  ASSERT_TRUE(append_from_delimited(
      dir / "in.csv", fields,
      [&](Row& r) {
        rows.push_back(r);
        return true;
      },
      Delimiters::standard(), errors));
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (Row{Value("Żółty"), Value(1.5)}));
  EXPECT_EQ(rows[1], (Row{Value("Zielony"), Value(2.0)}));
  EXPECT_EQ(rows[2], (Row{Value(""), Value(0.0)}));
  EXPECT_EQ(rows[3], (Row{Value("Biały"), Value(3.0)}));
}

TEST(DelimitedTest, CopyWritesLinesAndEndMark) {
  testkit::TempDir dir;
  std::vector<Row> rows = {kRow, kRow};
  size_t next = 0;
  ErrorSink errors;
  ASSERT_TRUE(copy_to_delimited(
      dir / "out.txt", kFields,
      [&](Row& r) { return next < rows.size() ? (r = rows[next++], true) : false; },
      Delimiters::with_character(';'), errors, WriteOptions{CodePage::Win1250, false}));
  std::string line =
      delimited_line(kFields, kRow, Delimiters::with_character(';'), CodePage::Win1250);
  EXPECT_EQ(testkit::read_file(dir / "out.txt"), line + "\r\n" + line + "\r\n");

  EXPECT_FALSE(append_from_delimited(
      dir / "none.txt", kFields, [](Row&) { return true; }, Delimiters::standard(), errors));
  EXPECT_EQ(errors.last().number, err::kFileNotFound);
}

}  // namespace
}  // namespace qel::transfer
