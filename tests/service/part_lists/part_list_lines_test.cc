// Reading the lines of XFR part lists and RW list files.
#include "service/part_lists/part_list_lines.h"

#include <gtest/gtest.h>

#include "platform/text/codepage.h"

namespace qel::service {
namespace {

// Checks how one text line becomes a part record, for both list formats, without touching files or
// tables. Each table pairs a raw line with the expected fields, and a line that holds no part must
// give an empty optional. The header and the @ lines fall out this way, as do RW records without
// index and code.
TEST(PartListLines, XfrLines) {
  // A leading B or Q stays in the code, while X or Z is split off as the flag. Blanks inside the
  // code are dropped, "abc" counts as 0, and 1.2345 is rounded to 1.235.
  struct Case {
    const char* line;
    bool part;
    const char* flag;
    const char* code;
    const char* nazwa;
    double ilosc;
  } cases[] = {
      {"EPC-LIST.XFR|WVWZZZ1KZAW000001", false, "", "", "", 0},
      {"  B 1K0615301 |Tarcza|2.5|x|y  ", true, "B", "B1K0615301", "Tarcza", 2.5},
      {"Q06A115561|Filtr oleju|1", true, "Q", "Q06A115561", "Filtr oleju", 1},
      {"X06A115561|Filtr|abc", true, "X", "06A115561", "Filtr", 0},
      {"@06A115561|Filtr|1", false, "", "", "", 0},
      {"Z123456789012345678901234|Długi kod|1.2345", true, "Z", "12345678901234567890", "Długi kod",
       1.235},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto l = parse_xfr_line(c.line);
    ASSERT_EQ(l.has_value(), c.part);
    // An empty optional may not be dereferenced, so the field checks are skipped.
    if (!l) continue;
    EXPECT_EQ(l->flag, c.flag);
    EXPECT_EQ(text::rtrim(l->code), c.code);
    // Codes have a fixed width of 20: short ones are padded and the 24 digits are cut.
    EXPECT_EQ(l->code.size(), 20u);
    EXPECT_EQ(l->nazwa, c.nazwa);
    EXPECT_DOUBLE_EQ(l->ilosc, c.ilosc);
  }
}

TEST(PartListLines, RwRecords) {
  // Quotes are removed, and the name is the eighth field. The second record ends after seven,
  // which leaves its name empty.
  struct Case {
    const char* line;
    bool kept;
    double indeks;
    const char* kod;
    double ilosc;
    const char* nazwa;
  } cases[] = {
      {"12|\"ABC-1\"|2.000|szt.|5|5|10.5|\"Pasek\"", true, 12, "ABC-1", 2, "Pasek"},
      {"0|XYZ|1|szt.|0|0|0", true, 0, "XYZ", 1, ""},
      {"0||0|szt.|0|0|0|", false, 0, "", 0, ""},
      {"   ", false, 0, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const auto l = parse_rw_line(c.line);
    ASSERT_EQ(l.has_value(), c.kept);
    if (!l) continue;
    EXPECT_EQ(l->indeks, c.indeks);
    EXPECT_EQ(text::rtrim(l->kod_prod), c.kod);
    EXPECT_EQ(l->ilosc, c.ilosc);
    EXPECT_EQ(l->nazwa, c.nazwa);
  }
}

}  // namespace
}  // namespace qel::service
