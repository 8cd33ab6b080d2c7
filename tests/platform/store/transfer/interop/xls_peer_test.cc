// Workbooks of independent writers read by our import, and ours read by
// independent programs.
#include <gtest/gtest.h>

#include "platform/store/transfer/xl5_export.h"
#include "platform/store/transfer/xls_import.h"
#include "platform/text/codepage.h"
#include "testkit/temp_dir.h"

namespace qel::transfer {
namespace {

Date ymd(int y, int m, int d) {
  return *Date::from_ymd(y, m, d);
}

// Format A of the purchase lists: titles in row 1, then invoice lines.
constexpr const char* kXlwtScript = R"(
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('Faktura')
dates = xlwt.easyxf(num_format_str='YYYY-MM-DD')
stamps = xlwt.easyxf(num_format_str='YYYY-MM-DD HH:MM:SS')
for c, t in enumerate(['KOD_PROD', 'NAZWA', 'ILOSC', 'CENAR', 'DATSP', 'ZMIANA', 'VAT', 'INNE']):
    ws.write(0, c, t)
ws.write(1, 0, 'AB-12')
ws.write(1, 1, 'Zażółć gęślą jaźń')
ws.write(1, 2, 2.5)
ws.write(1, 3, 1234567)
ws.write(1, 4, datetime.date(2024, 1, 31), dates)
ws.write(1, 5, datetime.datetime(2024, 1, 31, 18, 30, 15), stamps)
ws.write(1, 6, True)
ws.write(1, 7, 'ignored')
ws.write(2, 0, 987654)
ws.write(2, 1, 'ŁÓDŹ')
ws.write(2, 3, '12.75')
ws.write(2, 4, '09.03.2024')
for r in range(3, 3003):  # enough shared strings to need CONTINUE records
    ws.write(r, 1, 'Pozycja zażółć %05d' % r)
wb.add_sheet('Druga').write(0, 0, 'not read')
wb.save(sys.argv[1])
)";

TEST(XlsPeerTest, ReadsAWorkbookWrittenByXlwt) {
  testkit::TempDir dir;
  testkit::write_file(dir / "make.py", kXlwtScript);
  std::string cmd =
      "/usr/bin/python3 " + (dir / "make.py").string() + " " + (dir / "faktura.xls").string();
  ASSERT_EQ(testkit::run_command(cmd, nullptr, 60), 0);

  store::Structure fields = {{"KOD_PROD", 'C', 20, 0}, {"NAZWA", 'C', 50, 0}, {"ILOSC", 'N', 12, 2},
                             {"CENAR", 'N', 12, 2},    {"DATSP", 'D', 8, 0},  {"ZMIANA", 'T', 8, 0},
                             {"VAT", 'L', 1, 0}};
  ErrorSink errors;
  ReadOptions opts;
  opts.date_order = DateOrder::Dmy;
  std::vector<Row> rows;
  ASSERT_TRUE(append_from_xls(
      dir / "faktura.xls", fields,
      [&](Row& r) {
        rows.push_back(r);
        return true;
      },
      errors, opts));
  ASSERT_EQ(rows.size(), 3003u);
  EXPECT_EQ(rows[3002][1], Value("Pozycja zażółć 03002"));
  EXPECT_EQ(rows[0][0], Value("KOD_PROD"));
  EXPECT_EQ(rows[0][2].number(), 0);  // a title in a number field
  EXPECT_EQ(rows[1], (Row{Value("AB-12"), Value("Zażółć gęślą jaźń"), Value(2.5), Value(1234567.0),
                          Value(ymd(2024, 1, 31)),
                          Value(*DateTime::from_parts(2024, 1, 31, 18, 30, 15)), Value(true)}));
  EXPECT_EQ(rows[2], (Row{Value("987654"), Value("ŁÓDŹ"), Value(0.0), Value(12.75),
                          Value(ymd(2024, 3, 9)), Value(DateTime()), Value(false)}));
  EXPECT_EQ(errors.count(), 0);
}

TEST(XlsPeerTest, FilesThatAreNoWorkbookAreRefused) {
  testkit::TempDir dir;
  testkit::write_file(dir / "text.xls", "KOD;NAZWA\r\nAB;x\r\n");
  testkit::write_file(dir / "empty.xls", "");
  testkit::write_file(dir / "cut.xls",
                      std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(100, '\0'));
  store::Structure fields = {{"A", 'C', 5, 0}};
  for (const char* name : {"text.xls", "empty.xls", "cut.xls"}) {
    ErrorSink errors;
    EXPECT_FALSE(append_from_xls(
        dir / name, fields, [](Row&) { return true; }, errors))
        << name;
    EXPECT_EQ(errors.last().number, err::kSpreadsheetFormat) << name;
  }
  ErrorSink errors;
  EXPECT_FALSE(append_from_xls(
      dir / "none.xls", fields, [](Row&) { return true; }, errors));
  EXPECT_EQ(errors.last().number, err::kFileNotFound);
}

// xlrd (python3-xlrd) reads the compound file and BIFF5 records on its own;
// it logs every inconsistency it meets.
constexpr const char* kXlrdScript = R"(
import sys, io, xlrd
sys.stdout.reconfigure(encoding='utf-8')
log = io.StringIO()
book = xlrd.open_workbook(sys.argv[1], logfile=log, formatting_info=True)
sheet = book.sheet_by_index(0)
print(book.biff_version, book.codepage, book.nsheets, sheet.name, sheet.nrows, sheet.ncols)
for r in range(sheet.nrows):
    cells = []
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        if cell.ctype == xlrd.XL_CELL_DATE:
            cells.append('D:%d-%d-%d %d:%d:%d' % xlrd.xldate_as_tuple(cell.value, book.datemode))
        elif cell.ctype == xlrd.XL_CELL_NUMBER:
            cells.append('N:%r' % cell.value)
        elif cell.ctype == xlrd.XL_CELL_TEXT:
            cells.append('T:' + cell.value)
        elif cell.ctype == xlrd.XL_CELL_BOOLEAN:
            cells.append('B:%d' % cell.value)
        else:
            cells.append('E' if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK) else '?')
    print('|'.join(cells))
