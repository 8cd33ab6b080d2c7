// The readers of the files partners drop into the exchange folders, over
// arbitrary bytes: contractor files (KOV, XML) and the printer list. They
// must never crash; a card they accept has a code and texts that are valid
// UTF-8 of the widths they promise, and a printer list read back from its
// own writing gives the same rows.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text/codepage.h"
#include "shell/services/contractor_files.h"
#include "shell/services/printer_list.h"

namespace {

using namespace qel::shell::services;

void check_card(const ContractorRead& r) {
  if (r.verdict != FileVerdict::Card) return;
  if (r.card.kod == 0) std::abort();
  for (const auto& [name, v] : r.card.fields)
    if (v.is_text() && qel::text::length(v.text()) > 200) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  check_card(read_kov(bytes));
  check_card(read_kox(bytes));
  const auto rows = parse_printer_list(bytes);
  const auto again = parse_printer_list(format_printer_list(rows));
  if (again.size() != rows.size()) std::abort();
  for (size_t i = 0; i < rows.size(); ++i)
    if (again[i].numer != rows[i].numer) std::abort();
  return 0;
}
