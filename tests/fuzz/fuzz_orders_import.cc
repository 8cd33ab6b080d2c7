// The readers of order files for the order import, over arbitrary bytes:
// the lines of a ZAMOxxxx.TXT list (format I), the rows of a spreadsheet
// as its cells give them (the workbook itself is fuzzed by the transfer's
// own target), the partner's KEB order files and the dealer files and part
// lists. They must never crash, and what they give keeps the widths
// the order lines hold.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "orders/order_file_readers.h"
#include "orders/order_import.h"
#include "platform/text/codepage.h"

namespace {

using namespace qel::orders;

void check(bool ok) {
  if (!ok) std::abort();
}

void check_rows(const std::vector<ImportRow>& rows) {
  for (const ImportRow& r : rows) {
    check(qel::text::length(r.kod_prod) <= 20);
    check(qel::text::length(r.nazwa) <= 50);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (auto rows = read_format_i(bytes)) check_rows(*rows);
  // The same bytes as a sheet: lines are rows, tabs part the cells.
  std::vector<std::vector<std::string>> cells(1);
  std::string cell;
  for (char c : qel::text::to_utf8(bytes, qel::text::CodePage::Win1250)) {
    if (c == '\t' || c == '\n') {
      cells.back().push_back(cell);
      cell.clear();
      if (c == '\n') cells.emplace_back();
    } else {
      cell += c;
    }
  }
  cells.back().push_back(cell);
  const auto one = rows_of_layout1(cells);
  check_rows(one);
  for (const ImportRow& r : one) check(r.ilosc != 0 && r.ilosc <= 999999 && r.indeks <= 99999999);
  check_rows(rows_of_layout2(cells));
  const KebFile keb = keb_file(bytes);
  check(!keb.damage || keb.records.empty());
  for (bool part_list : {false, true}) {
    const MbFile mb = mb_file(bytes, part_list);
    check(!mb.damage || mb.lines.empty());
    for (const std::string& raw : mb.raw) check(qel::text::length(raw) <= 250);
    for (const MbLine& l : mb.lines) {
      check(qel::text::length(l.code) == 20);
      check(qel::text::length(l.nazwa) <= 50);
      check(l.priorytet == "0" || l.priorytet == "1");
    }
  }
  (void)text_number(bytes);
  (void)accepted_name(bytes.substr(0, 200));
  return 0;
}