print('log:' + log.getvalue().replace('\n', ' '))
)";

TEST(XlsPeerTest, XlrdReadsOurWorkbook) {
  testkit::TempDir dir;
  store::Structure fields = {{"NAZWA", 'C', 20, 0}, {"CENA", 'N', 10, 2}, {"ILOSC", 'N', 8, 3},
                             {"UWAGI", 'M', 4, 0},  {"DATA", 'D', 8, 0},  {"ZMIANA", 'T', 8, 0},
                             {"OK", 'L', 1, 0}};
  std::vector<Row> rows = {
      {Value("Żółw morski"), Value(12.5), Value(0.125), Value("memo"), Value(ymd(2024, 1, 31)),
       Value(*DateTime::from_parts(2024, 1, 31, 18, 30, 15)), Value(true)},
      {Value(""), Value(-3), Value(), Value(), Value(Date()), Value(DateTime()), Value(false)},
  };
  size_t next = 0;
  ErrorSink errors;
  ASSERT_TRUE(copy_to_xl5(
      dir / "zakupy.xls", fields,
      [&](Row& r) { return next < rows.size() ? (r = rows[next++], true) : false; }, errors));
  testkit::write_file(dir / "read.py", kXlrdScript);
  std::string out;
  ASSERT_EQ(testkit::run_command("/usr/bin/python3 " + (dir / "read.py").string() + " " +
                                     (dir / "zakupy.xls").string(),
                                 &out, 60),
            0)
      << out;
  EXPECT_EQ(out,
            "50 1250 1 zakupy 3 6\n"
            "T:nazwa|T:cena|T:ilosc|T:data|T:zmiana|T:ok\n"
            "T:Żółw morski|N:12.5|N:0.125|D:2024-1-31 0:0:0|D:2024-1-31 18:30:15|B:1\n"
            "E|N:-3.0|E|E|E|B:0\n"
            "log:\n");
}

// LibreOffice, when installed, turns our workbook into CSV text.
TEST(XlsPeerTest, LibreOfficeConvertsOurWorkbook) {
  if (testkit::run_command("command -v soffice", nullptr, 10) != 0)
    GTEST_SKIP() << "LibreOffice is not installed";
  testkit::TempDir dir;
  store::Structure fields = {{"NAZWA", 'C', 20, 0}, {"CENA", 'N', 10, 2}, {"DATA", 'D', 8, 0}};
  std::vector<Row> rows = {{Value("Żółw"), Value(12.5), Value(ymd(2024, 1, 31))}};
  size_t next = 0;
  ErrorSink errors;
  ASSERT_TRUE(copy_to_xl5(
      dir / "out.xls", fields,
      [&](Row& r) { return next < rows.size() ? (r = rows[next++], true) : false; }, errors));
  std::string cmd = "cd " + dir.path().string() +
                    " && soffice --headless -env:UserInstallation=file://" +
                    (dir / "profile").string() +
                    " --convert-to csv:\"Text - txt - csv (StarCalc)\":44,34,76 out.xls";
  ASSERT_EQ(testkit::run_command(cmd, nullptr, 180), 0);
  std::string csv = testkit::read_file(dir / "out.csv");
  EXPECT_NE(csv.find("nazwa,cena,data"), std::string::npos) << csv;
  EXPECT_NE(csv.find("Żółw,12.50,"), std::string::npos) << csv;  // the date in LibreOffice's form
}

}  // namespace
}  // namespace qel::transfer
