#include "shell/lib/checksums.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/codepage.h"
#include "shell/lib/fiscal_sum.h"
#include "shell/lib/scramble.h"
#include "testkit/temp_dir.h"

namespace qel::shell::lib {
namespace {

TEST(FiscalSum, ControlSumOfTheFrameBody) {
  EXPECT_EQ(cnv_fisk(""), "FF");
  EXPECT_EQ(cnv_fisk("abc"), "abc9F");
  EXPECT_EQ(cnv_fisk("0$e"), "0$e8E");
  // The codes are those of the text as held: ł is 179, and 255 xor 179 = 4C.
  EXPECT_EQ(cnv_fisk("ł"), "ł4C");
  EXPECT_EQ(btoh(0), "00");
  EXPECT_EQ(btoh(255), "FF");
  EXPECT_EQ(btoh(171), "AB");
  EXPECT_EQ(btoh(256), "  ");
  EXPECT_EQ(btoh(-1), "  ");
  EXPECT_EQ(numxor(12, 10), 6);
}

TEST(Crc16, XmodemParameters) {
  EXPECT_EQ(sum_16(""), "00");
  EXPECT_EQ(sum_16("123456789"), "31C3");
  EXPECT_EQ(crc16("123456789"), 0x31C3);
  EXPECT_EQ(crc16("A"), 0x58E5);
  EXPECT_EQ(sum_16("A"), "58E5");
  // No leading zeros: a CRC below 0x1000 has fewer than four digits.
  for (int c = 0; c < 256; ++c) {
    std::string s(1, static_cast<char>(c));
    const uint16_t crc = crc16(s);
    if (crc < 0x1000 && crc != 0) {
      EXPECT_LT(sum_16(std::string(1, static_cast<char>(c))).size(), 4u);
      break;
    }
  }
}

// An answer file of the central orders as the order import writes it.
std::string answer_file(const std::vector<std::string>& rows, long declared_rows,
                        long add_sum = 0) {
  std::string out;
  uint64_t sum = 0;
  for (const std::string& r : rows) {
    out += r + "\r\n";
    sum += row_sum(r);
  }
  return out + check_row(static_cast<size_t>(declared_rows), sum + add_sum) + "\r\n";
}

std::vector<std::string> sample_rows() {
  return {"000001|ABC-123             |     2.000|    1234",
          "000002|X9                  |    10.500|      77",
          "000003|KOD/Z-ŁÓDŹ          |     1.000|12345678"};
}

class CheckCSum : public ::testing::Test {
 protected:
  bool check(const std::string& content, const char* sw = "N") {
    testkit::write_file(tmp.path() / "A.ZMP", content);
    return check_c_sum(tmp.path() / "A.ZMP", sw);
  }
  testkit::TempDir tmp;
};

TEST_F(CheckCSum, TheRowChecksumOfTheOrderAnswerFiles) {
  const auto rows = sample_rows();
  EXPECT_EQ(check_row(3, 1234), "000003|C_SUM=1234");
  EXPECT_TRUE(check(answer_file(rows, 3)));
  EXPECT_TRUE(check(answer_file(rows, 3), "T"));
  EXPECT_FALSE(check(answer_file(rows, 4)));  // one row more declared, the sum right
  EXPECT_FALSE(check(answer_file(rows, 2)));
  EXPECT_FALSE(check(answer_file(rows, 3, 1)));  // the sum off by one
  EXPECT_TRUE(check(answer_file({}, 0)));
  EXPECT_FALSE(check_c_sum(tmp.path() / "missing.zmp"));
}

TEST_F(CheckCSum, WhichLinesCount) {
  auto rows = sample_rows();
  std::string content = "naglowek bez numeru\r\n" + answer_file(rows, 3);
  EXPECT_TRUE(check(content));        // a line without a row number is left out
  EXPECT_FALSE(check(content, "T"));  // with "T" it counts
  // Trailing blanks are not summed; lines end at CR, LF or CR LF alike.
  std::string lf = answer_file(rows, 3);
  for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at))
    lf.replace(at, 2, "   \n");
  EXPECT_TRUE(check(lf));
  // A line of more than 250 bytes is read as two.
  const std::string long_row = "000001|" + std::string(300, 'x');
  EXPECT_FALSE(check(answer_file({long_row}, 1)));
  EXPECT_TRUE(check(answer_file({long_row}, 2), "T"));
}

TEST(Scramble, RestoresWhatItScrambled) {
  for (const char* s : {"", "a", "Hasło nie! 123", "ŻÓŁW"}) {
    const std::string x = szyfr_c(s, 16);
    EXPECT_EQ(x.size(), 64u);
    EXPECT_EQ(x.find_first_not_of("0123456789"), std::string::npos);
    const std::string back = deszyfr_c(x, 16);
    EXPECT_EQ(back.substr(0, std::string(s).size()), s);
    EXPECT_EQ(back.size(), std::string(s).size() + (16 - text::length(s)));  // NULs after
  }
  EXPECT_EQ(szyfr_c("A", 1), "9933");  // 9999 - 1 - 65
  EXPECT_EQ(szyfr_c("AB", 1), szyfr_c("A", 1));
  EXPECT_EQ(szyfr_c("x", 0), "");
  // The longest text of the highest code (˙ is 255) still gives groups of digits.
  std::string highest;
  for (int i = 0; i < kScrambleMaxLength; ++i) highest += "˙";
  const std::string wide = szyfr_c(highest, kScrambleMaxLength);
  EXPECT_EQ(wide.substr(wide.size() - 4), "0000");
  EXPECT_EQ(deszyfr_c(wide, kScrambleMaxLength), highest);
}

}  // namespace
}  // namespace qel::shell::lib
