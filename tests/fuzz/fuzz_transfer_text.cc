// The fixed-width and delimited readers over arbitrary bytes. The first byte
// picks the separator, code page and date order; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/store/transfer/delimited.h"
#include "platform/store/transfer/sdf.h"

using namespace qel;

namespace {

const store::Structure kFields = {
    {"KOD", 'C', 20, 0}, {"ILOSC", 'N', 12, 3}, {"OPIS", 'M', 4, 0}, {"DATA", 'D', 8, 0},
    {"CZAS", 'T', 8, 0}, {"OK", 'L', 1, 0},     {"ILE", 'I', 4, 0},  {"NAZWA", 'V', 10, 0},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  uint8_t mode = data[0];
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  transfer::ReadOptions opts;
  opts.code_page = static_cast<text::CodePage>(mode % 4);
  opts.date_order = static_cast<transfer::DateOrder>((mode >> 2) % 3);
  const char separators[] = {',', ';', '|', '\t', ' ', '"'};
  transfer::Delimiters d{separators[(mode >> 4) % 6], (mode & 0x80) ? '\0' : '"'};
  auto sink = [](transfer::Row& row) { return row.size() == kFields.size(); };
  transfer::read_sdf(bytes, kFields, sink, opts);
  transfer::read_delimited(bytes, kFields, d, sink, opts);
  return 0;
}
