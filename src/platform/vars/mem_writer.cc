// Writer of *.MEM files: the layout of mem_reader.cc, with the reserved bytes
// zero, as the VFP 9 files have them. Texts of more than 64 KB get an H entry,
// whose length field is a guess (see mem_layout.h); settings never need one.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/text/codepage.h"
#include "platform/vars/mem_format.h"
#include "platform/vars/mem_layout.h"

namespace qel::vars {

namespace {

using text::CodePage;

void put16(std::string& out, size_t at, uint32_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, size_t at, uint32_t v) {
  put16(out, at, v & 0xFFFF);
  put16(out, at + 2, v >> 16);
}
void append16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void append_double(std::string& out, double d) {
  uint64_t bits = std::bit_cast<uint64_t>(d);
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
}

// Decimals a number is written with: its own, or the fewest that show it.
int decimals_of(const Value& v) {
  if (v.decimals() >= 0) return std::min(v.decimals(), 18);
  const double d = v.number();
  for (int k = 0; k < 9; ++k) {
    double scaled = d * std::pow(10.0, k);
    if (!std::isfinite(scaled) ||
        std::fabs(scaled - std::round(scaled)) < 1e-9 * std::fabs(scaled) + 1e-9)
      return k;
  }
  return 9;
}

// Width as the samples show it: the fixed-point text, at least 10, at most 20.
int width_of(double d, int dec) {
  char buf[400];
  int n = std::snprintf(buf, sizeof buf, "%.*f", dec, d);
  return std::clamp(n, 10, 20);
}

class Writer {
 public:
  std::string out;

  void entry(std::string_view name, const Variable& var) {
    if (const Array* a = var.array()) {
      header(name, 'A', mem::kTopMark);
      append16(out, static_cast<uint32_t>(a->rows()));
      append16(out, static_cast<uint32_t>(a->cols()));
      for (const Value& v : a->cells()) scalar(name, v, mem::kElementMark);
    } else {
      scalar(name, *var.scalar(), mem::kTopMark);
    }
  }

 private:
  // Writes the header (and the long-name record); returns the header's offset.
  size_t header(std::string_view name, char type, uint8_t mark) {
    std::string bytes = text::from_utf8(text::upper(name), CodePage::Win1250);
    if (bytes.size() > mem::kMaxLongName) bytes.resize(mem::kMaxLongName);
    const bool is_long = bytes.size() > mem::kShortName;
    const size_t at = out.size();
    out.append(mem::kHeader, '\0');
    if (!is_long) std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<long>(at));
    if (is_long && type >= 'A' && type <= 'Z') type = static_cast<char>(type - 'A' + 'a');
    out[at + mem::kTypeAt] = type;
    out[at + mem::kMarkAt] = static_cast<char>(mark);
    if (is_long) {
      append16(out, static_cast<uint32_t>(bytes.size()));
      out += bytes;
    }
    return at;
  }

  void scalar(std::string_view name, const Value& v, uint8_t mark) {
    switch (v.kind()) {
      case Kind::Text:
        return text_entry(name, v.text(), mark);
      case Kind::Number: {
        size_t at = header(name, 'N', mark);
        const int dec = decimals_of(v);
        out[at + mem::kLenAt] = static_cast<char>(width_of(v.number(), dec));
        out[at + mem::kDecAt] = static_cast<char>(dec);
        append_double(out, v.number());
        return;
      }
      case Kind::Date:
        header(name, 'D', mark);
        append_double(out, v.date().empty() ? 0.0 : static_cast<double>(v.date().jdn()));
        return;
      case Kind::DateTime: {
        header(name, 'T', mark);
        const DateTime t = v.datetime();
        append_double(out, t.empty() ? 0.0 : t.date().jdn() + t.msecs() / mem::kMsPerDay);
        return;
      }
      case Kind::Logical: {
        size_t at = header(name, 'L', mark);
        out[at + mem::kLenAt] = 1;
        out.push_back(v.logical() ? 1 : 0);
        return;
      }
      case Kind::Null: {
        size_t at = header(name, '0', mark);
        out[at + mem::kLenAt] = 1;
        out.push_back('L');  // a variable set to .NULL. reports type L
        return;
      }
    }
  }

  void text_entry(std::string_view name, const std::string& utf8, uint8_t mark) {
    const std::string bytes = text::from_utf8(utf8, CodePage::Win1250);
    const bool huge = bytes.size() > mem::kMaxShortText;
    size_t at = header(name, huge ? 'H' : 'C', mark);
    const auto len = static_cast<uint32_t>(bytes.size() + 1);
    if (huge)
      put32(out, at + mem::kHugeLenAt, len);
    else
      put16(out, at + mem::kLenAt, len);
    out += bytes;
    out.push_back('\0');
  }
};

}  // namespace

std::string write_mem(std::span<const MemItem> items) {
  Writer w;
  for (const MemItem& it : items) w.entry(it.name, *it.var);
  w.out.push_back(static_cast<char>(mem::kEnd));
  return std::move(w.out);
}

}  // namespace qel::vars
