// The reprint of a registered stock document from the document view, read
// back from its PDF; a stock workstation's header values stay its own.
#include <gmock/gmock.h>

#include <cstdio>

#include "archive/pok_dok.h"
#include "archive/reprint.h"
#include "archive/work_sets.h"
#include "archive_fixture.h"
#include "platform/vars/var_store.h"

namespace qel::archive::testing {
namespace {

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

class ReprintTest : public ArchiveTest {};

TEST_F(ReprintTest, AStockDocumentIsReprintedWithItsOwnHeader) {
  goods(5, {{"nazwa", Value("Śruba M6")}, {"kod_prod", Value("S-M6")}});
  const uint32_t r = entry(7, "PW", 4, "00007/24/MG", {{"wart_r", Value(6.0, 3)}});
  line(r, 5, 3, 2, 2);
  // A stock workstation is entering document 12 meanwhile.
  cx_.vars->set("mm_numer", Value(12));
  cx_.vars->set("mm_rodzaj", Value("RW."));
  ASSERT_TRUE(make_rob_view(cx_));
  s().go(r, "REJ");
  DocumentView v(cx_, {r, 7, day(4), trade::val(s(), "REJ", "time_rej").datetime(), 0});
  ASSERT_TRUE(v.open());
  const auto pdf = dir_.path() / "pw.pdf";
  ASSERT_TRUE(reprint_stock(cx_, v, 1, print_options(false, false, 1), pdf));
  const std::string text = pdf_text(pdf);
  EXPECT_THAT(text, ::testing::HasSubstr("DOKUMENT MAGAZYNOWY PW. nr 00007/24/MG"));
  EXPECT_THAT(text, ::testing::HasSubstr("S-M6"));
  EXPECT_THAT(text, ::testing::HasSubstr("6,00"));
  EXPECT_EQ(trade::var_num(cx_, "mm_numer"), 12);
  EXPECT_EQ(trade::var_text(cx_, "mm_rodzaj"), "RW.");
  EXPECT_FALSE(trade::is_open(s(), "DOK_DR"));
}

}  // namespace
}  // namespace qel::archive::testing
