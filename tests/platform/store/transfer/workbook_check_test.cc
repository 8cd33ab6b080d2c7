#include "platform/store/transfer/workbook_check.h"

#include <gtest/gtest.h>

#include "platform/store/transfer/biff_records.h"
#include "platform/store/transfer/ole2_writer.h"

namespace qel::transfer {
namespace {

std::string rec(uint16_t type, std::string_view data) {
  std::string out;
  BiffRecord(type).bytes(data).to(out);
  return out;
}

std::string bof(uint16_t kind) {
  std::string out;
  BiffRecord(0x0809).u16(0x0500).u16(kind).u16(2412).u16(1993).to(out);
  return out;
}

std::string dimension(uint16_t rows, uint16_t cols) {
  std::string out;
  BiffRecord(0x0200).u16(0).u16(rows).u16(0).u16(cols).u16(0).to(out);
  return out;
}

std::string label(uint16_t row, uint16_t col, std::string_view text, int extra_length = 0) {
  std::string out;
  BiffRecord(0x0204)
      .u16(row)
      .u16(col)
      .u16(15)
      .u16(static_cast<uint16_t>(text.size() + extra_length))
      .bytes(text)
      .to(out);
  return out;
}

std::string number(uint16_t row, uint16_t col) {
  std::string out;
  BiffRecord(0x0203).u16(row).u16(col).u16(15).f64(1.5).to(out);
  return out;
}

// A BIFF5 workbook with one sheet made of `cells` (after the sheet's BOF).
std::string workbook(const std::string& cells) {
  std::string globals = bof(0x0005);
  BiffRecord(0x0042).u16(1250).to(globals);
  std::string sheet_name = "A";
  size_t size = globals.size() + 4 + 7 + sheet_name.size() + 4;  // + BOUNDSHEET + EOF
  BiffRecord(0x0085)
      .u32(static_cast<uint32_t>(size))
      .u8(0)
      .u8(0)
      .u8(1)
      .bytes(sheet_name)
      .to(globals);
  BiffRecord(0x000A).to(globals);
  std::string stream = globals + bof(0x0010) + cells;
  BiffRecord(0x000A).to(stream);
  return ole2_file("Book", stream, {});
}

TEST(WorkbookCheckTest, RefusesWhatWouldLeadFreexlAstray) {
  struct Case {
    const char* what;
    std::string file;
    bool safe;
  } cases[] = {
      {"plain sheet", workbook(dimension(2, 2) + label(0, 0, "ab") + number(1, 1)), true},
      {"no dimension", workbook(label(0, 0, "ab") + number(3, 4)), true},
      {"text longer than its record", workbook(dimension(2, 2) + label(0, 0, "ab", 40)), false},
      {"text outside the dimensions", workbook(dimension(2, 2) + label(5, 0, "ab")), false},
      {"a cell given twice", workbook(dimension(2, 2) + label(0, 0, "ab") + number(0, 0)), false},
      {"a second dimension", workbook(dimension(2, 2) + dimension(4, 4)), false},
      {"too many columns", workbook(dimension(2, 300)), false},
      {"a record over the buffer", workbook(rec(0x0203, std::string(9000, 'x'))), false},
      {"not a compound file", "ID;PWXL\r\n", false},
      {"empty", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(safe_for_freexl(c.file), c.safe) << c.what;
}

TEST(WorkbookCheckTest, RefusesABrokenDirectory) {
  std::string file = workbook(dimension(1, 1) + number(0, 0));
  ASSERT_TRUE(safe_for_freexl(file));
  // The directory follows the 4096-byte stream; its first entry's name length.
  size_t name_length = 512 + 4096 + 64;
  std::string long_name = file;
  long_name[name_length] = static_cast<char>(200);
  EXPECT_FALSE(safe_for_freexl(long_name));
  std::string cut = file.substr(0, 512 + 1024);  // the stream's sectors run past the end
  EXPECT_FALSE(safe_for_freexl(cut));
}

}  // namespace
}  // namespace qel::transfer
