// The printout of the document at the held station (pole_druk): the cursor
// DOK_DR of its lines in the order the options ask, the variables the
// layouts read, one copy per fp_ile on the printer of its slot (1, 2, then
// 3), the printer dialog for a slot without one; a registered document is
// marked printed once a copy went out.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/date.h"
#include "platform/core/value.h"

namespace qel {
class Context;
}
namespace qel::report {
struct Document;
}

namespace qel::sales {

// "FAKTURA VAT" before 2013.01.01, "FAKTURA" from then on.
std::string invoice_title(Date d);
// The printer slot of copy n (1 and 2 their own, every further one 3).
int copy_slot(int copy);
// The account an invoice prints: the PLN account, the EUR one for a currency
// invoice, the numbered one of `bank` 1 to 9 (when set), else with
// glob_konta "TAK" the current warehouse's.
std::string invoice_account(Context& cx, bool currency_invoice, int bank);
// The rate note of an invoice dated `invoice` (dr_eu, dr_eu_wal, dr_eu_dat,
// dr_eu_kurs): the latest rate of std_wal_fr on or before the day before.
std::vector<std::pair<std::string, Value>> rate_note(Context& cx, Date invoice);
// The layout file of a copy (fakt_drk.xml …).
std::string invoice_layout(Context& cx, bool currency_invoice, int copy);

// Builds DOK_DR and the variables; false (with the message) when there is nothing to print.
bool prepare_invoice(Context& cx);
// The rendered copy n of a prepared printout.
std::optional<report::Document> invoice_copy(Context& cx, int copy);
// Ends a printout: DOK_DR closed, the data folder current again.
void end_invoice(Context& cx);

void pole_druk(Context& cx);
// The first copy as a PDF file; true when it was written.
bool invoice_pdf(Context& cx, const std::filesystem::path& pdf);

}  // namespace qel::sales
