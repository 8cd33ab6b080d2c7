// Workbooks we write, read back by freexl (an independent reader, through
// its own API) and by our XLS import.
#include "platform/store/transfer/xl5_export.h"

#include <freexl.h>
#include <gtest/gtest.h>

#include "platform/store/transfer/xls_import.h"
#include "testkit/temp_dir.h"

namespace qel::transfer {
namespace {

Date ymd(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

// What freexl sees: cell type and its value as text.
struct Seen {
  int type = 0;
  std::string value;
  friend bool operator==(const Seen&, const Seen&) = default;
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << s.type << ":" << s.value;
}

struct Sheet {
  unsigned biff = 0, codepage = 0;
  std::string name;
  unsigned rows = 0;
  unsigned short columns = 0;
  std::vector<std::vector<Seen>> cells;
};

// The first sheet as freexl reads it; fails the test when it cannot.
Sheet read_with_freexl(const std::filesystem::path& p) {
  Sheet s;
  const void* h = nullptr;
  int rc = freexl_open(p.c_str(), &h);
  EXPECT_EQ(rc, FREEXL_OK);
  if (rc != FREEXL_OK) {
    if (h) freexl_close(h);
    return s;
  }
  freexl_get_info(h, FREEXL_BIFF_VERSION, &s.biff);
  freexl_get_info(h, FREEXL_BIFF_CODEPAGE, &s.codepage);
  const char* name = nullptr;
  if (freexl_get_worksheet_name(h, 0, &name) == FREEXL_OK && name) s.name = name;
  EXPECT_EQ(freexl_select_active_worksheet(h, 0), FREEXL_OK);
  freexl_worksheet_dimensions(h, &s.rows, &s.columns);
  s.cells.assign(s.rows, std::vector<Seen>(s.columns));
  for (unsigned r = 0; r < s.rows; ++r) {
    for (unsigned short c = 0; c < s.columns; ++c) {
      FreeXL_CellValue v;
      if (freexl_get_cell_value(h, r, c, &v) != FREEXL_OK) continue;
      Seen& seen = s.cells[r][c];
      seen.type = v.type;
      if (v.type == FREEXL_CELL_INT) seen.value = std::to_string(v.value.int_value);
      if (v.type == FREEXL_CELL_DOUBLE) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.10g", v.value.double_value);
        seen.value = buf;
      }
      if (v.type >= FREEXL_CELL_TEXT && v.type <= FREEXL_CELL_TIME) seen.value = v.value.text_value;
    }
  }
  freexl_close(h);
  return s;
}

RowSource source_of(const std::vector<Row>& rows) {
  auto next = std::make_shared<size_t>(0);
  return [&rows, next](Row& r) {
    if (*next >= rows.size()) return false;
    r = rows[(*next)++];
    return true;
  };
}

const store::Structure kFields = {
    {"INDEKS", 'N', 8, 0}, {"NAZWA", 'C', 30, 0}, {"CENA", 'N', 10, 2},   {"OPIS", 'M', 4, 0},
    {"DATA", 'D', 8, 0},   {"ZMIANA", 'T', 8, 0}, {"AKTYWNY", 'L', 1, 0},
};

const std::vector<Row> kRows = {
    {Value(1), Value("Zażółć gęślą jaźń   "), Value(12.5), Value("memo"), Value(ymd(2024, 1, 31)),
     Value(*DateTime::from_parts(2024, 1, 31, 18, 30, 15)), Value(true)},
    {Value(2), Value(""), Value(-0.01), Value(""), Value(Date()), Value(DateTime()), Value(false)},
    {Value(3), Value("ŁÓDŹ"), Value(), Value(), Value(ymd(1899, 5, 1)), Value(), Value()},
};

TEST(Xl5ExportTest, FreexlReadsEveryCell) {
  testkit::TempDir dir;
  ErrorSink errors;
  ASSERT_TRUE(copy_to_xl5(dir / "cennik.xls", kFields, source_of(kRows), errors));
  Sheet s = read_with_freexl(dir / "cennik.xls");
  EXPECT_EQ(s.biff, FREEXL_BIFF_VER_5);
  EXPECT_EQ(s.codepage, FREEXL_BIFF_CP1250);
  EXPECT_EQ(s.name, "cennik");
  ASSERT_EQ(s.rows, 4u);
  ASSERT_EQ(s.columns, 6u);  // the memo field stays out

  auto text = [](const char* t) { return Seen{FREEXL_CELL_TEXT, t}; };
  auto num = [](const char* t) { return Seen{FREEXL_CELL_DOUBLE, t}; };
  Seen none;
  std::vector<std::vector<Seen>> want = {
      {text("indeks"), text("nazwa"), text("cena"), text("data"), text("zmiana"), text("aktywny")},
      {num("1"), text("Zażółć gęślą jaźń"), num("12.5"), Seen{FREEXL_CELL_DATE, "2024-01-31"},
       Seen{FREEXL_CELL_DATETIME, "2024-01-31 18:30:15"}, Seen{FREEXL_CELL_INT, "1"}},
      {num("2"), none, num("-0.01"), none, none, Seen{FREEXL_CELL_INT, "0"}},
      {num("3"), text("ŁÓDŹ"), none, text("1899.05.01"), none, none},
  };
  for (size_t r = 0; r < want.size(); ++r)
    for (size_t c = 0; c < want[r].size(); ++c) {
      Seen w = want[r][c];
      if (w.type == 0) w.type = FREEXL_CELL_NULL;
      EXPECT_EQ(s.cells[r][c], w) << "row " << r << " col " << c;
    }
  EXPECT_EQ(errors.count(), 0);
}

TEST(Xl5ExportTest, OurImportReadsItBack) {
  testkit::TempDir dir;
  ErrorSink errors;
  ASSERT_TRUE(copy_to_xl5(dir / "a.xls", kFields, source_of(kRows), errors));
  std::vector<Row> back;
  ASSERT_TRUE(append_from_xls(
      dir / "a.xls", kFields,
      [&](Row& r) {
        back.push_back(r);
        return true;
      },
      errors));
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[0][1], Value("nazwa"));  // the title row comes too
  EXPECT_EQ(back[1], (Row{Value(1.0), Value("Zażółć gęślą jaźń"), Value(12.5), Value(""),
                          Value(ymd(2024, 1, 31)),
                          Value(*DateTime::from_parts(2024, 1, 31, 18, 30, 15)), Value(true)}));
  EXPECT_EQ(back[2][4], Value(Date()));
  EXPECT_EQ(back[3][1], Value("ŁÓDŹ"));
  EXPECT_EQ(back[3][4], Value(ymd(1899, 5, 1)));  // written as text, read as a date
}

TEST(Xl5ExportTest, AnEmptyTableGivesTheTitleRowOnly) {
  testkit::TempDir dir;
  ErrorSink errors;
  std::vector<Row> none;
  ASSERT_TRUE(copy_to_xl5(dir / "ZLEC_.xls", kFields, source_of(none), errors));
  Sheet s = read_with_freexl(dir / "ZLEC_.xls");
  EXPECT_EQ(s.rows, 1u);
  EXPECT_EQ(s.columns, 6u);
}

TEST(Xl5ExportTest, LargeSheetIsCutAtTheRowLimit) {
  // Big enough that the compound file needs more FAT sectors than its header lists.
  store::Structure fields;
  for (int i = 0; i < 8; ++i) fields.push_back({"N" + std::to_string(i), 'N', 10, 0});
  Row row(fields.size());
  size_t given = 0;
  RowSource many = [&](Row& r) {
    if (given == 70000) return false;
    for (size_t c = 0; c < fields.size(); ++c) row[c] = Value(static_cast<int>(given * 10 + c));
    ++given;
    r = row;
    return true;
  };
  testkit::TempDir dir;
  ErrorSink errors;
  ASSERT_TRUE(copy_to_xl5(dir / "big.xls", fields, many, errors));
  EXPECT_GT(std::filesystem::file_size(dir / "big.xls"), 109u * 128 * 512);
  Sheet s = read_with_freexl(dir / "big.xls");
  ASSERT_EQ(s.rows, 65535u);
  EXPECT_EQ(s.cells[65534][7].value, std::to_string(65533 * 10 + 7));
  size_t imported = 0;
  EXPECT_TRUE(append_from_xls(
      dir / "big.xls", fields, [&](Row&) { return ++imported; }, errors));
  EXPECT_EQ(imported, 65535u);
}

TEST(Xl5ExportTest, UncreatableFileIsReported) {
  testkit::TempDir dir;
  ErrorSink errors;
  EXPECT_FALSE(copy_to_xl5(dir / "no" / "x.xls", kFields, source_of(kRows), errors));
  EXPECT_EQ(errors.last().number, err::kCannotCreate);
}

}  // namespace
}  // namespace qel::transfer
