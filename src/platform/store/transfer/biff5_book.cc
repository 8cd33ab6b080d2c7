#include "platform/store/transfer/biff5_book.h"

#include <algorithm>

#include "platform/store/transfer/biff_records.h"
#include "platform/store/transfer/excel_dates.h"
#include "platform/store/transfer/transfer_field_text.h"
#include "platform/text/codepage.h"
#include "platform/text/format.h"

namespace qel::transfer {
namespace {

// Record types.
constexpr uint16_t kBof = 0x0809, kEof = 0x000A, kCodepage = 0x0042, kWindow1 = 0x003D;
constexpr uint16_t kDatemode = 0x0022, kFont = 0x0031, kFormat = 0x041E, kXf = 0x00E0;
constexpr uint16_t kStyle = 0x0293, kBoundsheet = 0x0085, kDefColWidth = 0x0055;
constexpr uint16_t kColinfo = 0x007D, kDimensions = 0x0200, kWindow2 = 0x023E;
constexpr uint16_t kLabel = 0x0204, kNumber = 0x0203, kBoolErr = 0x0205;

// Extended formats: 0-14 the style XFs every workbook has, then ours. Only
// built-in number formats are used: freexl misreads BIFF5 FORMAT records
// (it takes their first character for the length), which can turn a
// number format of ours into a date format for it.
constexpr uint16_t kXfGeneral = 15, kXfDate = 16, kXfDateTime = 17, kXfTwoDecimals = 18;
constexpr uint16_t kFmtGeneral = 0, kFmtTwoDecimals = 2, kFmtDate = 14, kFmtDateTime = 22;

constexpr size_t kMaxLabel = 255;

void bof(std::string& out, uint16_t kind) {
  // Build 2412 of 1993: Excel 5.0 itself (later builds mean the Excel 95 flavour).
  BiffRecord(kBof).u16(0x0500).u16(kind).u16(2412).u16(1993).to(out);
}

void font(std::string& out) {
  std::string name = "Arial";
  BiffRecord(kFont)
      .u16(200)     // 10 points, in twips
      .u16(0)       // plain
      .u16(0x7FFF)  // automatic colour
      .u16(400)     // normal weight
      .u16(0)       // no escapement
      .u8(0)        // no underline
      .u8(0)        // family
      .u8(238)      // East European character set
      .u8(0)
      .u8(static_cast<uint8_t>(name.size()))
      .bytes(name)
      .to(out);
}

// `style`: a style XF; `used` the attribute groups a cell XF sets itself.
void xf(std::string& out, uint16_t fmt, bool style, uint8_t used) {
  BiffRecord(kXf)
      .u16(0)  // font
      .u16(fmt)
      .u16(style ? 0xFFF5 : 0x0001)  // locked; style XFs have no parent
      .u8(0x20)                      // bottom aligned
      .u8(used)
      .u32(0x000020C0)  // automatic pattern colours, no fill, no bottom line
      .u32(0)           // no lines
      .to(out);
}

// Column width in characters: the field's text or its name, whichever is wider.
int column_chars(const store::FieldDef& f) {
  int w = fixed_width(f);
  if (f.type == 'D') w = 10;
  if (f.type == 'T') w = 19;
  if (f.type == 'L') w = 5;
  w = std::max(w, static_cast<int>(text::length(f.name)));
  return std::clamp(w + 1, 4, 100);
}

// Sheet names may not hold []:*?/\ and have at most 31 characters.
std::string clean_sheet_name(std::string_view name) {
  std::string out;
  for (char c : name)
    if (std::string_view("[]:*?/\\").find(c) == std::string_view::npos) out += c;
  out = text::left(out, 31);
  return out.empty() ? "Arkusz1" : out;
}

}  // namespace

Biff5Book::Biff5Book(std::string_view sheet_name, const store::Structure& columns)
    : sheet_name_(clean_sheet_name(sheet_name)), columns_(columns) {
  if (columns_.size() > kMaxColumns) columns_.resize(kMaxColumns);
  add_names();
}

void Biff5Book::add_names() {
  for (size_t c = 0; c < columns_.size(); ++c)
    add_label(static_cast<uint16_t>(c), text::lower(columns_[c].name));
  ++next_row_;
}

bool Biff5Book::add_row(const Row& row) {
  if (next_row_ >= kMaxRows) return false;
  for (size_t c = 0; c < columns_.size(); ++c)
    add_cell(static_cast<uint16_t>(c), c < row.size() ? row[c] : Value(), columns_[c]);
  ++next_row_;
  return true;
}

uint16_t Biff5Book::number_xf(const store::FieldDef& f) const {
  return number_decimals(f) == 2 ? kXfTwoDecimals : kXfGeneral;
}

void Biff5Book::add_cell(uint16_t col, const Value& v, const store::FieldDef& f) {
  if (v.is_null()) return;
  if (is_number_type(f.type)) return add_number(col, v.number(), number_xf(f));
  switch (f.type) {
    case 'D': {
      if (v.date().empty()) return;
      auto serial = excel_serial(v.date());
      if (serial) return add_number(col, *serial, kXfDate);
      return add_label(col, text::dtoc(v.date()));  // before 1900: no day number exists
    }
    case 'T': {
      if (v.datetime().empty()) return;
      auto serial = excel_serial(v.datetime());
      if (serial) return add_number(col, *serial, kXfDateTime);
      return add_label(col, text::ttoc(v.datetime()));
    }
    case 'L':
      BiffRecord(kBoolErr)
          .u16(static_cast<uint16_t>(next_row_))
          .u16(col)
          .u16(kXfGeneral)
          .u8(v.logical() ? 1 : 0)
          .u8(0)
          .to(cells_);
      return;
    default:
      return add_label(col, text::rtrim(v.is_text() ? v.text() : text::display(v)));
  }
}

void Biff5Book::add_label(uint16_t col, std::string_view utf8) {
  std::string bytes = text::from_utf8(utf8, text::CodePage::Win1250);
  if (bytes.empty()) return;
  if (bytes.size() > kMaxLabel) bytes.resize(kMaxLabel);
  BiffRecord(kLabel)
      .u16(static_cast<uint16_t>(next_row_))
      .u16(col)
      .u16(kXfGeneral)
      .u16(static_cast<uint16_t>(bytes.size()))
      .bytes(bytes)
      .to(cells_);
}

void Biff5Book::add_number(uint16_t col, double v, uint16_t xf_index) {
  BiffRecord(kNumber)
      .u16(static_cast<uint16_t>(next_row_))
      .u16(col)
      .u16(xf_index)
      .f64(v)
      .to(cells_);
}

std::string Biff5Book::globals(uint32_t sheet_offset) const {
  std::string out;
  bof(out, 0x0005);
  BiffRecord(kCodepage).u16(1250).to(out);
  BiffRecord(kWindow1)
      .u16(0)
      .u16(0)
      .u16(0x3A5C)
      .u16(0x23BE)  // position and size
      .u16(0x0038)  // scroll bars and sheet tabs shown
      .u16(0)
      .u16(0)
      .u16(1)
      .u16(0x0258)  // first sheet active and selected
      .to(out);
  BiffRecord(kDatemode).u16(0).to(out);
  for (int i = 0; i < 5; ++i) font(out);  // index 4 is never used, by convention
  xf(out, kFmtGeneral, true, 0x00);
  for (int i = 1; i < 15; ++i) xf(out, kFmtGeneral, true, 0xF4);
  xf(out, kFmtGeneral, false, 0x00);
  xf(out, kFmtDate, false, 0x04);
  xf(out, kFmtDateTime, false, 0x04);
  xf(out, kFmtTwoDecimals, false, 0x04);
  BiffRecord(kStyle).u16(0x8000).u8(0).u8(0xFF).to(out);  // "Normal" on XF 0
  std::string name = text::from_utf8(sheet_name_, text::CodePage::Win1250);
  BiffRecord(kBoundsheet)
      .u32(sheet_offset)
      .u8(0)  // visible
      .u8(0)  // worksheet
      .u8(static_cast<uint8_t>(name.size()))
      .bytes(name)
      .to(out);
  BiffRecord(kEof).to(out);
  return out;
}

std::string Biff5Book::sheet() const {
  std::string out;
  bof(out, 0x0010);
  BiffRecord(kDefColWidth).u16(8).to(out);
  for (size_t c = 0; c < columns_.size(); ++c) {
    auto col = static_cast<uint16_t>(c);
    BiffRecord(kColinfo)
        .u16(col)
        .u16(col)
        .u16(static_cast<uint16_t>(column_chars(columns_[c]) * 256))
        .u16(kXfGeneral)
        .u16(0)
        .u16(0)
        .to(out);
  }
  BiffRecord(kDimensions)
      .u16(0)
      .u16(static_cast<uint16_t>(next_row_))  // one past the last row
      .u16(0)
      .u16(static_cast<uint16_t>(columns_.size()))
      .u16(0)
      .to(out);
  out += cells_;
  BiffRecord(kWindow2).u16(0x06B6).u16(0).u16(0).u32(0).to(out);
  BiffRecord(kEof).to(out);
  return out;
}

std::string Biff5Book::stream() const {
  uint32_t offset = static_cast<uint32_t>(globals(0).size());
  return globals(offset) + sheet();
}

}  // namespace qel::transfer
