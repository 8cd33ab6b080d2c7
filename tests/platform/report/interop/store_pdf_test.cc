// The demo report printed from a store table (SPRZEDAZ.DBF with its tag) to
// PDF: two pages whose text, the table's Polish letters included, comes
// back out of pdftotext. With QEL_REPORT_OUT set the PDF is kept there.
#include <gtest/gtest.h>
#include <cstdlib>
#include <regex>

#include "platform/report/alias_report_data.h"
#include "platform/report/pdf_output.h"
#include "platform/report/sales_table.h"
#include "testkit/temp_dir.h"

namespace qel::report {
namespace {

namespace fs = std::filesystem;

std::string poppler(const std::string& cmd) {
  std::string out;
  EXPECT_EQ(testkit::run_command(cmd, &out, 60), 0) << cmd;
  return out;
}

TEST(StorePdf, ATwoPageReportFromATableReadsBack) {
  testkit::TempDir tmp;
  Context cx{std::make_shared<TestClock>()};
  ASSERT_TRUE(testing::open_sales(cx, tmp.path()));
  const auto layout = read_layout(testing::demo_layout_path(), cx.errors());
  ASSERT_TRUE(layout);
  AliasReportData data(cx, "kontr <> 'K9'");
  const auto doc = render(*layout, data);
  ASSERT_TRUE(doc) << cx.errors().last().message;
  const fs::path pdf = tmp / "sprzedaz.pdf";
  ASSERT_TRUE(write_pdf(*doc, pdf, cx.errors())) << cx.errors().last().message;
  if (const char* dir = std::getenv("QEL_REPORT_OUT")) {
    fs::create_directories(dir);
    fs::copy_file(pdf, fs::path(dir) / pdf.filename(), fs::copy_options::overwrite_existing);
  }
  const std::string quoted = "'" + pdf.string() + "'";
  EXPECT_TRUE(std::regex_search(poppler("pdfinfo " + quoted), std::regex("Pages:\\s+2\n")));
  const std::string text = poppler("pdftotext -layout " + quoted + " -");
  for (const char* s : {"Hurtownia Łódź", "Sklep Źródło", "Ąbrowski i S-ka", "Śruba M8 ocynkowana",
                        "Łożysko kulkowe", "Żarówka 12V", "Firma Handlowa „Zażółć” Sp. z o.o.",
                        "Razem kontrahent:", "Strona 1 z 2", "Strona 2 z 2"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  // Sorted by the tag although the table holds the lines in reverse.
  EXPECT_LT(text.find("100100"), text.find("100159"));
}

}  // namespace
}  // namespace qel::report
