// The readers of the files partners and the central system drop for the
// trade services, over arbitrary bytes: KEB order lines, central order rows
// (.zmc), kit files (.csz) and contractor cards. They must never crash, and
// what they accept keeps the widths the tables hold.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/text/codepage.h"
#include "platform/text/import_check.h"
#include "trade/exchange/central_orders.h"
#include "trade/exchange/contractor_exchange.h"
#include "trade/exchange/keb_record.h"
#include "trade/exchange/order_files.h"
#include "trade/exchange/partner_kits.h"

namespace {

using namespace qel::trade;

void check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  (void)qel::text::check_lines(bytes, {});
  for (const std::string& line : text_lines(bytes)) {
    const bool whole = keb_order_fault(line).empty();
    const auto r = parse_keb_record(line);
    check(!whole || (r && r->n(Keb::kontrahent) > 0));
    if (r) check(qel::text::length(r->t(Keb::kod_prod)) <= 20 && r->n(Keb::indeks) >= 0);
  }
  if (const auto rows = parse_central_rows(bytes))
    for (const CentralRow& r : *rows)
      check(r.check || (r.lp > 0 && r.indeks >= 0 && qel::text::length(r.code) <= 20));
  if (const auto kits = parse_kit_file(bytes))
    for (const PartnerKitRow& k : *kits) check(k.kit > 0 && k.kit <= 99999999 && k.part > 0);
  (void)parse_contractor_card(bytes);
  return 0;
}
