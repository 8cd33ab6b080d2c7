// The delivery check of a purchase receipt against a data collector's
// count file: the rows compared, the codes the catalogue does not know, the
// file erased on request and the completion list printed.
#include <gmock/gmock.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "archive/arch_dok.h"
#include "archive/delivery_check.h"
#include "archive_fixture.h"

namespace qel::archive::testing {
namespace {

// Sets up a purchase receipt for A1 and C3 and leaves B2 in the catalogue but not on the receipt,
// so a count file can match, exceed or miss it. The comparison reads the receipt lines from T_OBR
// and leaves its result in C_TMP, which rows() turns into text. Dialog answers are queued before
// the call that will ask for them.
class DeliveryCheckTest : public ArchiveTest {
 protected:
  void SetUp() override {
    ArchiveTest::SetUp();
    if (HasFatalFailure()) return;
    cx_.vars->set("czyt_pth", Value(dir_.path().string()));
    // The name is set without its extension; the file read is Pal.INV.csv.
    cx_.vars->set("czyt_plk", Value("Pal.INV"));
    goods(1, {{"kod_prod", Value("A1")}, {"jedn_miary", Value("szt")}});
    goods(2, {{"kod_prod", Value("B2")}, {"jedn_miary", Value("kg")}});
    goods(3, {{"kod_prod", Value("C3")}});
    rec_ = entry(1, "PZ", 4, "00001/24", {{"dokument_k", Value("FS 12/24")}});
    line(rec_, 1, 5, 1);
    line(rec_, 3, 2, 1);
    a_.open();
    // refresh_detail loads the lines of the current register entry, so the archive is opened and
    // the register positioned first.
    s().go(rec_, "REJ");
    a_.refresh_detail();  // T_OBR: A1 5, C3 2
  }
  void count_file(const std::string& body) {
    // Binary mode keeps the CR LF pairs as given. The temporary stream closes at the end of the
    // statement, so the file is complete before it is read.
    std::ofstream(dir_.path() / "Pal.INV.csv", std::ios::binary) << body;
  }
  std::vector<std::string> rows() {
    std::vector<std::string> out;
    s().scan(*s().area("C_TMP"), [&] {
      // A row reads as code, counted quantity, slash, received quantity: "B2 3/0" was counted but
      // is not on the receipt.
      out.push_back(text::alltrim(trade::txt(s(), "C_TMP", "kod_prod")) + " " +
                    trade::int_text(trade::num(s(), "C_TMP", "ilosc")) + "/" +
                    trade::int_text(trade::num(s(), "C_TMP", "ilosc_pz")));
      return true;
    });
    return out;
  }
  Archive a_{cx_, 0};
  uint32_t rec_ = 0;
};

TEST_F(DeliveryCheckTest, CountedAndReceivedSideBySide) {
  count_file("\"A1\",5\r\n\"B2\",3\r\n");
  dialogs_->answer(ui::Answer::No);
  ASSERT_TRUE(compare_delivery(cx_));
  // Codes in quotes match the catalogue like plain ones. C3 is on the receipt but was not counted,
  // so it still gets a row.
  EXPECT_THAT(rows(), ::testing::ElementsAre("A1 5/5", "B2 3/0", "C3 0/2"));
  // The 2 is the number of positions in the file, not the 3 rows compared. Answering No keeps the
  // file.
  EXPECT_EQ(dialogs_->last().title, "Wczytano 2 pozycji - ten plik jest już zbędny...");
  EXPECT_TRUE(std::filesystem::exists(dir_.path() / "Pal.INV.csv"));
}

TEST_F(DeliveryCheckTest, ATwiceCountedCodeAndASmallLetterCode) {
  count_file("A1,2\r\nA1,3\r\nc3,2\r\n");
  dialogs_->answer(ui::Answer::Yes).answer(ui::Answer::Yes);
  ASSERT_TRUE(compare_delivery(cx_));
  // The last dialog but one lists the unknown codes.
  EXPECT_THAT(dialogs_->shown()[dialogs_->shown().size() - 2].text,
              ::testing::HasSubstr("1.   c3"));
  // Repeated codes are not added up: the received 5 stands against the first A1 row and the second
  // gets 0. Codes are compared by case, so c3 and C3 stay apart.
  EXPECT_THAT(rows(), ::testing::ElementsAre("A1 2/5", "A1 3/0", "c3 2/0", "C3 0/2"));
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "Pal.INV.csv"));
}

TEST_F(DeliveryCheckTest, WithoutAFileTheReceiptAloneIsCompared) {
  dialogs_->answer(ui::Answer::No);
  ASSERT_TRUE(compare_delivery(cx_));
  // The message is looked for among all the dialogs shown, and its absence from the last place
  // would not matter. The comparison still succeeds with zero counts.
  EXPECT_THAT(shown_texts(), ::testing::Contains(::testing::StartsWith("Brak pliku z czytnika: ")));
  EXPECT_THAT(rows(), ::testing::ElementsAre("A1 0/5", "C3 0/2"));
}

TEST_F(DeliveryCheckTest, TheCompletionListIsPrinted) {
  count_file("A1,5\r\nB2,3\r\n");
  // The No keeps the count file and the Yes lets the list be printed.
  dialogs_->answer(ui::Answer::No).answer(ui::Answer::Yes);
  const auto pdf = dir_.path() / "pz_stan.pdf";
  ASSERT_TRUE(check_delivery(cx_, pdf));
  const std::string cmd = "pdftotext -layout '" + pdf.string() + "' -";
  std::string text;
  // The text of the PDF is read from the tool's standard output. If the pipe cannot be opened or
  // the tool is missing, the text stays empty and the checks below fail.
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    pclose(p);
  }
  EXPECT_THAT(text, ::testing::HasSubstr("KOMPLETACJA DOSTAWY"));
  EXPECT_THAT(text, ::testing::HasSubstr("FS 12/24"));
  EXPECT_THAT(text, ::testing::HasSubstr("B2"));
  // check_delivery closes its work table and removes its variable when done, while
  // compare_delivery leaves C_TMP open for rows() to read.
  EXPECT_FALSE(trade::is_open(s(), "C_TMP"));
  EXPECT_FALSE(cx_.vars->exists("pz_dok"));
}

}  // namespace
}  // namespace qel::archive::testing
