// The dealer invoice files cut by their columns: format M's header and
// lines (signs, transfers, due dates, code page 852, the bare CR at the
// end) and format D's +00, +60 and +61 records (hundredths, unit codes,
// VAT tenths, plain letters), and both written by the export.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "archive/archive_fixture.h"
#include "archive/exports/dealer_files.h"
#include "archive/exports/exp_fakt.h"
#include "archive/work_sets.h"
#include "platform/text/codepage.h"
#include "testkit/temp_dir.h"

namespace qel::archive::exports {
namespace {

// Characters from..to (1-based, inclusive) of a line.
std::string cols(const std::string& line, size_t from, size_t to) {
  // Turns the 1-based inclusive range into a 0-based start and a length: 22 to 35 becomes start
  // 21, length 14. The count is in characters, so a Polish letter of two UTF-8 bytes takes one
  // column.
  return text::substr(line, from - 1, to - from + 1);
}

std::vector<std::string> records(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  // A CR LF at the very end gives no empty record, and text after the last CR LF is kept as a
  // record of its own.
  for (size_t e; (e = text.find("\r\n", at)) != std::string::npos; at = e + 2)
    out.push_back(text.substr(at, e - at));
  if (at < text.size()) out.push_back(text.substr(at));
  return out;
}

// A line whose values differ enough to be recognised in their columns. The Polish letters in the
// name show which format keeps them and which one replaces them.
DealerLine goods_line(double q, double net, double retail, double vat, const char* unit) {
  DealerLine l;
  l.indeks = 1234;
  l.ilosc = q;
  l.cenar = net;
  l.cenas = retail;
  l.uzup = "XA07";
  l.kod_prod = "A0001234567";
  l.nazwa = "Łożysko żółte";
  l.nazwa_brd = "drugie";
  l.jedn_miary = unit;
  l.vat = vat;
  l.waga = 1.25;
  return l;
}

DealerDoc doc(const char* kind, std::vector<DealerLine> lines) {
  DealerDoc d;
  d.kind = kind;
  d.dokument = "00123/24/A";
  d.stem = std::string(kind) + "000123";
  d.data = *Date::from_ymd(2024, 3, 5);
  d.header_due = *Date::from_ymd(2024, 3, 19);
  // The two due dates differ by kind: header_due is set for each document, while due stays empty
  // outside FV and FR. For FE, format M can thus print a date where format D leaves blanks.
  d.due = d.kind == "FV" || d.kind == "FR" ? d.header_due : Date();
  d.wart_r = 25;
  d.line_adr1 = "Firma";
  d.dealer_code = "DLR001";
  d.dealer_number = "000042";
  d.dealer_ref = "REF0000001";
  d.lines = std::move(lines);
  return d;
}

TEST(DealerM, HeaderAndLinesByTheirColumns) {
  // The minus is kept on an invoice, -2.00, but dropped on a transfer, where -3 is written as
  // 3.00. MM and PZ get a blank due date even though header_due is set, and the blank keeps its
  // dots and its ten characters.
  struct {
    const char* kind;
    double qty;
    const char* qty_text;
    const char* due;
  } cases[] = {{"FV", 2.5, "     2.50", "2024.03.19"},
               {"FV", -2, "    -2.00", "2024.03.19"},
               {"MM", -3, "     3.00", "    .  .  "},
               {"FE", 1, "     1.00", "2024.03.19"},
               {"PZ", 1, "     1.00", "    .  .  "}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const DealerDoc d = doc(c.kind, {goods_line(c.qty, 10, 12.3, -1, "szt.")});
    const std::string m = dealer_m(d);
    // The text ends in a CR with no LF. That last character is cut off before splitting, or it
    // would count as part of the last record.
    ASSERT_EQ(m.back(), '\r');
    ASSERT_NE(m.substr(m.size() - 2), "\r\n");
    const auto r = records(m.substr(0, m.size() - 1));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(text::length(r[0]), 179u);
    EXPECT_EQ(cols(r[0], 1, 29), "Faktura: 00123/24/A          ");
    EXPECT_EQ(cols(r[0], 89, 102), "00123/24/A    ");
    EXPECT_EQ(cols(r[0], 103, 113), "2024.03.05P");
    EXPECT_EQ(cols(r[0], 114, 126), std::string(c.due) + "PLN");
    EXPECT_EQ(text::length(r[1]), 240u);
    // The product code takes 21 columns and has one more A in front than kod_prod.
    EXPECT_EQ(cols(r[1], 1, 21), "AA0001234567         ");
    EXPECT_EQ(cols(r[1], 22, 35), "Łożysko żółte ");
    EXPECT_EQ(cols(r[1], 88, 96), c.qty_text);
    // The price fills 14 columns and the VAT rate the next two, so -1 follows the price with no
    // space between.
    EXPECT_EQ(cols(r[1], 97, 112), "         10.00-1");
    EXPECT_EQ(cols(r[1], 123, 138), "07         12.30");
    EXPECT_EQ(cols(r[1], 153, 156), "szt.");
    EXPECT_EQ(cols(r[1], 219, 226), "    1234");
  }
  // The names keep their Polish letters in code page 852.
  const std::string bytes = dealer_m_bytes(doc("FV", {goods_line(1, 1, 1, 23, "szt.")}));
  // Checked on the bytes, because the text form is still UTF-8 and shows nothing about the code
  // page.
  EXPECT_NE(bytes.find(text::from_utf8("Łożysko żółte", text::CodePage::Cp852)), std::string::npos);
}

TEST(DealerM, WithoutLinesTheHeaderAndACr) {
  const std::string m = dealer_m(doc("FV", {}));
  // 179 characters of header and the closing CR, with no CR LF in between.
  EXPECT_EQ(text::length(m), 180u);
  EXPECT_EQ(m.back(), '\r');
}

TEST(DealerD, RecordsByTheirColumns) {
  // Amounts are hundredths filled up with zeros on the left, and the zeros go before the sign: -2
  // pieces is -200, written 00000-200. The net and retail texts are line values and not prices:
  // 2.5 × 10.00 = 25.00 gives 2500, and 2.5 × 12.30 = 30.75 gives 3075. VAT is in tenths, so 8
  // becomes 080 and -1 becomes -10. The unit opak gets code 1, the same as szt.
  struct {
    double qty, net, retail, vat;
    const char* unit;
    const char *qty_text, *unit_code, *vat_text, *net_text, *retail_text;
  } cases[] = {
      {2.5, 10, 12.3, 23, "szt.", "000000250", "1", "230", "00000002500", "00000003075"},
      {-2, 10, 12.3, 8, "kg", "00000-200", "2", "080", "000000-2000", "000000-2460"},
      {1, 5, 6, -1, "litr", "000000100", "6", "-10", "00000000500", "00000000600"},
      {1, 5, 6, 23, "opak", "000000100", "1", "230", "00000000500", "00000000600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    const std::string t = dealer_d(doc("FV", {goods_line(c.qty, c.net, c.retail, c.vat, c.unit)}));
    const auto r = records(t);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(cols(r[0], 1, 42), "+00+000000+000000+00001      A00000000  00");
    EXPECT_EQ(cols(r[0], 55, 59), "Firma");
    EXPECT_EQ(text::length(r[1]), 327u);
    // Dates are six digits, year first: 5 March 2024 is 240305.
    EXPECT_EQ(cols(r[1], 121, 129), "+240305  ");
    // The document's value of 25 in hundredths. It comes from wart_r and stays the same whatever
    // the line holds.
    EXPECT_EQ(cols(r[1], 266, 277), "+00000002500");
    EXPECT_EQ(cols(r[1], 305, 327), "+FV000123  +240319 FB21");
    EXPECT_EQ(text::length(r[2]), 316u);
    EXPECT_EQ(cols(r[2], 1, 31), "+61+DLR001+000042+00990+04+0000");
    EXPECT_EQ(cols(r[2], 32, 51), "AA0001234567       +");
    EXPECT_EQ(cols(r[2], 52, 60), c.qty_text);
    EXPECT_EQ(cols(r[2], 61, 61), c.unit_code);
    EXPECT_EQ(cols(r[2], 135, 137), c.vat_text);
    // The weight of 1.25 is written in thousandths and is not multiplied by the quantity: the same
    // text is expected for 2.5 pieces and for 1.
    EXPECT_EQ(cols(r[2], 157, 165), "000001250");
    // Format D swaps Polish letters for plain ones, one for one, so the columns after the name do
    // not shift.
    EXPECT_EQ(cols(r[2], 168, 182), "Lozysko zolte  ");
    EXPECT_EQ(cols(r[2], 220, 230), c.retail_text);
    EXPECT_EQ(cols(r[2], 232, 242), c.net_text);
    EXPECT_EQ(cols(r[2], 252, 261), "REF0000001");
    EXPECT_EQ(cols(r[2], 289, 298), "FV000123  ");
  }
}

TEST(DealerD, WithoutLinesOnlyTheHeadRecordsAndNoDueDateOutsideFvAndFr) {
  const auto r = records(dealer_d(doc("FE", {})));
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(cols(r[0], 1, 3), "+00");
  EXPECT_EQ(cols(r[1], 1, 3), "+60");
  // The same six columns hold 240319 for an FV. They are filled with spaces here, which keeps the
  // record's layout.
  EXPECT_EQ(cols(r[1], 317, 322), "      ");
}

TEST(DealerFiles, ALineWithoutAGoodsCardIsWrittenBlank) {
  // Index 0 with the other fields at their defaults. The line is still written in both formats:
  // VAT is zero, the weight is zeros and the blank unit falls to code 1.
  DealerLine l;
  l.indeks = 0;
  const DealerDoc d = doc("FV", {l});
  // The closing CR is removed before the split, as in the test of the columns.
  const auto m = records(dealer_m(d).substr(0, dealer_m(d).size() - 1));
  EXPECT_EQ(cols(m[1], 111, 112), " 0");
  const auto r = records(dealer_d(d));
  EXPECT_EQ(cols(r[2], 61, 61), "1");
  EXPECT_EQ(cols(r[2], 135, 137), "000");
  EXPECT_EQ(cols(r[2], 157, 165), "000000000");
}

}  // namespace
}  // namespace qel::archive::exports
