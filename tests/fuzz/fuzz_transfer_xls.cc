// The spreadsheet import over arbitrary bytes: the bytes become a file that
// is read as a workbook (the reader opens files by name).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/store/transfer/xls_import.h"
#include "testkit/fuzz_work_dir.h"

using namespace qel;

namespace {

const store::Structure kFields = {
    {"KOD", 'C', 20, 0}, {"ILOSC", 'N', 12, 3}, {"DATA", 'D', 8, 0},
    {"CZAS", 'T', 8, 0}, {"OK", 'L', 1, 0},     {"CENA", 'Y', 8, 4},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path path = testkit::fuzz_work_dir("xls") / "f.xls";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  ErrorSink errors;
  transfer::append_from_xls(
      path, kFields, [](transfer::Row& row) { return !row.empty(); }, errors);
  std::filesystem::remove(path);
  return 0;
}
