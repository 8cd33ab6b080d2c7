// The label run end to end: the system writes its label file and starts the
// label program of the settings, here our qel-labelprint, which draws the
// labels into a PDF; poppler renders the pages and zbarimg (zbar-tools)
// decodes the barcodes, check digits included.
#include <algorithm>

#include "services_fixture.h"
#include "shell/services/labels.h"

#ifdef QEL_LABELPRINT

namespace qel::shell::services {
namespace {

class LabelPrintTest : public ServicesTest {
 protected:
  LabelPrintTest() {
    const auto folder = tmp.path() / "program";
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(QEL_LABELPRINT, folder / "KJ_LAB_PRINT.EXE");
    v().declare("std_lab_pth", Value(folder.string()));
    v().declare("std_lab_drk", Value((tmp.path() / "etykiety.pdf").string()));
    st().label_timeout_ms = 60000;
  }
  // The barcodes zbarimg finds on each page, in page order.
  std::vector<std::string> decoded(const std::filesystem::path& pdf) {
    const std::string pages = (tmp.path() / "strona").string();
    EXPECT_EQ(testkit::run_command("pdftoppm -r 300 -png '" + pdf.string() + "' '" + pages + "'",
                                   nullptr, 60),
              0);
    std::vector<std::string> out;
    std::vector<std::filesystem::path> pngs;
    for (const auto& e : std::filesystem::directory_iterator(tmp.path()))
      if (e.path().filename().string().rfind("strona", 0) == 0) pngs.push_back(e.path());
    std::sort(pngs.begin(), pngs.end());
    for (const auto& png : pngs) {
      std::string found;
      testkit::run_command("zbarimg -q '" + png.string() + "'", &found, 60);
      while (!found.empty() && (found.back() == '\n' || found.back() == '\r')) found.pop_back();
      out.push_back(found);
    }
    return out;
  }
};

TEST_F(LabelPrintTest, TypeOneLabelsCarryTheIndexAsEan8) {
  const auto file = write_label_file(
      cx, {{*Date::from_ymd(2024, 3, 7), 1234567, "AB;12", "Łożysko kulkowe 6204", "R-3", 2},
           {Date(), 42, "X", "Śruba; M8", "---", 1}});
  ASSERT_TRUE(file);
  ASSERT_TRUE(dymo_lab_dr(cx, "1", *file));
  EXPECT_FALSE(std::filesystem::exists(data / *file));
  const auto pdf = tmp.path() / "etykiety.pdf";
  ASSERT_TRUE(std::filesystem::exists(pdf));
  EXPECT_EQ(decoded(pdf),
            (std::vector<std::string>{"EAN-8:12345670", "EAN-8:12345670", "EAN-8:00000420"}));
  std::string text;
  testkit::run_command("pdftotext '" + pdf.string() + "' -", &text, 60);
  EXPECT_NE(text.find("Łożysko kulkowe 6204"), std::string::npos) << text;
  EXPECT_NE(text.find("2024-03-07"), std::string::npos);
}

TEST_F(LabelPrintTest, TypeThreeLabelsCarryTheLocationsEan13) {
  const auto file =
      write_label_file(cx, {{Date(), 12345678, "205/55R16", "Opona", "590123412345", 1}});
  ASSERT_TRUE(file);
  ASSERT_TRUE(dymo_lab_dr(cx, "3", *file));
  EXPECT_EQ(decoded(tmp.path() / "etykiety.pdf"),
            (std::vector<std::string>{"EAN-13:5901234123457"}));
}

TEST_F(LabelPrintTest, ToAQueueThePdfGoesThroughLp) {
  const auto lp = recorder("lp");
  const auto file = write_label_file(cx, {{Date(), 7, "K", "Nazwa", "L", 1}});
  ASSERT_TRUE(file);
  device::PosixProgramRunner runner(cx.errors());
  device::Command c;
  c.argv = {QEL_LABELPRINT, "2", *file, "DYMO LabelWriter 450"};
  c.work_dir = data;
  c.env = {{"QEL_LP", lp.string()}};
  const auto r = runner.run(c, 60000);
  ASSERT_TRUE(r.finished);
  EXPECT_EQ(r.exit_code, 0);
  const auto args = recorded_args("lp");
  ASSERT_GE(args.size(), 6u);
  EXPECT_EQ(args[0], "-d");
  EXPECT_EQ(args[1], "DYMO LabelWriter 450") << "no such queue here: the name as given";
  EXPECT_EQ(testkit::read_file(tmp.path() / "lp.last").substr(0, 5), "%PDF-");
}

TEST_F(LabelPrintTest, ABadLabelFileIsRefused) {
  testkit::write_file(data / "ZLY.LAB", "to nie jest etykieta\r\n");
  device::PosixProgramRunner runner(cx.errors());
  device::Command c;
  c.argv = {QEL_LABELPRINT, "1", "ZLY.LAB", (tmp.path() / "x.pdf").string()};
  c.work_dir = data;
  EXPECT_EQ(runner.run(c, 60000).exit_code, 2);
  EXPECT_FALSE(std::filesystem::exists(tmp.path() / "x.pdf"));
}

}  // namespace
}  // namespace qel::shell::services

#endif
