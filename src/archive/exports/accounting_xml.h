// The accounting-import XML of a sales invoice: the document's values, the
// buyer, a VAT table by the accounting system's rate letters, one analytic
// line and the payment; amounts with a decimal comma.
#pragma once
#include <string>
#include <vector>

#include "platform/core/date.h"

namespace qel {
class Context;
}

namespace qel::archive::exports {

struct WrittenFile;

struct VatRow {
  char letter;
  std::string rate;  // "23", "08", "05", "00"
  double net = 0, vat = 0;
  int lp = 0;  // its place among the rows made
};

// The rows of the register entry's per-rate values in writing order (by
// rate text, then as made). `unlettered` names a rate with a net value that
// has no letter ("" when none).
std::vector<VatRow> vat_rows(Context& cx, std::string& unlettered);
// 1234,50 / -12,30.
std::string comma_amount(double v);
// The file's lines, UTF-8, CR LF; empty when a rate has no letter (told).
std::string accounting_xml_text(Context& cx);
// Written into `folder` as F<kind letter>_<number>.xml; a file there that
// holds another document is replaced only when the user agrees.
WrittenFile write_accounting_xml(Context& cx, const std::string& folder);

}  // namespace qel::archive::exports
