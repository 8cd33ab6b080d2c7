// Mode "T" receipts and reports as the printer receives them: the job is
// captured from a file target (and from a stand-in lp for a queue) and
// taken apart by a parser of the frame layout written here, which checks
// every frame's lead-in, check digits and terminators on its own.
#include "pos/fiscal/printer_frames.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/device/printers.h"
#include "pos_fixture.h"
#include "shell/services/state.h"
#include "testkit/temp_dir.h"

namespace qel::pos {
namespace {

namespace fs = std::filesystem;
const std::string kCr = "\r";
const std::string kBlank40(40, ' ');

// One frame taken apart: whether a DC2 byte stood before it, and the body without its check
// digits.
struct Frame {
  bool dc2 = false;
  std::string body;
};

// [DC2] ESC "P" body HH ESC "\" CR LF, HH the XOR of the body bytes from 255.
::testing::AssertionResult parse(const std::string& job, std::vector<Frame>& out) {
  out.clear();
  size_t i = 0;
  while (i < job.size()) {
    Frame f;
    if (job[i] == '\x12') {
      f.dc2 = true;
      ++i;
    }
    // If DC2 was the last byte, i now equals the job's size; compare accepts that position and the
    // frame is reported as missing.
    if (job.compare(i, 2, "\x1bP") != 0)
      return ::testing::AssertionFailure() << "no ESC P at byte " << i;
    const size_t end = job.find("\x1b\\", i + 2);
    // Leaves room for the two check digits, so that inner has at least two characters and the
    // size() - 2 below cannot wrap round.
    if (end == std::string::npos || end < i + 4)
      return ::testing::AssertionFailure() << "no ESC \\ after byte " << i;
    const std::string inner = job.substr(i + 2, end - i - 2);
    f.body = inner.substr(0, inner.size() - 2);
    // For "0$e": 255 is FF, with 30 gives CF, with 24 gives EB, with 65 gives 8E. The bytes are
    // read as unsigned so that one above 127 does not turn negative.
    int sum = 255;
    for (unsigned char c : f.body) sum ^= c;
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    if (inner.substr(inner.size() - 2) != hex)
      return ::testing::AssertionFailure() << "check " << inner.substr(inner.size() - 2)
                                           << " of body " << f.body << ", expected " << hex;
    if (job.compare(end + 2, 2, "\r\n") != 0)
      return ::testing::AssertionFailure() << "no CR LF after frame " << out.size() + 1;
    // CR is the only control byte allowed and nothing above 126, so a Polish letter left in UTF-8
    // fails every test that parses a job.
    for (unsigned char c : f.body)
      if (c > 126 || (c < 32 && c != 13))
        return ::testing::AssertionFailure() << "byte " << int(c) << " in body " << f.body;
    out.push_back(f);
    // Past ESC "\" and CR LF, two bytes each, to where the next frame must begin.
    i = end + 4;
  }
  return ::testing::AssertionSuccess();
}

// Fills with blanks or cuts, so the result has exactly n bytes.
std::string pad(const std::string& s, size_t n) {
  return (s + std::string(n, ' ')).substr(0, n);
}

// The name takes 32 places and tail the other 8 of a 40-place field: the quantity, as "    2.00",
// or "-zalicz.". The count sent is fixed at x1.0, so the gross value of the whole line stands
// twice, as price and as value.
std::string item_body(int n, const std::string& name40, const std::string& tail,
                      const std::string& letter, const std::string& gross) {
  char no[4];
  std::snprintf(no, sizeof no, "%02d", n);
  return std::string(no) + "$l" + pad(name40, 32) + tail + kCr + "x1.0" + std::string(12, ' ') +
         kCr + letter + "/" + gross + "/" + gross + "/";
}

class PrinterFrames : public testing::PosTest {
 protected:
  void SetUp() override {
    // First, because it declares the variables that are given their values here.
    PosTest::SetUp();
    set("fisk_opc", Value("T"));
    set("fisk_d_name", Value(out_.string()));
    set("fisk_ks23", Value("A"));
    set("has_imie", Value("Jan"));
    set("has_nazwisko", Value("Kowalski"));
  }
  bool fak(const std::string& opis = "FV 12/24/ABC QEL", double advance = 0) {
    // With the last job gone, a file found after the call was written by this call; the tests that
    // expect no print rely on it.
    fs::remove(out_);
    return call("fisk_fak", {Value(opis), Value("N"), Value(advance), Value("")}).logical();
  }
  std::vector<Frame> frames() {
    std::vector<Frame> f;
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_TRUE(fs::exists(out_)) << "no job written";
    EXPECT_TRUE(parse(testkit::read_file(out_), f));
    return f;
  }
  // The item frames of a receipt (between header and close).
  std::vector<std::string> items() {
    std::vector<std::string> out;
    // An item body is a two-digit number followed by "$l", hence the look at position 2; header,
    // close and the control frames do not match.
    for (const Frame& f : frames())
      if (f.body.size() > 3 && f.body.compare(2, 2, "$l") == 0) out.push_back(f.body);
    return out;
  }
  // The base class is built first, so dir_ already exists when this path is formed.
  fs::path out_ = dir_.path() / "fiskalna.bin";
};

// The digits are written out here, so fiscal_frame and the parser cannot both be wrong in the same
// way unnoticed.
TEST(FrameParser, KnownCheckDigits) {
  for (const auto& [body, hex] : std::vector<std::pair<std::string, std::string>>{
           {"0$e", "8E"}, {"3$d", "8C"}, {"0#r", "9E"}}) {
    EXPECT_EQ(fiscal_frame(body), "\x1bP" + body + hex + "\x1b\\\r\n");
    EXPECT_EQ(fiscal_frame(body, true), "\x12\x1bP" + body + hex + "\x1b\\\r\n");
  }
}

TEST_F(PrinterFrames, OneLineReceiptByteForByte) {
  lines({{"1234 Filtr oleju", 2, 10.00, 23}});
  ASSERT_TRUE(fak());
  const std::vector<Frame> f = frames();
  ASSERT_EQ(f.size(), 5u);
  EXPECT_TRUE(f[0].dc2);
  EXPECT_EQ(f[0].body, "0$e");
  EXPECT_FALSE(f[1].dc2);
  EXPECT_EQ(f[1].body, "0;3$h " + kCr + pad("FV 12/24/ABC QEL", 40) + kCr + " " + kCr);
  EXPECT_FALSE(f[2].dc2);
  // 2 pieces at 10.00 net are 20.00, with 23 % 24.60 gross.
  EXPECT_EQ(f[2].body, item_body(1, "1234 Filtr oleju", "    2.00", "A", "24.60"));
  EXPECT_FALSE(f[3].dc2);
  EXPECT_EQ(f[3].body, "1;0;3$eJ.K" + kCr + "FV 12/24/ABC QEL" + kCr + kBlank40 + kCr + kBlank40 +
                           kCr + "0/24.60/");
  EXPECT_TRUE(f[4].dc2);
  EXPECT_EQ(f[4].body, "3$d");
}

TEST_F(PrinterFrames, SixteenLinesOneByOneSeventeenPerRate) {
  // 16 lines are still printed one by one; the 17th makes the receipt one item per rate, named
  // after the document: 17 × 10.00 net is 170.00, gross 209.10.
  for (const auto& [count, expected] : std::vector<std::pair<int, size_t>>{{16, 16}, {17, 1}}) {
    std::vector<testing::Row> rows;
    for (int i = 0; i < count; ++i) rows.push_back({"towar " + std::to_string(i), 1, 10, 23});
    lines(rows);
    ASSERT_TRUE(fak());
    const std::vector<std::string> it = items();
    ASSERT_EQ(it.size(), expected) << count;
    if (count == 17) {
      EXPECT_EQ(it[0], item_body(1, "FV 12/24/ABC QEL", "    1.00", "A", "209.10"));
      // The call itself rewrites lp_fisk to the number of summed lines, so lines() has to be
      // called again before each further receipt.
      EXPECT_EQ(number("lp_fisk"), 1);
    } else {
      EXPECT_EQ(it[15], item_body(16, "towar 15", "    1.00", "A", "12.30"));
    }
  }
}

TEST_F(PrinterFrames, SummedRatesInByteOrderOfTheirKeys) {
  set("fisk_zbi", Value(1));
  set("fisk_ks8", Value("B"));
  set("fisk_ks0", Value("C"));
  // The items come out as 0, 8, 23 %, not as entered. The two lines at 23 % join: 105.00 net is
  // 129.15 gross; 2 × 10.00 at 8 % is 21.60. Only the item at rate 0 has "0-" before its name.
  lines({{"a", 1, 100, 23}, {"b", 2, 10, 8}, {"c", 1, 5, 23}, {"d", 1, 3, 0}});
  ASSERT_TRUE(fak("Opis"));
  const std::vector<std::string> it = items();
  ASSERT_EQ(it.size(), 3u);
  EXPECT_EQ(it[0], item_body(1, "0-Opis", "    1.00", "C", "3.00"));
  EXPECT_EQ(it[1], item_body(2, "Opis", "    1.00", "B", "21.60"));
  EXPECT_EQ(it[2], item_body(3, "Opis", "    1.00", "A", "129.15"));
}

TEST_F(PrinterFrames, AdvanceIsSetAgainstTheGrossTotal) {
  // 100.00 net at 23 % is 123.00 to pay: an advance of 100.00 leaves 23.00.
  lines({{"Usluga", 1, 100, 23}});
  ASSERT_TRUE(fak("Opis", 100));
  const std::vector<Frame> f = frames();
  ASSERT_EQ(f.size(), 5u);
  // An advance sums the lines even when there is only one: the item bears the document's text, and
  // "-zalicz." stands in the place of the quantity.
  EXPECT_EQ(f[2].body, item_body(1, "Opis", "-zalicz.", "A", "23.00"));
  EXPECT_EQ(f[3].body.substr(f[3].body.size() - 8), "0/23.00/");

  // Nothing to pay: nothing printed, and that counts as done.
  for (double advance : {123.0, 150.0}) {
    // 123.00 leaves exactly nothing to pay and 150.00 less than nothing; both must end the same
    // way.
    lines({{"Usluga", 1, 100, 23}});
    EXPECT_TRUE(fak("Opis", advance));
    EXPECT_FALSE(fs::exists(out_)) << advance;
  }
  // No line at the basic rate: printed without deduction.
  set("fisk_ks8", Value("B"));
  lines({{"Usluga", 1, 200, 8}});
  ASSERT_TRUE(fak("Opis", 100));
  // 200.00 net at 8 % is 216.00, and the advance of 100.00 is not taken off.
  EXPECT_EQ(items()[0], item_body(1, "Opis", "    1.00", "B", "216.00"));
}

TEST_F(PrinterFrames, NegativeAndZeroTotals) {
  // The net sum is -40.00: a total below zero prints nothing and still returns true, unlike the
  // zero total below.
  lines({{"zwrot", 1, -50, 23}, {"towar", 1, 10, 23}});
  EXPECT_TRUE(fak());
  EXPECT_FALSE(fs::exists(out_));

  // A gross total of 0.00: a second cancel frame in place of the close.
  lines({{"gratis", 1, 0, 23}});
  ASSERT_TRUE(fak());
  const std::vector<Frame> f = frames();
  // Still five frames: cancel, header, item, cancel, "3$d". The second cancel has no DC2 before
  // it, the first has.
  ASSERT_EQ(f.size(), 5u);
  EXPECT_FALSE(f[3].dc2);
  EXPECT_EQ(f[3].body, "0$e");
  EXPECT_EQ(f[4].body, "3$d");
}

TEST_F(PrinterFrames, TextsReachThePrinterInItsLetterSet) {
  const std::string longer = "Faktura VAT 12/24/ABC dla klienta hurtowego numer 7";
  lines({{"Łożysko $5 #2 ź;%", 1, 10, 23}});
  ASSERT_TRUE(fak(longer));
  const std::vector<Frame> f = frames();
  ASSERT_EQ(f.size(), 5u);
  // The header holds 40 characters of the 51; the close frame carries the text in full.
  EXPECT_EQ(f[1].body, "0;3$h " + kCr + longer.substr(0, 40) + kCr + " " + kCr);
  // Polish letters lose their marks, and $, #, ; and % become "_"; the first three also occur in
  // the frames' own commands, where a name must not add more.
  EXPECT_EQ(f[2].body, item_body(1, "Lozysko _5 _2 z__", "    1.00", "A", "12.30"));
  EXPECT_NE(f[3].body.find(kCr + longer + kCr), std::string::npos);
  // A user without a first name signs ".K.".
  set("has_imie", Value(""));
  set("has_nazwisko", Value("Łuk"));
  lines({{"x", 1, 10, 23}});
  ASSERT_TRUE(fak());
  EXPECT_EQ(frames()[3].body.substr(0, 10), "1;0;3$e.L.");
}

TEST_F(PrinterFrames, DailyAndPeriodicReports) {
  set("fisk_zbi", Value(1));
  set("lp_fisk", Value(-1));
  // A line count of -1 asks for the daily report: one frame, the text unused, and fisk_zbi without
  // effect.
  ASSERT_TRUE(fak("ignored"));
  std::vector<Frame> f = frames();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_TRUE(f[0].dc2);
  EXPECT_EQ(f[0].body, "0#r");

  set("lp_fisk", Value(-2));
  // With -2 the text holds two dates of ten characters with nothing between them; each is sent as
  // two-digit year, month and day.
  ASSERT_TRUE(fak("2024.01.012024.01.31"));
  f = frames();
  ASSERT_EQ(f.size(), 1u);
  EXPECT_TRUE(f[0].dc2);
  EXPECT_EQ(f[0].body, "24;01;01;24;01;31#o");
}

TEST_F(PrinterFrames, WhenNothingIsSent) {
  set("lp_fisk", Value(0));
  // True means nothing is left to do, as with no lines; a wrong mode or a blank target below gives
  // false.
  EXPECT_TRUE(fak());
  EXPECT_FALSE(fs::exists(out_));

  lines({{"x", 1, 10, 23}});
  set("fisk_opc", Value("HD"));
  EXPECT_FALSE(fak());
  set("fisk_opc", Value("T"));
  set("fisk_d_name", Value("   "));
  EXPECT_FALSE(fak());
  EXPECT_FALSE(fs::exists(out_));
}

TEST_F(PrinterFrames, MoreLinesThanTwoDigitsCountAreSummed) {
  set("fisk_il_zb", Value(500));
  std::vector<testing::Row> rows;
  // Rates alternate, so summing must give two items. The limit was raised to 500, so only the
  // two-digit item number can force it at 100 lines.
  for (int i = 0; i < 100; ++i) rows.push_back({"t", 1, 1, i % 2 ? 23 : 8});
  set("fisk_ks8", Value("B"));
  lines(rows);
  ASSERT_TRUE(fak());
  EXPECT_EQ(items().size(), 2u);

  // 99 is the highest number two digits hold, so these lines are still printed one by one.
  rows.resize(99);
  lines(rows);
  ASSERT_TRUE(fak());
  const std::vector<std::string> it = items();
  ASSERT_EQ(it.size(), 99u);
  EXPECT_EQ(it[98].substr(0, 4), "99$l");
}

TEST_F(PrinterFrames, QueueJobAndARefusedOne) {
  shell::services::State& st = shell::services::state(cx_);
  // The setting holds the second name, "Drukarka fiskalna", while lp must be given the first,
  // "fiskalna"; the check of -d below tells them apart.
  st.printers = std::make_shared<device::FixedPrinterList>(
      std::vector<device::PrinterInfo>{{"fiskalna", "Drukarka fiskalna", "", true}});
  const fs::path lp = dir_.path() / "lp";
  const fs::path job = dir_.path() / "job";
  const fs::path args = dir_.path() / "args";
  // The script notes its arguments, then exits with 1 if the file "refuse" exists. Otherwise the
  // loop leaves the last argument in $last, which is the job's file, and copies it for the parser.
  testkit::write_file(lp, "#!/bin/sh\necho \"$@\" > '" + args.string() + "'\n[ -f '" +
                              (dir_.path() / "refuse").string() +
                              "' ] && exit 1\nfor a; do last=$a; done\ncp \"$last\" '" +
                              job.string() + "'\n");
  ::chmod(lp.c_str(), 0755);
  st.lp_program = lp.string();
  set("fisk_d_name", Value("Drukarka fiskalna"));
  lines({{"1234 Filtr oleju", 2, 10.00, 23}});
  ASSERT_TRUE(fak());
  std::vector<Frame> f;
  ASSERT_TRUE(parse(testkit::read_file(job), f));
  EXPECT_EQ(f.size(), 5u);
  const std::string a = testkit::read_file(args);
  EXPECT_NE(a.find("-d fiskalna"), std::string::npos) << a;
  EXPECT_NE(a.find("raw"), std::string::npos) << a;

  // The file's mere presence makes the script fail; its exit status must reach the caller as
  // false.
  testkit::write_file(dir_.path() / "refuse", "");
  lines({{"1234 Filtr oleju", 2, 10.00, 23}});
  EXPECT_FALSE(fak());
}

}  // namespace
}  // namespace qel::pos
