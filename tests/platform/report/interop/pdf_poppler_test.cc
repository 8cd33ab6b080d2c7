// The demo report as PDF, read back by poppler: its text, Polish letters
// included, comes out of pdftotext, and pdftoppm turns a page into a PNG.
// With QEL_REPORT_OUT set to a folder the PDF and the PNG are kept there.
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <cstdlib>
#include <regex>

#include "platform/report/demo_data.h"
#include "platform/report/pdf_output.h"
#include "platform/report/printer_output.h"
#include "platform/report/value_format.h"
#include "platform/text/codepage.h"
#include "testkit/temp_dir.h"

namespace qel::report {
namespace {

namespace fs = std::filesystem;

std::string poppler(const std::string& cmd) {
  std::string out;
  const int rc = testkit::run_command(cmd, &out, 60);
  EXPECT_EQ(rc, 0) << cmd;
  return out;
}

std::string quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

void keep(const fs::path& file) {
  if (const char* dir = std::getenv("QEL_REPORT_OUT")) {
    fs::create_directories(dir);
    fs::copy_file(file, fs::path(dir) / file.filename(), fs::copy_options::overwrite_existing);
  }
}

class PdfPoppler : public ::testing::Test {
 protected:
  void SetUp() override {
    logo_ = tmp_ / "logo.png";
    QImage img(60, 60, QImage::Format_RGB32);
    img.fill(QColor(200, 0, 0));
    ASSERT_TRUE(img.save(QString::fromStdString(logo_.string())));
    doc_ = testing::render_demo(errors_, logo_.string());
    ASSERT_TRUE(doc_) << errors_.last().message;
  }
  testkit::TempDir tmp_;
  ErrorSink errors_;
  fs::path logo_;
  std::optional<Document> doc_;
};

TEST_F(PdfPoppler, TextComesBackWithPolishLetters) {
  const fs::path pdf = tmp_ / "kit_demo.pdf";
  ASSERT_TRUE(write_pdf(*doc_, pdf, errors_)) << errors_.last().message;
  keep(pdf);
  EXPECT_TRUE(std::regex_search(poppler("pdfinfo " + quoted(pdf)), std::regex("Pages:\\s+2\n")));
  const std::string text = poppler("pdftotext -layout " + quoted(pdf) + " -");
  const std::string total =
      format_value(Value(testing::demo_total(), 2), "99,999,999.99", ',', ' ');
  for (const std::string& s : std::vector<std::string>{
           "Zestawienie sprzedaży", "Zażółć gęślą jaźń", "ĄĆĘŁŃÓŚŹŻ ąćęłńóśźż",
           "Firma Handlowa „Zażółć” Sp. z o.o.", "Hurtownia Łódź", "Ąbrowski i S-ka",
           "Śruba M8 ocynkowana", "Razem kontrahent:", "Ogółem sprzedaż:", text::alltrim(total),
           "Strona 1 z 2", "Strona 2 z 2"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  // Page two starts with the page header again.
  const size_t second = text.find('\f');
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(text.find("Zestawienie sprzedaży", second), std::string::npos);
}

TEST_F(PdfPoppler, PageTurnsIntoAPicture) {
  const fs::path pdf = tmp_ / "kit_demo.pdf";
  ASSERT_TRUE(write_pdf(*doc_, pdf, errors_));
  poppler("pdftoppm -r 50 -f 1 -l 1 -png " + quoted(pdf) + " " + quoted(tmp_ / "kit_demo"));
  const fs::path png = tmp_ / "kit_demo-1.png";
  ASSERT_TRUE(fs::exists(png));
  keep(png);
  const QImage img(QString::fromStdString(png.string()));
  // A4 at 50 dpi.
  EXPECT_NEAR(img.width(), 413, 1);
  EXPECT_NEAR(img.height(), 585, 1);
  // The logo: 20 mm square at 15 mm / 10 mm from the corner.
  const QColor logo =
      img.pixelColor(static_cast<int>(25 * 50 / 25.4), static_cast<int>(20 * 50 / 25.4));
  EXPECT_GT(logo.red(), 150);
  EXPECT_LT(logo.green(), 60);
  // The header bar's shading and the margin's white.
  EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::white));
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) dark += qGray(img.pixel(x, y)) < 100;
  EXPECT_GT(dark, 2000);  // there is text on the page
}

TEST_F(PdfPoppler, PrinterPathPaintsTheSamePages) {
  const fs::path pdf = tmp_ / "printer.pdf";
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(pdf.string()));
  ASSERT_TRUE(print_document(*doc_, printer, errors_));
  const std::string text = poppler("pdftotext " + quoted(pdf) + " -");
  EXPECT_NE(text.find("Zażółć gęślą jaźń"), std::string::npos) << text;
  EXPECT_NE(text.find("Strona 2 z 2"), std::string::npos);
}

TEST_F(PdfPoppler, UnwritableTargetIsReported) {
  EXPECT_FALSE(write_pdf(*doc_, tmp_ / "brak" / "x.pdf", errors_));
  EXPECT_EQ(errors_.last().number, err::kCannotCreate);
}

}  // namespace
}  // namespace qel::report
