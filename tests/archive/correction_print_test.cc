// The print of a registered correction, its values and both copies read
// back from the PDF.
#include <gmock/gmock.h>

#include <cstdio>
#include <fstream>

#include "archive/correction_edit.h"
#include "archive/correction_post.h"
#include "archive/correction_print.h"
#include "archive/pok_dok.h"
#include "archive/work_sets.h"
#include "archive_fixture.h"
#include "data/files.h"

namespace qel::archive::testing {
namespace {

// Reads the PDF with the pdftotext tool, which has to be installed; the final dash sends its text
// to the pipe. If the tool cannot be run the text is empty, and the substring checks fail.
std::string pdf_text(const std::filesystem::path& pdf) {
  std::string text;
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' -";
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    pclose(p);
  }
  return text;
}

class CorrectionPrintTest : public ArchiveTest {
 protected:
  // The clock stands on 10 March, after the document of the 4th, and there are 10 pieces in stock
  // at a cost of 4.00.
  void SetUp() override {
    ArchiveTest::SetUp();
    if (HasFatalFailure()) return;
    cx_.vars->set("has_status", Value("DS"));
    cx_.vars->set("has_user", Value("ANNA"));
    cx_.vars->set("glob_vat_lista", Value("23,08,05,00,-1,-2"));
    clock_->set(*DateTime::from_parts(2024, 3, 10, 12, 0, 0));
    goods(1, {{"nazwa", Value("Łożysko")}});
    card(1, {{"stan", Value(10.0, 3)}, {"cenaz", Value(4.0, 4)}});
  }
  // Registers a document with one line, corrects its price and hands back the view that holds the
  // registered correction, ready to print. The checks are EXPECT because ASSERT cannot be used in
  // a function that returns a value.
  std::unique_ptr<DocumentView> corrected(const char* kind, double q, double price,
                                          double new_price) {
    const uint32_t r = entry(1, kind, 4, "00001/24", {{"kontrahent", Value(12)}});
    if (kind[0] == 'F')
      header("FAKT", r, {{"odbiorca", Value(12)}, {"nabywca", Value(12)}});
    else
      header("DOST", r, {{"dostawca", Value(12)}});
    line(r, 1, q, 4, price);
    // line() has no VAT rate, so it is added to the record just appended, the last one in OBR.
    s().go(s().reccount("OBR"), "OBR");
    s().replace("OBR", {{"vat", Value(23)}});
    // The work table has to exist before the view is opened, and the register has to stand on the
    // entry again.
    EXPECT_TRUE(make_rob_view(cx_));
    s().go(r, "REJ");
    auto v = std::make_unique<DocumentView>(
        cx_, ViewArgs{r, 1, day(4), trade::val(s(), "REJ", "time_rej").datetime(), 0});
    EXPECT_TRUE(v->open());
    EXPECT_TRUE(start_correction(cx_, *v, "K"));
    // The correction is made on the current line of ROB, so the first one is chosen before the new
    // price goes in. The quantity is passed unchanged.
    s().go_top("ROB");
    popraw(cx_, *v, q, new_price, new_price, 23);
    CorrectionForm f;
    f.reason = "cena";
    f.source_no = "KOR 3/24";
    f.source_dt = day(9);
    EXPECT_EQ(register_correction(cx_, *v, f), Refusal::None);
    return v;
  }
};

TEST_F(CorrectionPrintTest, APriceCorrectionOfAnInvoicePrintsTheChangeInBothCopies) {
  auto v = corrected("FV", 3, 10, 8);
  // The print uses the same variable for its own totals. The value set here must be back once it
  // is done.
  cx_.vars->set("ff_r23", Value(555.0, 2));  // a sales station's own
  double r23 = 0, v23 = 0;
  std::string ops;
  const auto pdf = dir_.path() / "kor.pdf";
  // The callback runs while the print's variables are filled, so they are copied out there. The
  // change is 3 × (8 - 10) = -6.00, and 23% of it is -1.38.
  ASSERT_TRUE(print_correction(cx_, *v, 2, print_options(false, false, 1), pdf, [&] {
    r23 = trade::var_num(cx_, "ff_r23");
    v23 = trade::var_num(cx_, "ff_v23");
    ops = trade::var_text(cx_, "kor_ops");
  }));
  EXPECT_DOUBLE_EQ(r23, -6.0);
  EXPECT_DOUBLE_EQ(v23, -1.38);
  EXPECT_EQ(ops, "KOREKTA");
  EXPECT_EQ(trade::var_num(cx_, "ff_r23"), 555.0);
  const std::string text = pdf_text(pdf);
  EXPECT_THAT(text, ::testing::HasSubstr("KOREKTA nr 1/24"));
  EXPECT_THAT(text, ::testing::HasSubstr("ORYGINAŁ egz. 1"));
  // With 2 as the third argument both copies are headed as originals. With 1, in the next test,
  // the second is a duplicate.
  EXPECT_THAT(text, ::testing::HasSubstr("ORYGINAŁ egz. 2"));
  EXPECT_THAT(text, ::testing::HasSubstr("przyczyna: cena"));
  EXPECT_THAT(text, ::testing::HasSubstr("-6,00"));
}

TEST_F(CorrectionPrintTest, APurchaseCostCorrectionPrintsAsZw) {
  auto v = corrected("PZ", 4, 5, 4.5);
  std::string ops, kind;
  const auto pdf = dir_.path() / "zw.pdf";
  ASSERT_TRUE(print_correction(cx_, *v, 1, print_options(false, false, 1), pdf, [&] {
    ops = trade::var_text(cx_, "kor_ops");
    kind = trade::var_text(cx_, "mm_rodzaj");
  }));
  EXPECT_EQ(ops, "KOREKTA KOSZTU WŁASNEGO");
  // A corrected purchase prints under the kind ZW, although the document itself was entered as PZ.
  EXPECT_EQ(kind, "ZW");
  const std::string text = pdf_text(pdf);
  EXPECT_THAT(text, ::testing::HasSubstr("KOREKTA KOSZTU WŁASNEGO ZW nr 1/24"));
  EXPECT_THAT(text, ::testing::HasSubstr("DUPLIKAT egz. 2"));
  EXPECT_THAT(text, ::testing::HasSubstr("KOR 3/24"));
  EXPECT_THAT(text, ::testing::HasSubstr("Dostawca: 12"));
  EXPECT_THAT(text, ::testing::HasSubstr("przyczyna: cena"));
}

// In the German variant the correction prints its own layout with the VAT
// footer of the change, and the goods-issue note follows when asked.
TEST_F(CorrectionPrintTest, TheGermanVariantPrintsItsLayoutFooterAndIssueNote) {
  // The file is empty: its presence alone chooses the German variant. The temporary stream closes
  // at the end of the statement, so the file is there before the print.
  std::ofstream(data::data_file(cx_, "LANG.GER")) << "";
  auto v = corrected("FV", 3, 10, 8);
  const auto pdf = dir_.path() / "kor.pdf";
  // The second option asks for the goods-issue note, which goes to a file of its own beside the
  // correction, with "_wz" added to the name. The empty callback is allowed.
  ASSERT_TRUE(print_correction(cx_, *v, 1, print_options(false, true, 1), pdf, {}));
  const std::string text = pdf_text(pdf);
  EXPECT_THAT(text, ::testing::HasSubstr("KORREKTURRECHNUNG Nr. 1/24"));
  EXPECT_THAT(text, ::testing::HasSubstr("-6,00"));
  EXPECT_THAT(text, ::testing::HasSubstr("-1,38"));
  EXPECT_THAT(pdf_text(dir_.path() / "kor_wz.pdf"), ::testing::HasSubstr("Łożysko"));
}

}  // namespace
}  // namespace qel::archive::testing
